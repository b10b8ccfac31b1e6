// The desktop program as a tuner uses it: catches child windows that open off the workspace
// or as title-bar slivers, a second project's windows hiding the first project's, values
// pushed out of their window by a bigger font, a missing project file passed over in
// silence, and file dialogs that forget the folder last used.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "document/ProjectFile.h"
#include "resources/ParamRes.h"
#include "shell/AboutDialog.h"
#include "shell/AsmExportDialog.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/FileDialogs.h"
#include "views/common/FontRecord.h"
#include "views/common/StatePictures.h"
#include "views/params/ParamView.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

struct CWindowKind {
    int nCommand;
    const char* pszName;
};
constexpr CWindowKind kWindowKinds[] = {
    {Cmd::kNewOverview, "overview"}, {Cmd::kNewParam, "param"},     {Cmd::kNewMap, "map"},
    {Cmd::kNewFunc, "func"},         {Cmd::kNewHex, "hex"},         {Cmd::kNewChecksum, "checksum"},
    {Cmd::kNewEmulator, "monitor"},  {Cmd::kNewDataAqu, "dataaqu"}, {Cmd::kNewKali, "kali"},
    {Cmd::kKestrom, "kestrom"},
};

} // namespace

class DesktopUseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    CScriptedPrompts m_prompts{true};
    CScriptedFileDialogs m_dialogs;

    QMdiArea* Workspace() { return m_pApp->MainFrame()->Workspace(); }
    CProject* Project() { return m_pApp->ActiveProject(); }
    // Makes the workspace's visible area exactly the size asked for.
    void SetWorkspaceSize(QSize size) {
        CMainFrame* pMain = m_pApp->MainFrame();
        for (int i = 0; i < 3; ++i) {
            const QSize now = Workspace()->contentsRect().size();
            pMain->resize(pMain->size() + size - now);
            QCoreApplication::processEvents();
        }
        QCOMPARE(Workspace()->contentsRect().size(), size);
    }
    CChildFrame* Open(int nCommand) {
        CProject* pProject = Project();
        const size_t nBefore = pProject->Frames().size();
        if (!m_pApp->Execute(nCommand) || pProject->Frames().size() != nBefore + 1) return nullptr;
        QTest::qWait(50); // the frame is fitted once it is laid out
        return pProject->Frames().back();
    }
    void CloseAllBut(CProject* pProject, CChildFrame* pKeep) {
        for (CChildFrame* pFrame : pProject->Frames())
            if (pFrame != pKeep) pFrame->close();
        DrainEvents();
    }

private slots:
    void initTestCase() {
        ClearSettings();
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        m_pApp->SetFileDialogs(&m_dialogs);
        QVERIFY(m_pApp->InitInstance({}));
        m_pApp->MainFrame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pApp->MainFrame()));
        SetWorkspaceSize(QSize(1024, 768));
        COrvelDoc& doc = Project()->Doc();
        QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        QCOMPARE(doc.LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt"), 0);
    }
    void cleanupTestCase() {
        m_pApp.reset();
        DrainEvents();
    }

    // Every kind of window opens inside a 1024 x 768 workspace with room to work in.
    void EveryWindowOpensInsideTheWorkspace() {
        SetWorkspaceSize(QSize(1024, 768));
        CChildFrame* pHome = Project()->Frames().front();
        const QRect area(QPoint(0, 0), Workspace()->contentsRect().size());
        for (const CWindowKind& kind : kWindowKinds) {
            Workspace()->setActiveSubWindow(pHome);
            CChildFrame* pFrame = Open(kind.nCommand);
            QVERIFY2(pFrame, kind.pszName);
            QVERIFY2(area.contains(pFrame->geometry()), qPrintable(QString("%1 at %2,%3 %4x%5")
                                                                       .arg(kind.pszName)
                                                                       .arg(pFrame->x())
                                                                       .arg(pFrame->y())
                                                                       .arg(pFrame->width())
                                                                       .arg(pFrame->height())));
            const QSize client = pFrame->View()->size();
            QVERIFY2(client.width() >= 200 && client.height() >= 100,
                     qPrintable(QString("%1 client %2x%3")
                                    .arg(kind.pszName)
                                    .arg(client.width())
                                    .arg(client.height())));
            CloseAllBut(Project(), pHome);
        }
    }

    // A second project's windows open off the first project's, not on top of them.
    void ASecondProjectCascades() {
        CProject* pFirst = Project();
        CChildFrame* pFirstHome = pFirst->Frames().front();
        Workspace()->setActiveSubWindow(pFirstHome);
        CChildFrame* pFirstList = Open(Cmd::kNewParam);
        QVERIFY(pFirstList);
        CProject* pSecond = m_pApp->NewProject();
        QVERIFY(pSecond && pSecond != pFirst);
        QTest::qWait(50);
        CChildFrame* pSecondHome = pSecond->Frames().front();
        QVERIFY(pSecondHome->pos() != pFirstHome->pos());
        CChildFrame* pSecondList = Open(Cmd::kNewParam);
        QVERIFY(pSecondList);
        QVERIFY(pSecondList->pos() != pFirstList->pos());
        const QRect area(QPoint(0, 0), Workspace()->contentsRect().size());
        QVERIFY(area.contains(pSecondHome->geometry()));
        QVERIFY(area.contains(pSecondList->geometry()));
        QVERIFY(pSecondHome->View()->height() >= 100);
        m_pApp->CloseProject(*pSecond);
        DrainEvents();
        CloseAllBut(pFirst, pFirstHome);
        Workspace()->setActiveSubWindow(pFirstHome);
    }

    // A 16-point text font re-lays out the open windows: every value can be seen in the
    // parameter list (scrolled sideways where the workspace is too narrow), and the
    // overview keeps the desktop's font, its names whole.
    void ABigFontLeavesNoValueOutsideItsWindow() {
        CChildFrame* pHome = Project()->Frames().front();
        Workspace()->setActiveSubWindow(pHome);
        CChildFrame* pFrame = Open(Cmd::kNewParam);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CParamView*>(pFrame->View());
        QVERIFY(pView);
        const CDisplaySettings before = m_pApp->CurrentOptions();
        CDisplaySettings options = before;
        options.m_TextFontRecord = CFontRecord::MakeDefault(16, ScreenDpiY());
        m_pApp->ApplyOptions(options);
        QTest::qWait(50);
        const QFontMetrics fm(DisplaySettings().m_TextFont);
        QCOMPARE(pView->CharWidth(), std::max(1, fm.averageCharWidth()));
        const QRect area(QPoint(0, 0), Workspace()->contentsRect().size());
        QVERIFY(area.contains(pFrame->geometry()));
        const int nImages = Project()->Doc().m_nCount;
        QVERIFY(nImages >= 2);
        auto* pHBar = pView->findChildren<QScrollBar*>().value(1);
        QVERIFY(pHBar);
        for (int nScroll : {0, pHBar->maximum()}) {
            pHBar->setValue(nScroll);
            for (int k = 0; k < nImages; ++k) {
                const QRect rc = pView->ValueCellRect(0, k);
                const bool bInside = rc.left() >= 0 && rc.right() <= pView->ClientRect().right();
                // At the far end of the sideways scrolling every column is in view.
                if (nScroll == pHBar->maximum())
                    QVERIFY2(bInside, qPrintable(QString("column %1 at %2..%3 of %4")
                                                     .arg(k)
                                                     .arg(rc.left())
                                                     .arg(rc.right())
                                                     .arg(pView->ClientRect().width())));
            }
        }
        // The overview names things in the desktop's font, whatever the text font: its rows
        // are as high as that font and its names as wide.
        auto* pTree = pHome->View()->findChild<QTreeWidget*>();
        QVERIFY(pTree);
        QCoreApplication::processEvents();
        QCOMPARE(pTree->font(), QApplication::font(pTree));
        QVERIFY(pTree->font() != DisplaySettings().m_TextFont);
        const QFontMetrics fmTree(pTree->font());
        for (int c = 0; c < pTree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* pItem = pTree->topLevelItem(c);
            const QRect rc = pTree->visualItemRect(pItem);
            QVERIFY2(rc.height() >= fmTree.height(), qPrintable(pItem->text(0)));
            QVERIFY2(pTree->columnWidth(0) >= fmTree.horizontalAdvance(pItem->text(0)),
                     qPrintable(pItem->text(0)));
        }
        m_pApp->ApplyOptions(before);
        CloseAllBut(Project(), pHome);
    }

    // The parameter list with eight images: a header names every column by slot and file,
    // the window grows to the workspace and scrolls sideways beyond it, and a value an
    // image is too short to hold is blank.
    void TheParameterListReadsWithEightImages() {
        TempDir dir;
        CProject* pProject = m_pApp->NewProject();
        QVERIFY(pProject);
        COrvelDoc& doc = pProject->Doc();
        QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
        QCOMPARE(doc.LoadResDef(TARVELO_TEST_DATA "/kid2_views.rdt"), 0);
        CChildFrame* pFrame = Open(Cmd::kNewParam);
        QVERIFY(pFrame);
        auto* pView = qobject_cast<CParamView*>(pFrame->View());
        const int nOneImage = pFrame->width();
        // Seven more: the last one a short file that ends before every parameter.
        for (int k = 1; k < 7; ++k)
            QCOMPARE(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        QCOMPARE(doc.LoadMemory(dir.Write("short.bin", std::string(16, '\0'))), 0);
        QCOMPARE(doc.m_nCount, 8);
        QTest::qWait(50);
        QVERIFY(pFrame->width() > nOneImage);
        const QRect area(QPoint(0, 0), Workspace()->contentsRect().size());
        QVERIFY(area.contains(pFrame->geometry()));
        QCOMPARE(pView->HeaderText(0), QString("1 KID2.bin"));
        QCOMPARE(pView->HeaderText(1), QString("2 KID2patchedNew.bin"));
        QCOMPARE(pView->HeaderText(7), QString("8 short.bin"));
        // Each header cell sits over its own column and no two overlap.
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(pView->HeaderCellRect(k).left(), pView->ValueCellRect(0, k).left());
            if (k > 0)
                QVERIFY(pView->HeaderCellRect(k).left() > pView->HeaderCellRect(k - 1).right());
        }
        // The header cell's tool tip gives the whole path that the column shortens.
        pView->setFocus();
        const QPoint ptHeader = pView->HeaderCellRect(1).center();
        QHelpEvent help(QEvent::ToolTip, ptHeader, pView->mapToGlobal(ptHeader));
        QApplication::sendEvent(pView, &help);
        QTRY_VERIFY(QToolTip::text().contains("KID2patchedNew.bin"));
        QVERIFY(QToolTip::text().startsWith("2 "));
        QToolTip::hideText();
        QVERIFY(doc.m_Params[0]->m_nAddress >= 16);
        QCOMPARE(pView->CellText(0, 7), QString());
        QVERIFY(!pView->CellText(0, 0).isEmpty());
        // No two slots share a colour, and the overview's swatches show the slots' colours.
        for (int a = 0; a < 8; ++a) {
            for (int b = a + 1; b < 8; ++b)
                QVERIFY(!(doc.m_Image[a].m_crColor == doc.m_Image[b].m_crColor));
            const CRgb c = doc.m_Image[a].m_crColor;
            const QImage swatch = StatePictures::Picture(a + 1).toImage();
            QCOMPARE(QColor(swatch.pixel(7, 7)), QColor(c.r, c.g, c.b));
        }
        // Wider than the workspace: the columns scroll sideways.
        auto* pHBar = pView->findChildren<QScrollBar*>().value(1);
        QVERIFY(pHBar && pHBar->isVisible());
        pHBar->setValue(pHBar->maximum());
        QVERIFY(pView->ValueCellRect(0, 7).right() <= pView->ClientRect().right());
        QImage shot(pView->size(), QImage::Format_RGB32);
        pView->render(&shot);
        const QByteArray strDir = qgetenv("TARVELO_SCREENSHOT_DIR");
        if (!strDir.isEmpty())
            QVERIFY(shot.save(QString::fromLocal8Bit(strDir) + "/param-eight.png"));
        m_pApp->CloseProject(*pProject);
        DrainEvents();
    }

    // A project whose first image is gone opens with what is left and says so.
    void OpeningAProjectNamesTheMissingFiles() {
        TempDir dir;
        ProjectFile::Content content;
        content.strImagePaths[0] = dir.Path("gone.bin");
        content.strImagePaths[1] = TARVELO_FIXTURES "/images/KID2.bin";
        content.strResDefPath = TARVELO_TEST_DATA "/kid2_views.rdt";
        const std::vector<uint8_t> bytes = ProjectFile::Build(content);
        const std::string strProject =
            dir.Write("moved.tvp", std::string(bytes.begin(), bytes.end()));
        m_prompts.m_nMessages = 0;
        CProject* pProject = m_pApp->OpenProject(QString::fromStdString(strProject));
        QVERIFY(pProject);
        QCOMPARE(m_prompts.m_nMessages, 1);
        const QString strMessage = QString::fromStdString(m_prompts.m_strLastMessage);
        QVERIFY2(strMessage.contains(QString::fromStdString(dir.Path("gone.bin"))),
                 qPrintable(strMessage));
        QVERIFY2(strMessage.contains("moved up a slot"), qPrintable(strMessage));
        QCOMPARE(pProject->Doc().m_nCount, 1);
        m_pApp->CloseProject(*pProject);
        DrainEvents();
    }

    // A file dialog opens in the folder a file of its kind was last chosen in; other kinds
    // keep their own folder, and a save dialog's bare default name goes there too.
    void FileDialogsStartInTheLastFolderOfTheirKind() {
        const QString kImages = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||";
        const QString kDefinitions = "Resource Definitions (*.rdt)|*.rdt|All Files (*.*)|*.*||";
        TempDir dir;
        const QString strFile = QString::fromStdString(dir.Write("tune.bin", "x"));
        const QString strFolder = QFileInfo(strFile).absolutePath();
        CQtFileDialogs dialogs;
        QString strSeen;
        auto answer = [&](const QString& strPick) {
            QTimer::singleShot(0, [&, strPick] {
                auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(pDialog);
                strSeen = pDialog->directory().absolutePath();
                if (strPick.isEmpty()) {
                    pDialog->reject();
                } else {
                    pDialog->selectFile(strPick);
                    static_cast<QDialog*>(pDialog)->accept(); // public in QDialog
                }
            });
        };
        answer(strFile);
        QCOMPARE(dialogs.AskOpenFile(kImages), std::optional<QString>(strFile));
        answer({});
        QCOMPARE(dialogs.AskOpenFile(kImages), std::nullopt);
        QCOMPARE(strSeen, strFolder);
        answer({});
        QCOMPARE(dialogs.AskSaveFile(kImages, "copy.bin", "bin"), std::nullopt);
        QCOMPARE(strSeen, strFolder);
        // A definition chosen elsewhere moves the definitions' folder, not the images'.
        QCOMPARE(CQtFileDialogs::StartFolder(kDefinitions), QString());
        TempDir other;
        const QString strDef = QString::fromStdString(other.Write("tune.rdt", "x"));
        answer(strDef);
        QCOMPARE(dialogs.AskOpenFile(kDefinitions), std::optional<QString>(strDef));
        answer({});
        QCOMPARE(dialogs.AskOpenFile(kImages), std::nullopt);
        QCOMPARE(strSeen, strFolder);
        answer({});
        QCOMPARE(dialogs.AskOpenFile(kDefinitions), std::nullopt);
        QCOMPARE(strSeen, QFileInfo(strDef).absolutePath());
        // Kept in the settings, so the next run starts there as well.
        QCOMPARE(CQtFileDialogs::StartFolder(kImages), strFolder);
    }

    // The font chooser's sample is drawn in the font the chooser has selected.
    void TheFontChoosersSampleShowsTheChosenFont() {
        CFontRecord record = CFontRecord::MakeDefault(16, ScreenDpiY());
        QString strSample, strChosen;
        int nSamplePoints = 0, nChosenPoints = 0;
        QTimer::singleShot(0, [&] {
            auto* pDialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(pDialog);
            QLineEdit* pSample = nullptr;
            for (QLineEdit* pEdit : pDialog->findChildren<QLineEdit*>())
                if (pEdit->isVisible() && pEdit->font().pointSize() > 0 &&
                    pEdit->parentWidget()->inherits("QGroupBox"))
                    pSample = pEdit;
            QVERIFY(pSample);
            strSample = QFontInfo(pSample->font()).family();
            nSamplePoints = pSample->font().pointSize();
            strChosen = QFontInfo(pDialog->currentFont()).family();
            nChosenPoints = pDialog->currentFont().pointSize();
            pDialog->reject();
        });
        QVERIFY(!COptionsDialog::ChooseFont(record, m_pApp->MainFrame()));
        QCOMPARE(strSample, strChosen);
        QCOMPARE(nSamplePoints, nChosenPoints);
        QCOMPARE(nChosenPoints, 16);
    }

    // The About box and the assembly export's settings show their whole caption.
    void DialogCaptionsAreWhole() {
        CAboutDialog about;
        CAsmExportDialog asmExport;
        for (QDialog* pDialog :
             {static_cast<QDialog*>(&about), static_cast<QDialog*>(&asmExport)}) {
            pDialog->show();
            QCoreApplication::processEvents();
            const QFontMetrics fm(QApplication::font());
            QVERIFY2(pDialog->width() >
                         fm.horizontalAdvance(pDialog->windowTitle()) + 3 * fm.height(),
                     qPrintable(pDialog->windowTitle()));
            pDialog->hide();
        }
    }
};

QTEST_MAIN(DesktopUseTest)
#include "DesktopUseTest.moc"
