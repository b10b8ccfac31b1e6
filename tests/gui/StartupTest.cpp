// Catches start-up and exit faults: wrong defaults on a first run, settings of the wrong
// size or kind taken as real values, the "NewProject" switch ignored, workspace pictures
// that do not cycle, settings not written back, and font-change messages sent for fonts
// that did not change.
#include "GuiTestSupport.h"

#include "core/UserPrompts.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/CommandIds.h"
#include "views/DisplaySettings.h"
#include "views/ViewEvents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QScreen>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {
// Counts message 1025 by its parameter at one widget.
class CFontMessageCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == ViewEvent::kFontChange)
            m_received << static_cast<CFontChangeEvent*>(pEvent)->Which();
        return false;
    }
    QList<int> m_received;
};

void PutSetting(const QString& strName, const QVariant& value) {
    QSettings settings("ZOLK", "Tarvelo");
    settings.setValue("Settings/" + strName, value);
    settings.sync();
}

QStringList MenuTexts(QMenuBar* pBar) {
    QStringList out;
    for (QAction* pTop : pBar->actions()) {
        if (!pTop->menu()) continue;
        for (QAction* pAction : pTop->menu()->actions())
            out << pAction->text();
    }
    return out;
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ClearSettings(); }

    void firstRunStartsWithDefaultsAndProject1() {
        {
            COrvelApp app;
            CScriptedPrompts prompts;
            app.SetPromptTarget(&prompts);
            QVERIFY(app.InitInstance({}));
            const CDisplaySettings& d = DisplaySettings();
            QCOMPARE(app.MainFrame()->BackgroundIndex(), 1);
            QVERIFY(d.m_bDoubleBuffer);
            QVERIFY(d.m_bNewProject);
            QCOMPARE(d.m_nMapViewType, 0);
            QCOMPARE(d.m_nFuncViewType, 0);
            QCOMPARE(d.m_nHexViewType, 0);
            QCOMPARE(app.TextFontRecord().m_strFace, std::string("Courier New"));
            QCOMPARE(app.TextFontRecord().PointSize(ScreenDpiY()), 10);
            QCOMPARE(app.GraphicFontRecord().m_strFace, std::string("Courier New"));
            QCOMPARE(app.GraphicFontRecord().PointSize(ScreenDpiY()), 8);
            QCOMPARE(COptionsDialog::FontLabel(app.TextFontRecord()),
                     QString("10 pt  Courier New"));
            QCOMPARE(int(app.Projects().size()), 1);
            CChildFrame* pChild = app.MainFrame()->ActiveChild();
            QVERIFY(pChild);
            QCOMPARE(pChild->KindId(), int(ViewKindId::kOverview));
            QCOMPARE(pChild->windowTitle(), QString("project1 - Overview"));
            QCOMPARE(app.MainFrame()->windowTitle(), QString("Tarvelo - project1"));
            // Both bars start hidden; the View menu shows them.
            QVERIFY(app.MainFrame()->ToolBar()->isHidden());
            QVERIFY(app.Execute(Cmd::kViewToolbar));
            QVERIFY(!app.MainFrame()->ToolBar()->isHidden());
            QVERIFY(app.MainFrame()->Action(Cmd::kViewToolbar)->isChecked());
            app.ExitInstance();
        }
        // Exit wrote every display value back with its kind and size.
        QSettings settings("ZOLK", "Tarvelo");
        settings.beginGroup("Settings");
        QCOMPARE(settings.value("BackgroundIndex").toInt(), 1);
        QCOMPARE(settings.value("Doublebuffer").toInt(), 1);
        QCOMPARE(settings.value("NewProject").toInt(), 1);
        QCOMPARE(settings.value("HexViewType").toInt(), 0);
        QCOMPARE(settings.value("TextFont").toByteArray().size(), 60);
        QCOMPARE(settings.value("GraphicFont").toByteArray().size(), 60);
    }

    void valuesOfTheWrongSizeOrKindFallBackToDefaults() {
        CFontRecord big = CFontRecord::MakeDefault(20, ScreenDpiY());
        big.m_strFace = "Some Face";
        QByteArray bytes(reinterpret_cast<const char*>(big.ToBytes().data()), 59);
        PutSetting("TextFont", bytes);                         // 59 bytes: not a font record
        PutSetting("Doublebuffer", QByteArray("\0\0\0\0", 4)); // a record, not a number
        PutSetting("MapViewType", 2);
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.TextFontRecord().m_strFace, std::string("Courier New"));
        QCOMPARE(app.TextFontRecord().PointSize(ScreenDpiY()), 10);
        QVERIFY(DisplaySettings().m_bDoubleBuffer);
        QCOMPARE(DisplaySettings().m_nMapViewType, 2);
    }

    void newProjectOffStartsWithTheWorkspaceOnly() {
        PutSetting("NewProject", 0);
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(app.Projects().empty());
        QVERIFY(app.MainFrame()->Workspace()->subWindowList().isEmpty());
        QCOMPARE(app.MainFrame()->CurrentMenuId(), 128);
        const QStringList texts = MenuTexts(app.MainFrame()->menuBar());
        QVERIFY(texts.contains("&New Project\tCtrl+N"));
        QVERIFY(!texts.contains("New Map")); // no Window commands without a project
        QVERIFY(!texts.contains("&Close Project"));
    }

    void altF12CyclesThePicturesFromGrey() {
        PutSetting("BackgroundIndex", 0);
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        CMainFrame* pFrame = app.MainFrame();
        QCOMPARE(pFrame->BackgroundIndex(), 1); // 0 becomes the grey workspace
        QCOMPARE(pFrame->Workspace()->background().color(), QColor(128, 128, 128));
        pFrame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pFrame));
        QTest::keyClick(pFrame, Qt::Key_F12, Qt::AltModifier);
        QCOMPARE(pFrame->BackgroundIndex(), 2);
        QVERIFY(!pFrame->Workspace()->background().textureImage().isNull());
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(pFrame, Qt::Key_F12, Qt::AltModifier);
        QCOMPARE(pFrame->BackgroundIndex(), 1); // eight presses in all: back to the start
        app.ExitInstance();
        QSettings settings("ZOLK", "Tarvelo");
        QCOMPARE(settings.value("Settings/BackgroundIndex").toInt(), 1);
    }

    void fontMessageOnlyForAFontThatReallyChanged() {
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        CFontMessageCounter counter;
        CChildFrame* pChild = app.MainFrame()->ActiveChild();
        QVERIFY(pChild);
        QWidget* pView = pChild->widget();
        pView->installEventFilter(&counter);

        app.ApplyOptions(app.CurrentOptions()); // the same fonts chosen again
        QVERIFY(counter.m_received.isEmpty());

        COptionsValues values = app.CurrentOptions();
        values.m_GraphicFont = CFontRecord::MakeDefault(12, ScreenDpiY());
        values.m_bDoubleBuffer = false;
        values.m_nHexViewType = 2;
        app.ApplyOptions(values);
        QCOMPARE(counter.m_received, QList<int>{ViewEvent::kGraphicFont});
        QCOMPARE(app.GraphicFontRecord().PointSize(ScreenDpiY()), 12);
        QVERIFY(!DisplaySettings().m_bDoubleBuffer);
        QCOMPARE(DisplaySettings().m_nHexViewType, 2);
        QCOMPARE(app.PortPath(0), QString("/dev/ttyUSB0"));
        QCOMPARE(app.PortPath(3), QString("/dev/ttyUSB3"));
    }

    // The main window starts inside the screen's free area, however small the screen.
    void mainWindowFitsTheScreen() {
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        const QRect rcFree = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(app.MainFrame()->width() <= rcFree.width() &&
                     app.MainFrame()->height() <= rcFree.height(),
                 qPrintable(QString("%1x%2 on %3x%4")
                                .arg(app.MainFrame()->width())
                                .arg(app.MainFrame()->height())
                                .arg(rcFree.width())
                                .arg(rcFree.height())));
        QVERIFY(app.MainFrame()->width() >= std::min(1100, rcFree.width() * 9 / 10 - 1));
    }

    // The chooser opens on the family that really draws the record's face: OK without a
    // change gives the very same record back (no font-change message follows), a new size
    // keeps the face name, and the sample stays while the effects are gone.
    void fontChooserGivesTheSameFontBackOnOk() {
        const CFontRecord original = CFontRecord::MakeDefault(10, ScreenDpiY());
        struct Case {
            int nPoints; // 0: press OK at once
            int nExpectPoints;
        };
        for (const Case c : {Case{0, 10}, Case{14, 14}}) {
            bool bSampleShown = false, bEffectsShown = true;
            QTimer::singleShot(0, [&] {
                auto* pDialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                QVERIFY(pDialog);
                for (QGroupBox* pBox : pDialog->findChildren<QGroupBox*>()) {
                    if (pBox->findChildren<QCheckBox*>().isEmpty())
                        bSampleShown = pBox->isVisible();
                    else
                        bEffectsShown = pBox->isVisible();
                }
                if (c.nPoints) {
                    QFont font = pDialog->currentFont();
                    font.setPointSize(c.nPoints);
                    pDialog->setCurrentFont(font);
                }
                pDialog->accept();
            });
            CFontRecord record = original;
            QVERIFY(COptionsDialog::ChooseFont(record, nullptr));
            QVERIFY(bSampleShown);
            QVERIFY(!bEffectsShown);
            QCOMPARE(record.m_strFace, std::string("Courier New"));
            QCOMPARE(record.PointSize(ScreenDpiY()), c.nExpectPoints);
            if (!c.nPoints) QVERIFY(record == original);
        }
    }

    void fontRecordKeepsItsSixtyBytes() {
        CFontRecord r = CFontRecord::MakeDefault(10, 96);
        QCOMPARE(r.m_nHeight, -13);
        const std::vector<uint8_t> bytes = r.ToBytes();
        QCOMPARE(int(bytes.size()), 60);
        const auto back = CFontRecord::FromBytes(bytes);
        QVERIFY(back);
        QVERIFY(*back == r);
        QVERIFY(!CFontRecord::FromBytes(std::vector<uint8_t>(61, 0)));
        // A face name without its terminating zero stops at the record's end.
        std::vector<uint8_t> unterminated = bytes;
        std::fill(unterminated.begin() + 28, unterminated.end(), 'A');
        QCOMPARE(CFontRecord::FromBytes(unterminated)->m_strFace.size(), size_t(32));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
