#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the multiple-document workspace that holds every project's windows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    QMdiArea* Workspace() const { return m_pWorkspace; }

private:
    QMdiArea* m_pWorkspace;
};
