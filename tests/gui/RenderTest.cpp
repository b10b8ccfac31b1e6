// Runs the built desktop program's `--render`: catches a picture of the wrong size, a blank
// picture (a view painted before its first update or without its document), a picture left
// behind after a failure, a render that writes the user's settings, and exit codes that
// tell a script the wrong thing (a missing item or unknown view as success or as a usage
// error, a bad size or mode as anything but a usage error).
#include "../support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kImage1 = TARVELO_FIXTURES "/images/KID2.bin";
const QString kImage2 = TARVELO_FIXTURES "/images/KID2patchedNew.bin";
const QString kViewsDef = TARVELO_TEST_DATA "/kid2_views.rdt"; // parameters and checksums
const QString kItemsDef = TARVELO_TEST_DATA "/kid2.rdt";       // also a map and a function

struct CRun {
    int nExit = -1;
    QString strErr;
};

// Runs the program with its settings in a private folder and no display.
CRun Render(const QString& strConfig, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", strConfig);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(TARVELO_DESKTOP_PROGRAM, QStringList{"--render"} + arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

int CountColours(const QImage& image, int nEnough) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
            if (colours.size() >= nEnough) return nEnough;
        }
    return static_cast<int>(colours.size());
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT
private slots:
    void everyViewOfTodayPaintsAPictureOfTheAskedSize_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        const QStringList kSources = {"--image", kImage1, "--image", kImage2, "--rdt", kViewsDef};
        QTest::newRow("overview") << "overview" << kSources << QSize(640, 480);
        QTest::newRow("param") << "param" << kSources << QSize(1200, 800);
        QTest::newRow("param, one image")
            << "param" << QStringList{"--image", kImage1, "--rdt", kViewsDef} << QSize(333, 97);
        QTest::newRow("checksum") << "checksum" << kSources << QSize(900, 300);
        QTest::newRow("emulator panel") << "emulator" << kSources << QSize(500, 300);
        QTest::newRow("emulator monitor") << "monitor" << kSources << QSize(400, 300);
    }
    void everyViewOfTodayPaintsAPictureOfTheAskedSize() {
        QFETCH(QString, view);
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        TempDir dir;
        const QString strOut = QString::fromStdString(dir.Path("picture.png"));
        const QString strConfig = QString::fromStdString(dir.Path("config"));
        QStringList args = {view, "-o", strOut};
        if (size != QSize(1200, 800)) // the default size is asked for by leaving it out
            args << "--size" << QString("%1x%2").arg(size.width()).arg(size.height());
        const CRun run = Render(strConfig, args + extra);
        QCOMPARE(run.nExit, 0);
        const QImage image(strOut, "PNG");
        QVERIFY2(!image.isNull(), qPrintable(run.strErr));
        QCOMPARE(image.size(), size);
        QVERIFY2(CountColours(image, 2) > 1, "the picture is blank");
        // Drawing a picture never writes the user's settings.
        QVERIFY(!QFileInfo::exists(strConfig + "/ZOLK/Tarvelo.conf"));
    }

    void aGraphIsLaidOutAtTheAskedSize() {
        // The mesh is centred in the picture: the map window's own opening size (500 x 450)
        // does not stand in for the size asked for.
        TempDir dir;
        const QString strOut = QString::fromStdString(dir.Path("mesh.png"));
        const CRun run = Render(QString::fromStdString(dir.Path("config")),
                                {"map", "-o", strOut, "--mode", "mesh", "--size", "900x400",
                                 "--image", kImage1, "--rdt", kItemsDef});
        QCOMPARE(run.nExit, 0);
        const QImage image(strOut, "PNG");
        QCOMPARE(image.size(), QSize(900, 400));
        int nLeft = image.width(), nRight = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
        QVERIFY(nRight > nLeft);
        QVERIFY2(std::abs((nLeft + nRight) / 2 - 450) < 40,
                 qPrintable(QString("%1 .. %2").arg(nLeft).arg(nRight)));
    }

    void thePictureShowsTheSourcesAndTheLevel() {
        TempDir dir;
        const QString strConfig = QString::fromStdString(dir.Path("config"));
        auto picture = [&](const QString& strView, const QStringList& sources) {
            const QString strOut = QString::fromStdString(dir.Path("p.png"));
            QFile::remove(strOut);
            const CRun run = Render(strConfig, QStringList{strView, "-o", strOut} + sources);
            return run.nExit == 0 ? QImage(strOut) : QImage();
        };
        // An image without a definition lists no parameter: below the header row that names
        // the image's column, all one colour.
        const QImage empty = picture("param", {"--image", kImage1});
        QVERIFY(!empty.isNull());
        QCOMPARE(
            CountColours(empty.copy(0, empty.height() / 2, empty.width(), empty.height() / 2), 2),
            1);
        // The overview lists the items of the level asked for: level 3 shows the function
        // (level 3) that level 0 hides.
        const QImage basic =
            picture("overview", {"--image", kImage1, "--rdt", kItemsDef, "--level", "0"});
        const QImage genius =
            picture("overview", {"--image", kImage1, "--rdt", kItemsDef, "--level", "3"});
        QVERIFY(!basic.isNull() && !genius.isNull());
        QVERIFY(basic != genius);
    }

    void failuresExitWithTheirCodeAndWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        const QStringList kSources = {"--image", kImage1, "--rdt", kItemsDef};
        QTest::newRow("unknown view") << (QStringList{"grid"} + kSources) << 2 << "unknown view";
        QTest::newRow("missing map")
            << (QStringList{"map", "--item", "No such map"} + kSources) << 2 << "no map";
        QTest::newRow("missing function")
            << (QStringList{"func", "--item", "No such function"} + kSources) << 2 << "no function";
        QTest::newRow("no map at all")
            << QStringList{"map", "--image", kImage1, "--rdt", kViewsDef} << 2 << "has no map";
        QTest::newRow("unreadable image")
            << QStringList{"param", "--image", TARVELO_FIXTURES "/images/none.bin"} << 2
            << "none.bin";
        QTest::newRow("unknown mode")
            << (QStringList{"param", "--mode", "mesh"} + kSources) << 1 << "no mode";
        QTest::newRow("size without height")
            << (QStringList{"param", "--size", "640x"} + kSources) << 1 << "--size";
        QTest::newRow("size of zero")
            << (QStringList{"param", "--size", "0x480"} + kSources) << 1 << "--size";
        QTest::newRow("size too large")
            << (QStringList{"param", "--size", "100000x10"} + kSources) << 1 << "--size";
        QTest::newRow("size not a number")
            << (QStringList{"param", "--size", "wide"} + kSources) << 1 << "--size";
        QTest::newRow("unknown option")
            << (QStringList{"param", "--colour", "red"} + kSources) << 1 << "unknown option";
        QTest::newRow("bad level")
            << (QStringList{"param", "--level", "4"} + kSources) << 1 << "--level";
        QTest::newRow("item of a list view")
            << (QStringList{"param", "--item", "Idle Speed"} + kSources) << 1 << "--item";
    }
    void failuresExitWithTheirCodeAndWriteNothing() {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, message);
        TempDir dir;
        const QString strOut = QString::fromStdString(dir.Path("picture.png"));
        const CRun run =
            Render(QString::fromStdString(dir.Path("config")), args + QStringList{"-o", strOut});
        QCOMPARE(run.nExit, exit);
        QVERIFY2(run.strErr.contains(message), qPrintable(run.strErr));
        QVERIFY(!QFileInfo::exists(strOut));
        QCOMPARE(QDir(QString::fromStdString(dir.Root().string())).entryList(QDir::Files).size(),
                 0);
    }

    void missingOutputIsAUsageErrorAndAnUnwritableOneAnInputError() {
        TempDir dir;
        const QString strConfig = QString::fromStdString(dir.Path("config"));
        QCOMPARE(Render(strConfig, {"param"}).nExit, 1);
        QCOMPARE(
            Render(strConfig, {"param", "-o", QString::fromStdString(dir.Path("no/such/x.png"))})
                .nExit,
            2);
    }

    void mapAndFunctionItemsAreFoundByIdOrName() {
        // The placeholder map and function views paint a picture; the item is resolved first.
        TempDir dir;
        const QString strConfig = QString::fromStdString(dir.Path("config"));
        const QString strOut = QString::fromStdString(dir.Path("x.png"));
        for (const QStringList& item :
             {QStringList{"map", "--item", "Spark Advance"}, QStringList{"map"},
              QStringList{"func"}, QStringList{"func", "--item", "Load Scaling"}}) {
            const CRun run = Render(strConfig, item + QStringList{"-o", strOut, "--image", kImage1,
                                                                  "--rdt", kItemsDef});
            QVERIFY2(run.nExit == 0, qPrintable(item.join(' ') + ": " + run.strErr));
            QVERIFY(QFileInfo::exists(strOut));
            QFile::remove(strOut);
        }
    }
};

QTEST_GUILESS_MAIN(RenderTest)
#include "RenderTest.moc"
