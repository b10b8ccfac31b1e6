// The application's own commands and the routing of every command id.
#include "shell/OrvelApp.h"

#include "document/OrvelDoc.h"
#include "shell/AboutDialog.h"
#include "shell/ChildFrame.h"
#include "shell/DocCommands.h"
#include "shell/HelpDialogs.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/PrintService.h"
#include "shell/Project.h"
#include "shell/QtSettingsStore.h"
#include "shell/ViewKinds.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewPicture.h"
#include "views/dialogs/DefinitionDialogsQt.h"
#include "views/dialogs/ValueDialogsQt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

// --- Command routing ---------------------------------------------------------------------

CCommandTarget* COrvelApp::RouteCommand(int nId) const {
    if (const CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr) {
        if (CViewBase* pView = pChild->View(); pView && pView->HandlesCommand(nId)) return pView;
        if (pChild->Project().Commands().HandlesCommand(nId)) return &pChild->Project().Commands();
    }
    if (HandlesCommand(nId)) return const_cast<COrvelApp*>(this);
    return nullptr;
}

bool COrvelApp::IsEnabled(int nId) const {
    const CCommandTarget* pTarget = RouteCommand(nId);
    return pTarget && pTarget->IsCommandEnabled(nId);
}

namespace {
// One command is one step of the active project's history, named by its menu entry;
// the writes of any dialog or view it runs merge into it. Undo and Redo use the history
// and make no step.
class CCommandStep {
public:
    CCommandStep(COrvelApp& app, CProject* pProject, int nId) : m_app(app) {
        if (nId == Cmd::kEditUndo || nId == Cmd::kEditRedo) return;
        m_pProject = pProject;
        if (m_pProject)
            m_pProject->Doc().BeginStep(
                app.MainFrame() ? app.MainFrame()->CommandName(nId).toStdString() : "");
    }
    ~CCommandStep() {
        // The command may have ended the project, and its history with it.
        for (const auto& pProject : m_app.Projects())
            if (pProject.get() == m_pProject) pProject->Doc().EndStep();
    }
    CCommandStep(const CCommandStep&) = delete;
    CCommandStep& operator=(const CCommandStep&) = delete;

private:
    COrvelApp& m_app;
    CProject* m_pProject = nullptr;
};
} // namespace

bool COrvelApp::Execute(int nId) {
    CCommandTarget* pTarget = RouteCommand(nId);
    return pTarget && ExecuteOn(*pTarget, ActiveProject(), nId);
}

bool COrvelApp::Execute(CCommandTarget& view, COrvelDoc* pDoc, int nId) {
    if (!view.HandlesCommand(nId)) return false;
    return ExecuteOn(view, pDoc ? ProjectOf(*pDoc) : nullptr, nId);
}

bool COrvelApp::Execute(CViewBase& view, int nId) {
    return Execute(view, view.Document(), nId);
}

bool COrvelApp::ExecuteOn(CCommandTarget& target, CProject* pProject, int nId) {
    if (!target.IsCommandEnabled(nId)) return false;
    {
        CCommandStep step(*this, pProject, nId);
        target.ExecuteCommand(nId); // may close windows; target is not used afterwards
    }
    if (m_pMainFrame) m_pMainFrame->UpdateActions();
    return true;
}

bool COrvelApp::IsWindowCommand(int nId) const {
    // New Window opens another overview; every other window command is a kind's open command.
    return nId == Cmd::kWindowNew || (nId != 0 && m_registry.IsOpenCommand(nId));
}

bool COrvelApp::HandlesCommand(int nId) const {
    if (nId >= Cmd::kFileMruFirst && nId < Cmd::kFileMruFirst + Cmd::kFileMruCount) return true;
    if (IsWindowCommand(nId)) return true;
    switch (nId) {
    case Cmd::kFileNew:
    case Cmd::kFileOpen:
    case Cmd::kFileSaveAll:
    case Cmd::kFilePrintSetup:
    case Cmd::kFilePrint:
    case Cmd::kFilePrintPreview:
    case Cmd::kSavePicture:
    case Cmd::kAppExit:
    case Cmd::kAppAbout:
    case Cmd::kHelp:
    case Cmd::kKeyboardShortcuts:
    case Cmd::kOptions:
    case Cmd::kViewToolbar:
    case Cmd::kViewStatusBar:
    case Cmd::kViewFileOffsets:
    case Cmd::kNextBackground:
    case Cmd::kWindowCascade:
    case Cmd::kWindowTile:
    case Cmd::kWindowArrange:
        return true;
    default:
        return false;
    }
}

bool COrvelApp::IsCommandEnabled(int nId) const {
    if (nId >= Cmd::kFileMruFirst && nId < Cmd::kFileMruFirst + Cmd::kFileMruCount)
        return nId - Cmd::kFileMruFirst < m_recent.size();
    switch (nId) {
    case Cmd::kFileSaveAll:
        return std::any_of(m_projects.begin(), m_projects.end(),
                           [](const auto& p) { return p->Commands().CanSave(); });
    case Cmd::kFilePrint:
    case Cmd::kFilePrintPreview: {
        const CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
        return pChild && pChild->View() && pChild->View()->CanPrint();
    }
    case Cmd::kSavePicture: { // a window without a client area has no picture
        const CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
        return pChild && pChild->View() && !pChild->View()->size().isEmpty();
    }
    case Cmd::kWindowCascade:
    case Cmd::kWindowTile:
    case Cmd::kWindowArrange:
        return m_pMainFrame && !m_pMainFrame->Workspace()->subWindowList().isEmpty();
    case Cmd::kViewFileOffsets: // only a definition whose addresses are not the offsets
        return ActiveProject() && ActiveProject()->Doc().m_nAddressBase != 0;
    default:
        return true;
    }
}

bool COrvelApp::IsCommandChecked(int nId) const {
    if (!m_pMainFrame) return false;
    if (nId == Cmd::kViewToolbar) return m_pMainFrame->ToolBarShown();
    if (nId == Cmd::kViewStatusBar) return !m_pMainFrame->statusBar()->isHidden();
    if (nId == Cmd::kViewFileOffsets)
        return ActiveProject() && ActiveProject()->Doc().m_bFileOffsets;
    return false;
}

void COrvelApp::OpenWindowCommand(int nId) {
    CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
    const CViewKind* pKind = nId == Cmd::kWindowNew ? m_registry.Find(ViewKindId::kOverview)
                                                    : m_registry.FindByOpenCommand(nId);
    if (!pChild || !pKind || !OpenViewWindow(pChild->Project(), pKind->nId))
        Prompts().ShowMessage("Command failed.");
}

void COrvelApp::ExecuteCommand(int nId) {
    if (nId >= Cmd::kFileMruFirst && nId < Cmd::kFileMruFirst + Cmd::kFileMruCount) {
        const int nIndex = nId - Cmd::kFileMruFirst;
        if (nIndex < m_recent.size()) OpenProject(m_recent[nIndex]);
        return;
    }
    if (IsWindowCommand(nId)) {
        OpenWindowCommand(nId);
        return;
    }
    switch (nId) {
    case Cmd::kFileNew:
        NewProject();
        break;
    case Cmd::kFileOpen:
        if (const auto path = FileDialogs().AskOpenFile(kProjectFilter)) OpenProject(*path);
        break;
    case Cmd::kFileSaveAll:
        SaveAllProjects();
        break;
    case Cmd::kFilePrintSetup:
        if (CPrintService* pPrint = PrintService()) pPrint->PageSetup(m_pMainFrame.get());
        break;
    case Cmd::kFilePrint:
        PrintActiveView(false);
        break;
    case Cmd::kFilePrintPreview:
        PrintActiveView(true);
        break;
    case Cmd::kSavePicture:
        SaveActivePicture();
        break;
    case Cmd::kAppExit:
        if (m_pMainFrame) m_pMainFrame->close();
        break;
    case Cmd::kHelp: {
        CGuideDialog dialog(m_pMainFrame.get());
        dialog.exec();
        break;
    }
    case Cmd::kKeyboardShortcuts: {
        const CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
        const CViewKind* pKind = pChild ? m_registry.Find(pChild->KindId()) : nullptr;
        CShortcutsDialog dialog(KeyboardShortcuts(pKind), m_pMainFrame.get());
        dialog.exec();
        break;
    }
    case Cmd::kAppAbout: {
        CAboutDialog dialog(m_pMainFrame.get());
        dialog.exec();
        break;
    }
    case Cmd::kOptions: {
        COptionsDialog dialog(CurrentOptions(), m_pMainFrame.get());
        if (dialog.exec() == QDialog::Accepted) ApplyOptions(dialog.Values());
        break;
    }
    case Cmd::kViewToolbar: {
        QToolBar* pBar = m_pMainFrame->ToolBar();
        pBar->setVisible(pBar->isHidden());
    } break;
    case Cmd::kViewStatusBar:
        m_pMainFrame->statusBar()->setVisible(m_pMainFrame->statusBar()->isHidden());
        break;
    case Cmd::kViewFileOffsets:
        if (CProject* pProject = ActiveProject()) {
            COrvelDoc& doc = pProject->Doc();
            doc.m_bFileOffsets = !doc.m_bFileOffsets;
            doc.Notify(nullptr, HINT_ADDRESSES, nullptr);
        }
        break;
    case Cmd::kNextBackground:
        m_pMainFrame->NextBackground();
        break;
    case Cmd::kWindowCascade:
        m_pMainFrame->Workspace()->cascadeSubWindows();
        break;
    case Cmd::kWindowTile:
        m_pMainFrame->Workspace()->tileSubWindows();
        break;
    case Cmd::kWindowArrange:
        m_pMainFrame->ArrangeIcons();
        break;
    default:
        break;
    }
}

void COrvelApp::PrintActiveView(bool bPreview) {
    CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
    CViewBase* pView = pChild ? pChild->View() : nullptr;
    if (!pView || !pView->CanPrint()) return;
    CPrintService* pPrint = PrintService();
    if (!pPrint) return;
    if (bPreview)
        pPrint->Preview(*pView, m_pMainFrame.get());
    else
        pPrint->Print(*pView, m_pMainFrame.get());
}

void COrvelApp::SaveActivePicture() {
    CChildFrame* pChild = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
    CViewBase* pView = pChild ? pChild->View() : nullptr;
    if (!pView) return;
    QPointer<CViewBase> pGuard(pView);
    const QString strDefault = pChild->Project().Title() + " - " + pView->CaptionSuffix() + ".png";
    const auto chosen = FileDialogs().AskSaveFile(ViewPicture::kFilter, strDefault, "png");
    if (!chosen || !pGuard) return;
    QString strError;
    if (!ViewPicture::Save(*pGuard, *chosen, &strError))
        Prompts().ShowMessage(QString("Unable to save the picture to %1.\n%2")
                                  .arg(QDir::toNativeSeparators(*chosen), strError)
                                  .trimmed()
                                  .toStdString());
}
