// The kaleidoscope on a real widget with real key events: catches strips counted or laid out
// wrongly, gaps that take the colour of palette entry 0, bytes after the image's end that are
// not zero, width and gap keys that go below their limits or repaint when refused, and a
// picture that crashes or runs out of memory for a huge image or gap.
#include "../ViewsTestKit.h"

#include "views/kaleidoscope/KaliView.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// A view of one image of nSize bytes, byte i = (i * 7 + 1) & 0xFF unless bZero.
struct CKaliFixture {
    explicit CKaliFixture(int nSize, bool bZero = false) : project(nSize > 0 ? 1 : 0, nSize) {
        if (nSize > 0 && !bZero)
            for (int i = 0; i < nSize; ++i)
                project.doc.m_Image[0].m_pData[i] = static_cast<uint8_t>(i * 7 + 1);
        view.resize(800, 400);
        view.InitialUpdate();
    }
    QRgb PixelOfByte(int nOffset) const {
        const int w = view.m_nStripWidth;
        const int nStrip = nOffset / (w * 256);
        const int nRow = nOffset % (w * 256) / w;
        const int x = nStrip * (w + view.m_nSpace) + nOffset % w;
        return view.Picture().pixel(x, nRow);
    }
    CTestServices services;
    CTestProject project;
    CKaliView view{project.doc};
};

} // namespace

class KaliViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { UseTestFont(); }

    void StripsAndWidths_data();
    void StripsAndWidths();
    void BytesRunDownTheStripsThroughThePalette();
    void GapsAreBlackInColourAndZeroShowsEntryZero();
    void WidthAndSpaceKeysKeepTheirLimits();
    void PaletteKeysSwitchOnlyWhenTheOtherIsShown();
    void NoImageIsOneStripOfZeros();
    void HugeImagesAndGapsStayBounded();
    void DrawsTheLegendAndThePicture();
};

void KaliViewTest::StripsAndWidths_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("strips");
    QTest::addColumn<int>("pictureWidth");
    QTest::newRow("56K at 16") << 57344 << 16 << 1 << 14 << 237;
    QTest::newRow("56K at 17") << 57344 << 17 << 1 << 14 << 251;
    QTest::newRow("64K at 16") << 65536 << 16 << 1 << 16 << 271;
    QTest::newRow("space 0 joins") << 65536 << 16 << 0 << 16 << 256;
    QTest::newRow("one byte") << 1 << 2 << 3 << 1 << 2;
}

void KaliViewTest::StripsAndWidths() {
    QFETCH(int, size);
    QFETCH(int, width);
    QFETCH(int, space);
    QFETCH(int, strips);
    QFETCH(int, pictureWidth);
    CKaliFixture f(size);
    f.view.m_nStripWidth = width;
    f.view.m_nSpace = space;
    f.view.BuildPicture();
    QCOMPARE(f.view.StripCount(), strips);
    QCOMPARE(f.view.m_nPictureWidth, pictureWidth);
    QCOMPARE(f.view.Picture().width(), pictureWidth);
    QCOMPARE(f.view.Picture().height(), 256);
    QCOMPARE(f.view.m_nRows, 256);
}

void KaliViewTest::BytesRunDownTheStripsThroughThePalette() {
    CKaliFixture f(57344);
    const ColorRamp& ramp = f.view.Ramp();
    const uint8_t* p = f.project.doc.m_Image[0].m_pData.data();
    for (int nOffset : {0, 15, 16, 4095, 4096, 40000, 57343})
        QCOMPARE(f.PixelOfByte(nOffset), ramp.RampColor(p[nOffset]));
    // At width 17 the last strip is only partly filled: the rest is palette entry 0.
    QTest::keyClick(&f.view, Qt::Key_BracketRight, Qt::NoModifier);
    QCOMPARE(f.view.m_nStripWidth, 17);
    QCOMPARE(f.PixelOfByte(57343), ramp.RampColor(p[57343]));
    const QImage& pic = f.view.Picture();
    QCOMPARE(pic.pixel(pic.width() - 1, 255), ramp.RampColor(0));
}

void KaliViewTest::GapsAreBlackInColourAndZeroShowsEntryZero() {
    CKaliFixture f(57344, true);
    const QImage& pic = f.view.Picture();
    QCOMPARE(QColor(pic.pixel(0, 0)), QColor(127, 54, 255));
    QCOMPARE(QColor(pic.pixel(16, 0)), QColor(0, 0, 0)); // the gap after strip 0
    QCOMPARE(QColor(pic.pixel(17, 0)), QColor(127, 54, 255));
    // Space 0: no gaps at all.
    QTest::keyClick(&f.view, Qt::Key_BraceLeft, Qt::ShiftModifier);
    QCOMPARE(f.view.m_nSpace, 0);
    QCOMPARE(QColor(f.view.Picture().pixel(16, 0)), QColor(127, 54, 255));
}

void KaliViewTest::WidthAndSpaceKeysKeepTheirLimits() {
    CKaliFixture f(4096);
    f.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&f.view, Qt::Key_BracketLeft);
    QCOMPARE(f.view.m_nStripWidth, 2);
    QCOMPARE(f.view.StripCount(), 8);
    QTest::keyClick(&f.view, Qt::Key_BraceLeft, Qt::ShiftModifier);
    QCOMPARE(f.view.m_nSpace, 0);
    QCoreApplication::processEvents();
    // A refused key neither rebuilds nor repaints.
    CPaintRecorder recorder(&f.view);
    const qint64 nKey = f.view.Picture().cacheKey();
    QTest::keyClick(&f.view, Qt::Key_BraceLeft, Qt::ShiftModifier);
    QTest::keyClick(&f.view, Qt::Key_BracketLeft);
    QCoreApplication::processEvents();
    QCOMPARE(f.view.m_nSpace, 0);
    QCOMPARE(f.view.m_nStripWidth, 2);
    QCOMPARE(recorder.m_nPaints, 0);
    QCOMPARE(f.view.Picture().cacheKey(), nKey);
    // Accepted keys rebuild: } adds a gap, ] widens, i/o/k/l rebuild without a visible change.
    QTest::keyClick(&f.view, Qt::Key_BraceRight, Qt::ShiftModifier);
    QCOMPARE(f.view.m_nSpace, 1);
    QTest::keyClick(&f.view, Qt::Key_BracketRight);
    QCOMPARE(f.view.m_nStripWidth, 3);
    const qint64 nBefore = f.view.Picture().cacheKey();
    QTest::keyClicks(&f.view, "oolk");
    QCOMPARE(int(f.view.m_nCounterIO), 177);
    QCOMPARE(int(f.view.m_nCounterKL), 175);
    QVERIFY(f.view.Picture().cacheKey() != nBefore);
    QTRY_VERIFY(recorder.m_nPaints > 0);
}

void KaliViewTest::PaletteKeysSwitchOnlyWhenTheOtherIsShown() {
    CKaliFixture f(4096, true);
    const qint64 nKey = f.view.Picture().cacheKey();
    QTest::keyClicks(&f.view, "cC");
    QCOMPARE(f.view.Picture().cacheKey(), nKey); // refused
    QTest::keyClicks(&f.view, "m");
    QVERIFY(!f.view.m_bColor);
    QVERIFY(!f.view.Ramp().IsColor());
    QCOMPARE(QColor(f.view.Picture().pixel(0, 0)), QColor(0, 0, 0)); // grey entry 0
    QCOMPARE(QColor(f.view.RampBar().pixel(3, 200)), QColor(200, 200, 200));
    const qint64 nGrey = f.view.Picture().cacheKey();
    QTest::keyClicks(&f.view, "M");
    QCOMPARE(f.view.Picture().cacheKey(), nGrey);
    QTest::keyClicks(&f.view, "C");
    QVERIFY(f.view.m_bColor);
    QCOMPARE(QColor(f.view.Picture().pixel(0, 0)), QColor(127, 54, 255));
}

void KaliViewTest::NoImageIsOneStripOfZeros() {
    CKaliFixture f(0);
    QCOMPARE(f.view.StripCount(), 1);
    QCOMPARE(f.view.m_nPictureWidth, 16);
    QCOMPARE(QColor(f.view.Picture().pixel(5, 100)), QColor(127, 54, 255));
    // A slot whose file length claims more than its buffer holds reads only the buffer.
    CTestServices services;
    CTestProject project(1, 100);
    project.doc.m_Image[0].m_nFileSize = 1 << 30;
    CKaliView view(project.doc);
    view.InitialUpdate();
    QVERIFY(view.Picture().width() <= CKaliView::kMaxBuiltWidth);
}

void KaliViewTest::HugeImagesAndGapsStayBounded() {
    CKaliFixture f(64 << 20); // 64 MiB: 16384 strips at width 16
    QCOMPARE(f.view.StripCount(), 16384);
    QCOMPARE(f.view.m_nPictureWidth, 17 * 16384 - 1);
    QCOMPARE(f.view.Picture().width(), CKaliView::kMaxBuiltWidth);
    f.view.m_nSpace = 1 << 20;
    f.view.BuildPicture();
    QCOMPARE(f.view.Picture().width(), CKaliView::kMaxBuiltWidth);
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    f.view.PaintView(painter, image.rect());
}

void KaliViewTest::DrawsTheLegendAndThePicture() {
    CKaliFixture f(57344);
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        f.view.PaintView(painter, image.rect());
    }
    const QPoint origin = f.view.PictureOrigin();
    QCOMPARE(image.pixel(origin + QPoint(20, 30)), f.view.Picture().pixel(20, 30));
    // The ramp bar sits left of the picture: row v has entry v.
    QCOMPARE(image.pixel(origin.x() - 24 + 8, origin.y() + 100), f.view.Ramp().RampColor(100));
    QCOMPARE(QColor(image.pixel(790, 390)), QColor(Qt::white));
}

QTEST_MAIN(KaliViewTest)
#include "KaliViewTest.moc"
