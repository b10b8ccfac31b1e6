#include "shell/MainFrame.h"

#include <QMdiArea>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_pWorkspace(new QMdiArea(this)) {
    setWindowTitle("Tarvelo");
    setCentralWidget(m_pWorkspace);
    resize(1024, 720);
}
