// A Qt hello-world: one main window with a menu bar and a status bar, ended when it has
// first been painted. The yardstick of the desktop program's start-up.
#include "FirstExpose.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CQuitAtFirstExpose quit;
    app.installEventFilter(&quit);
    QMainWindow window;
    window.setWindowTitle("Hello");
    window.menuBar()->addMenu("&File");
    window.statusBar()->showMessage("Ready");
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
