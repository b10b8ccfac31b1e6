#pragma once

#include <QMdiSubWindow>

class CFrameOwner;
class CProject;
class CViewBase;

// A child window of the workspace holding one view. Its caption is the project's title,
// followed by " - " and the caption suffix when the suffix is not empty; it is given when the
// window is first shown, as the workspace measures a window's title again for every step of
// taking it in and placing it.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CFrameOwner& project, int nKindId, CViewBase* pView);
    // Destroys the view first, so it leaves its document while the document still exists,
    // then lets the project know one window fewer is open.
    ~CChildFrame() override;

    CViewBase* View() const { return m_pView; }
    CProject& Project() const;
    int KindId() const { return m_nKindId; }
    QString CaptionSuffix() const { return m_strSuffix; }
    void SetCaptionSuffix(const QString& strSuffix);
    // "<project>[*][ - <suffix>]": the star while the project differs from its files.
    void RefreshCaption();
    // Its close was accepted; it goes when control returns to the event loop.
    bool IsClosing() const { return m_bClosing; }

protected:
    // Closing the project's last window asks whether to save its changes first.
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    CFrameOwner& m_project;
    int m_nKindId;
    CViewBase* m_pView;
    QString m_strSuffix;
    bool m_bClosing = false;
    bool m_bShown = false;
};
