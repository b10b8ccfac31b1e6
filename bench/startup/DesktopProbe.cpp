// The desktop program started as its main starts it, ended when its first window has been
// painted.
#include "FirstExpose.h"

#include "shell/OrvelApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QGuiApplication::setDesktopFileName("org.tarvelo.Tarvelo");
    CQuitAtFirstExpose quit;
    qtApp.installEventFilter(&quit);
    COrvelApp app;
    if (!app.InitInstance({})) return 1;
    return QApplication::exec();
}
