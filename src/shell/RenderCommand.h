#pragma once

#include <QStringList>

class COrvelApp;

// The desktop program's picture command line:
//   tarvelo --render VIEW -o OUT.png [--item ID] [--mode MODE] [--size WxH]
//           [--project FILE.tvp] [--image FILE.bin]... [--rdt FILE.rdt] [--level N]
// It loads the sources into a document, makes one view of the named kind without showing
// a window, paints it through its paint routine into a PNG and returns the exit code:
// 0 done, 1 usage error (also an unknown --mode or a bad --size), 2 input error (a file
// that cannot be read or written, a missing item, an unknown view kind). Messages go to
// stderr.
namespace RenderCommand {
// True when the command line (argv without the program name) asks for a picture: the
// program then runs on the offscreen platform and opens no window.
bool IsRequested(int argc, char** argv);
// Runs it on an application that was not started with InitInstance.
int Run(COrvelApp& app, const QStringList& arguments);
} // namespace RenderCommand
