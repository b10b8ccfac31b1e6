/*
 * Ties a view to its project's list of windows, from AddFrame in the constructor to RemoveFrame in
 * the destructor, and builds the caption from the project's title and state and the view's suffix.
 */
#include "shell/ChildFrame.h"

#include "document/OrvelDoc.h"
#include "shell/FrameOwner.h"
#include "views/common/ViewBase.h"

#include <QCloseEvent>

CProject& CChildFrame::Project() const {
    return m_project.OwningProject();
}

CChildFrame::CChildFrame(CFrameOwner& project, int nKindId, CViewBase* pView)
    : m_project(project), m_nKindId(nKindId), m_pView(pView) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(pView);
    m_strSuffix = pView->CaptionSuffix();
    connect(pView, &CViewBase::CaptionSuffixChanged, this,
            [this] { SetCaptionSuffix(m_pView->CaptionSuffix()); });
    m_project.AddFrame(this);
}

CChildFrame::~CChildFrame() {
    // The member is cleared before the delete, so View() gives null to code that runs while the
    // view is being destroyed.
    CViewBase* pView = m_pView;
    m_pView = nullptr;
    delete pView;
    m_project.RemoveFrame(this); // may destroy the project: nothing of it is used below
}

void CChildFrame::SetCaptionSuffix(const QString& strSuffix) {
    m_strSuffix = strSuffix;
    RefreshCaption();
}

void CChildFrame::closeEvent(QCloseEvent* pEvent) {
    // A refusal in ConfirmClose keeps the window open. Once a close is accepted, m_bClosing stays
    // set, so a second close event neither asks again nor repeats LastWindowClosing.
    if (!m_bClosing && m_project.OpenFrameCount() == 1 && !m_project.ConfirmClose()) {
        pEvent->ignore();
        return;
    }
    if (!m_bClosing && m_project.OpenFrameCount() == 1) m_project.LastWindowClosing();
    m_bClosing = true;
    QMdiSubWindow::closeEvent(pEvent);
}

void CChildFrame::showEvent(QShowEvent* pEvent) {
    QMdiSubWindow::showEvent(pEvent);
    if (m_bShown) return;
    m_bShown = true;
    RefreshCaption();
}

void CChildFrame::RefreshCaption() {
    // Changes before the first showing are just remembered; showEvent then builds the caption from
    // the latest state.
    if (!m_bShown) return;
    QString strCaption = m_project.Title();
    if (m_project.IsModified()) strCaption += '*';
    if (!m_strSuffix.isEmpty()) strCaption += " - " + m_strSuffix;
    setWindowTitle(strCaption);
}
