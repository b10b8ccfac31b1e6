/*
 * Ties one open project's windows to its document and decides whether the project may close.
 * Document changes arrive two ways: the listener set in the constructor schedules a command update
 * and renews the captions when the modified state flips, while hints to OnUpdate schedule a
 * command update alone. ConfirmClose settles unsaved changes through the prompts and the command
 * handler. When the last frame is removed, the application is told.
 */
#include "shell/Project.h"

#include "document/OrvelDoc.h"
#include "shell/AppHost.h"
#include "shell/ChildFrame.h"
#include "shell/DocCommands.h"

#include "base/UserPrompts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

CProject::CProject(CProjectHost& app, std::unique_ptr<COrvelDoc> pDoc, const QString& strTitle)
    : m_app(app), m_pDoc(std::move(pDoc)), m_strTitle(strTitle) {
    m_pCommands = std::make_unique<CDocCommands>(app, *this, *m_pDoc);
    m_pDoc->AttachView(this);
    // Read before the listener is set, so the first change is compared with the document's real
    // state.
    m_bShownModified = m_pDoc->IsModified();
    m_pDoc->SetChangeListener([this] {
        m_app.ScheduleCommandUpdate(); // what Undo and Redo offer
        if (m_pDoc->IsModified() != m_bShownModified) {
            m_bShownModified = !m_bShownModified;
            RefreshCaptions();
        }
    });
}

CProject::~CProject() {
    // The listener captures this, so it goes first. The commands were built on references to the
    // project and the document, so they go before the document.
    m_pDoc->SetChangeListener(nullptr);
    m_pDoc->DetachView(this);
    m_pCommands.reset();
    m_pDoc.reset();
}

void CProject::SetPath(const QString& strPath) {
    m_strPath = strPath;
    m_strTitle = QFileInfo(strPath).fileName();
    RefreshCaptions();
}

void CProject::AddFrame(CChildFrame* pFrame) {
    m_frames.push_back(pFrame);
}

void CProject::RemoveFrame(CChildFrame* pFrame) {
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), pFrame), m_frames.end());
    // The application may destroy this project in that call, so no member may be touched after it.
    if (m_frames.empty()) m_app.ProjectWindowsClosed(this);
}

void CProject::RefreshCaptions() {
    for (CChildFrame* pFrame : m_frames)
        pFrame->RefreshCaption();
    m_app.RefreshTitle();
}

bool CProject::IsModified() const {
    return m_pDoc->IsModified();
}

bool CProject::HasFrameOf(int nKindId) const {
    for (const CChildFrame* pFrame : m_frames)
        if (pFrame->KindId() == nKindId) return true;
    return false;
}

int CProject::OpenFrameCount() const {
    return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(),
                                          [](const CChildFrame* p) { return !p->IsClosing(); }));
}

void CProject::NoteProjectFileSaved() {
    m_savedProjectFile = m_pDoc->ProjectFileBytes();
}

bool CProject::IsProjectFileStale() const {
    return !m_strPath.isEmpty() && m_pDoc->ProjectFileBytes() != m_savedProjectFile;
}

bool CProject::ConfirmClose() {
    if (m_bCloseConfirmed || !m_pDoc->IsModified()) return true;
    const QString strQuestion = "Save changes to " +
                                CDocCommands::JoinNames(m_pCommands->UnsavedParts()) +
                                " before closing?";
    switch (m_app.Prompts().AskSaveDiscardCancel(strQuestion.toStdString())) {
    case PromptAnswer::Yes:
        if (!m_pCommands->SaveChanges()) return false; // reported; the project stays open
        break;
    case PromptAnswer::No:
        break;
    case PromptAnswer::Cancel:
        return false;
    }
    // Discard leaves the document modified, so without this flag the next call would ask again.
    m_bCloseConfirmed = true;
    return true;
}

void CProject::KeepWindowLayout() {
    if (m_bLayoutKept) return;
    // Set before the call, so a nested call cannot store the layout twice.
    m_bLayoutKept = true;
    m_app.StoreWindowLayout(*this);
}

void CProject::OnUpdate(CDocView*, int nHint, void*) {
    // The byte hints come in bursts and change no command state.
    if (nHint == HINT_BYTE_CHANGING || nHint == HINT_BYTE_CHANGED) return;
    m_app.ScheduleCommandUpdate();
}
