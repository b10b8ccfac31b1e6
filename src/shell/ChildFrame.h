#pragma once

#include <QMdiSubWindow>

class CProject;
class CViewBase;

// A child window of the workspace holding one view. Its caption is the project's title,
// followed by " - " and the caption suffix when the suffix is not empty.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CProject& project, int nKindId, CViewBase* pView);
    // Destroys the view first, so it leaves its document while the document still exists,
    // then lets the project know one window fewer is open.
    ~CChildFrame() override;

    CViewBase* View() const { return m_pView; }
    CProject& Project() const { return m_project; }
    int KindId() const { return m_nKindId; }
    QString CaptionSuffix() const { return m_strSuffix; }
    void SetCaptionSuffix(const QString& strSuffix);
    void RefreshCaption();

private:
    CProject& m_project;
    int m_nKindId;
    CViewBase* m_pView;
    QString m_strSuffix;
};
