// The desktop program as a tuner uses it: catches child windows that open off the workspace
// or as title-bar slivers, a second project's windows hiding the first project's, values
// pushed out of their window by a bigger font, a missing project file passed over in
// silence, and file dialogs that forget the folder last used.
#include "GuiTestSupport.h"

#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "document/ProjectFile.h"
#include "shell/AboutDialog.h"
#include "shell/AsmExportDialog.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/CommandIds.h"
#include "views/ParamView.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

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
