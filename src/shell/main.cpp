#include "shell/CommandLineHelp.h"
#include "shell/OrvelApp.h"
#include "shell/RenderCommand.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (int rc = 0; AnswerHelpOrVersion(argc, argv, rc)) return rc;
    // A picture is drawn without a window, whether or not there is a display.
    const bool bRender = RenderCommand::IsRequested(argc, argv);
    if (bRender) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    // The menu entry's name, so a desktop shows the entry's icon for the windows.
    QGuiApplication::setDesktopFileName("org.tarvelo.Tarvelo");
    COrvelApp app;
    if (bRender) return RenderCommand::Run(app, QApplication::arguments().mid(1));
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
    return QApplication::exec();
}
