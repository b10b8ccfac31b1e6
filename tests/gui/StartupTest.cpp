// Catches start-up and exit faults: wrong defaults on a first run, settings of the wrong
// size or kind taken as real values, the "NewProject" switch ignored, workspace pictures
// that do not cycle, settings not written back, and font-change messages sent for fonts
// that did not change.
#include "GuiTestSupport.h"

#include "base/UserPrompts.h"
#include "shell/Artwork.h"
#include "shell/ChildFrame.h"
#include "shell/DeferredIconStyle.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewEvents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include <limits>

namespace {
// Counts the font-change events by the font they are about at one widget.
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

// Whether this process has mapped an image format plug-in (the first image read the
// general way loads all of them).
bool ImagePluginsLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage IconPicture(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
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
            // The first window, drawn, has read no image the way that loads every image
            // plug-in (the program icon is read as the PNG it is; the style's icons wait).
            QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
            QCoreApplication::processEvents();
            QVERIFY(!ImagePluginsLoaded());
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
            // The window shows the menu entry's icon, compiled in at its sizes.
            QCOMPARE(app.MainFrame()->windowIcon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
            QCOMPARE(pChild->windowIcon().pixmap(QSize(16, 16)).size(), QSize(16, 16));
            // Each size is the picture of the file of that size; sizes between files come
            // from the next larger one.
            const QIcon icon = app.MainFrame()->windowIcon();
            QCOMPARE(icon.availableSizes().size(), 7);
            for (int nSize : {16, 48, 256}) {
                const QImage file = QImage(QString(":/icons/tarvelo-%1.png").arg(nSize))
                                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QCOMPARE(icon.pixmap(QSize(nSize, nSize))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                         file);
            }
            QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
            QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
            // The tool bar starts hidden (not even made), the status bar shown; the View menu
            // switches them.
            QVERIFY(!app.MainFrame()->findChild<QToolBar*>());
            QVERIFY(app.MainFrame()->ToolBar()->isHidden());
            QVERIFY(!app.MainFrame()->statusBar()->isHidden());
            QVERIFY(app.Execute(Cmd::kViewToolbar));
            QVERIFY(!app.MainFrame()->ToolBar()->isHidden());
            QVERIFY(app.MainFrame()->Action(Cmd::kViewToolbar)->isChecked());
            // The buttons show the drawn pictures, greyed where a command cannot run.
            const QIcon save = app.MainFrame()->Action(Cmd::kFileSave)->icon();
            const QImage drawn = ToolIcon(Cmd::kFileSave).toImage();
            QCOMPARE(save.pixmap(QSize(16, 15)).toImage(), drawn);
            QVERIFY(save.pixmap(QSize(16, 15), QIcon::Disabled).toImage() != drawn);
            QVERIFY(app.Execute(Cmd::kViewStatusBar));
            QVERIFY(app.MainFrame()->statusBar()->isHidden());
            app.MainFrame()->removeToolBar(app.MainFrame()->ToolBar());
            app.MainFrame()->addToolBar(Qt::LeftToolBarArea, app.MainFrame()->ToolBar());
            app.MainFrame()->ToolBar()->show();
            app.ExitInstance();
        }
        // The next run finds the bars as they were left.
        {
            COrvelApp app;
            QVERIFY(app.InitInstance({}));
            QVERIFY(!app.MainFrame()->ToolBar()->isHidden());
            QCOMPARE(app.MainFrame()->toolBarArea(app.MainFrame()->ToolBar()), Qt::LeftToolBarArea);
            QVERIFY(app.MainFrame()->statusBar()->isHidden());
            QVERIFY(app.Execute(Cmd::kViewToolbar));
            app.ExitInstance();
        }
        // A tool bar left hidden is made only when it is shown again, on the side it was.
        for (int nRun = 0; nRun < 2; ++nRun) {
            COrvelApp app;
            QVERIFY(app.InitInstance({}));
            QVERIFY(!app.MainFrame()->findChild<QToolBar*>());
            app.MainFrame()->UpdateActions();
            QVERIFY(!app.MainFrame()->Action(Cmd::kViewToolbar)->isChecked());
            if (nRun == 1) {
                QVERIFY(app.Execute(Cmd::kViewToolbar));
                QVERIFY(!app.MainFrame()->ToolBar()->isHidden());
                QCOMPARE(app.MainFrame()->toolBarArea(app.MainFrame()->ToolBar()),
                         Qt::LeftToolBarArea);
                QVERIFY(app.Execute(Cmd::kViewToolbar));
            }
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

    // The title-bar and tool-bar extension icons are read when first used, and are then the
    // platform style's own pictures, in the layout direction they were asked for.
    void styleIconsAreTheStylesOwnWhenUsed() {
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        const auto* pStyle = qobject_cast<const CDeferredIconStyle*>(QApplication::style());
        QVERIFY(pStyle);
        const QStyle* pBase = pStyle->baseStyle();
        for (QStyle::StandardPixmap which :
             {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton,
              QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton,
              QStyle::SP_TitleBarNormalButton, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
            const QImage expected = IconPicture(pBase->standardIcon(which));
            QVERIFY2(!expected.isNull(), qPrintable(QString::number(which)));
            QCOMPARE(IconPicture(pStyle->standardIcon(which)), expected);
        }
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        const QStyle::StandardPixmap extension = QStyle::SP_ToolBarHorizontalExtensionButton;
        QCOMPARE(IconPicture(pStyle->standardIcon(extension, &rightToLeft)),
                 IconPicture(pBase->standardIcon(extension, &rightToLeft)));
        // The system menu of a workspace window shows them.
        CChildFrame* pChild = app.MainFrame()->ActiveChild();
        QVERIFY(pChild && pChild->systemMenu());
        QAction* pClose = nullptr;
        for (QAction* pAction : pChild->systemMenu()->actions())
            if (pAction->text() == "&Close") pClose = pAction;
        QVERIFY(pClose);
        QCOMPARE(IconPicture(pClose->icon()),
                 IconPicture(pBase->standardIcon(QStyle::SP_TitleBarCloseButton)));
        app.ExitInstance();
    }

    // An exit that changed nothing leaves the settings file as it is; a changed value or
    // recent list is written. A comment line added to the file shows whether it was
    // written again: the settings file keeps no comments when it is written.
    void anExitThatChangedNothingLeavesTheSettingsFile() {
        auto run = [](const std::function<void(COrvelApp&)>& change) {
            COrvelApp app;
            CScriptedPrompts prompts;
            app.SetPromptTarget(&prompts);
            QVERIFY(app.InitInstance({}));
            change(app);
            app.ExitInstance();
        };
        QFile file(QSettings("ZOLK", "Tarvelo").fileName());
        auto mark = [&file] {
            QVERIFY(file.open(QIODevice::Append));
            file.write("; left as it was\n");
            file.close();
        };
        auto marked = [&file] {
            if (!file.open(QIODevice::ReadOnly)) return false;
            const bool bMarked = file.readAll().contains("; left as it was");
            file.close();
            return bMarked;
        };
        run([](COrvelApp& app) { app.AddRecentProject("/tmp/first.tvp"); });
        mark();
        run([](COrvelApp&) {});
        QVERIFY(marked());
        run([](COrvelApp& app) { app.MainFrame()->SetBackgroundIndex(3); });
        QVERIFY(!marked());
        mark();
        run([](COrvelApp& app) { app.AddRecentProject("/tmp/second.tvp"); });
        QVERIFY(!marked());
        QSettings settings("ZOLK", "Tarvelo");
        QCOMPARE(settings.value("Settings/BackgroundIndex").toInt(), 3);
        QCOMPARE(settings.value("Recent File List/File2").toString(), QString("/tmp/first.tvp"));
    }

    void valuesOfTheWrongSizeOrKindFallBackToDefaults() {
        CFontRecord big = CFontRecord::MakeDefault(20, ScreenDpiY());
        big.m_strFace = "Some Face";
        QByteArray bytes(reinterpret_cast<const char*>(big.ToBytes().data()), 59);
        PutSetting("TextFont", bytes);                         // 59 bytes: not a font record
        PutSetting("Doublebuffer", QByteArray("\0\0\0\0", 4)); // a record, not a number
        PutSetting("MapViewType", 2);
        // The right size but nonsense inside: the most negative height still makes a font.
        CFontRecord odd = CFontRecord::MakeDefault(8, ScreenDpiY());
        odd.m_nHeight = std::numeric_limits<int32_t>::min();
        const std::vector<uint8_t> oddBytes = odd.ToBytes();
        PutSetting("GraphicFont", QByteArray(reinterpret_cast<const char*>(oddBytes.data()), 60));
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.GraphicFontRecord().m_nHeight, odd.m_nHeight); // kept as it was read
        QVERIFY(DisplaySettings().m_GraphicFont.pixelSize() > 0);
        QCOMPARE(app.TextFontRecord().m_strFace, std::string("Courier New"));
        QCOMPARE(app.TextFontRecord().PointSize(ScreenDpiY()), 10);
        QVERIFY(DisplaySettings().m_bDoubleBuffer);
        QCOMPARE(DisplaySettings().m_nMapViewType, 2);
    }

    // A record's face that is not installed is asked for by an installed face of the same
    // metrics where there is one, and draws with the face the system would have chosen for it;
    // any other face is asked for as it is.
    void aFontIsAskedForByAFaceTheSystemHas() {
        const QStringList installed = QFontDatabase::families();
        const struct {
            const char* pszFace;
            bool bStandIn; // the system picks a face of its own for this one
        } cases[] = {{"Courier New",
                      !installed.contains("Courier New") &&
                          (installed.contains("Liberation Mono") || installed.contains("Cousine"))},
                     {"Liberation Mono", false},
                     {"Some Face", false}};
        for (const auto& c : cases) {
            CFontRecord record = CFontRecord::MakeDefault(10, ScreenDpiY());
            record.m_strFace = c.pszFace;
            const QFont font = record.ToFont();
            QFont asNamed(QString(c.pszFace));
            asNamed.setStyleHint(QFont::TypeWriter);
            asNamed.setPixelSize(font.pixelSize());
            QCOMPARE(QFontInfo(font).family(), QFontInfo(asNamed).family());
            if (c.bStandIn) {
                QVERIFY2(installed.contains(font.family()), qPrintable(font.family()));
                QVERIFY(font.family() != c.pszFace);
            } else {
                QCOMPARE(font.family(), QString(c.pszFace));
            }
        }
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

        CDisplaySettings values = app.CurrentOptions();
        values.SetGraphicFont(CFontRecord::MakeDefault(12, ScreenDpiY()));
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

    // The Options dialog through its command: every control in place and filled from the
    // globals, OK stores what was clicked, Cancel nothing; the About box after it.
    void optionsDialogChangesTheGlobalsOnlyOnOk() {
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        struct Control {
            int nId;
            const char* pszText;
        };
        const Control controls[] = {
            {1108, "&Text Font..."}, {1120, "&Graphic Font..."}, {1109, "&Double Buffer Graphics"},
            {1118, "&New Project"},  {1110, "Numeric"},          {1111, "Graphic Mesh"},
            {1112, "Graphic Solid"}, {1113, "Numeric"},          {1114, "Graphic"},
            {1115, "Byte"},          {1116, "Intel Word"},       {1117, "Motorola Word"}};
        for (bool bOk : {false, true}) {
            QStringList problems;
            QTimer::singleShot(0, [&] {
                auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!pDialog) return problems << "no dialog";
                if (pDialog->windowTitle() != "Options") problems << pDialog->windowTitle();
                for (const Control& c : controls) {
                    auto* pButton =
                        pDialog->findChild<QAbstractButton*>(QString("ctl%1").arg(c.nId));
                    if (!pButton || pButton->text() != c.pszText)
                        problems << QString("control %1").arg(c.nId);
                }
                if (pDialog->findChild<QLabel*>("ctl1119")->text() != "10 pt  Courier New" ||
                    pDialog->findChild<QLabel*>("ctl1121")->text() != "8 pt  Courier New")
                    problems << "font labels";
                auto button = [&](int nId) {
                    return pDialog->findChild<QAbstractButton*>(QString("ctl%1").arg(nId));
                };
                if (!button(1109)->isChecked() || !button(1118)->isChecked() ||
                    !button(1110)->isChecked() || !button(1113)->isChecked() ||
                    !button(1115)->isChecked())
                    problems << "not filled from the globals";
                for (int nId : {1109, 1118, 1112, 1114, 1117}) // on the box or circle
                    QTest::mouseClick(button(nId), Qt::LeftButton, {},
                                      QPoint(8, button(nId)->height() / 2));
                auto* pBox = pDialog->findChild<QDialogButtonBox*>();
                QTest::mouseClick(
                    pBox->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                    Qt::LeftButton);
                if (pDialog->isVisible()) pDialog->reject();
                return problems;
            });
            QVERIFY(app.Execute(Cmd::kOptions));
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
            const CDisplaySettings& d = DisplaySettings();
            QCOMPARE(d.m_bDoubleBuffer, !bOk);
            QCOMPARE(d.m_bNewProject, !bOk);
            QCOMPARE(d.m_nMapViewType, bOk ? 2 : 0);
            QCOMPARE(d.m_nFuncViewType, bOk ? 1 : 0);
            QCOMPARE(d.m_nHexViewType, bOk ? 2 : 0);
        }
        app.ExitInstance(); // the values reach the settings at exit
        QSettings settings("ZOLK", "Tarvelo");
        settings.beginGroup("Settings");
        QCOMPARE(settings.value("Doublebuffer").toInt(), 0);
        QCOMPARE(settings.value("NewProject").toInt(), 0);
        QCOMPARE(settings.value("MapViewType").toInt(), 2);
        QCOMPARE(settings.value("FuncViewType").toInt(), 1);
        QCOMPARE(settings.value("HexViewType").toInt(), 2);
        QVERIFY(!settings.contains("Level")); // written only when the level changes
    }

    void aboutBoxShowsTheVersion() {
        COrvelApp app;
        QVERIFY(app.InitInstance({}));
        QString strCaption, strText;
        QTimer::singleShot(0, [&] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pDialog) return;
            strCaption = pDialog->windowTitle();
            for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
                if (!pLabel->text().isEmpty()) strText = pLabel->text();
            QTest::mouseClick(pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            if (pDialog->isVisible()) pDialog->reject();
        });
        QVERIFY(app.Execute(Cmd::kAppAbout));
        QCOMPARE(strCaption, QString("About Tarvelo"));
        QVERIFY2(strText.startsWith("Tarvelo Version ") && strText.size() > 16,
                 qPrintable(strText));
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
