/*
 * Answers --help, -h and --version straight from the command line with the C library alone, so
 * neither needs a Qt application object or a display. The help is one fixed text; the version
 * comes from a macro the build must define.
 */
#include "shell/CommandLineHelp.h"

#include <cstdio>
#include <cstring>

#ifndef TARVELO_VERSION
#error "TARVELO_VERSION must name the program's version"
#endif

namespace {

// The layout of tarvelo-cli's help, which the manual page is made from: a usage block,
// paragraphs, sections headed "name:" of "  TERM  text" lines.
constexpr const char* kHelp =
    R"(usage: tarvelo [FILE]...
       tarvelo --render VIEW -o OUT.png [--item ID] [--mode MODE] [--size WxH]
           [SOURCES]
       tarvelo --help | --version

Opens the Tarvelo calibration editor: it loads memory images of engine control
units and a definition that names the calibration items in them, and shows,
edits, checks and exports those items beside every reference image.

Each FILE opens as the File menu would open it. A project (.tvp) opens in
windows of its own. The other files open together in one new project: memory
images (any name other than .tvp, .rdt and .xdf, such as .bin) in the next free
slots, in the order given, then the first definition (.rdt) or XDF definition
(.xdf); each further definition opens in a new project of its own. A definition
needs an image: when none is given, the program asks for the image the
definition belongs to.

options:
  --render VIEW  draw one view into a PNG file without opening a window, then
                 exit (on Qt's offscreen platform when there is no display)
  -o OUT.png     the picture file to write (required with --render)
  --item ID      the map or function to draw, by ID or name (default: the
                 first)
  --mode MODE    a face of the view: grid, row, col, mesh or solid for a map,
                 diff for its grid with the difference to the reference,
                 mesh-diff or solid-diff for its difference surface; table,
                 graph or diff for a function; values, diff or percent for the
                 parameter list; byte, motorola or intel for the hex view;
                 updated for the checksums as "Update Checksums" leaves them
  --size WxH     the view's client size in pixels (default 1200x800)
  --help, -h     print this help and exit
  --version      print the program's name and version and exit

views:
  overview       the project's images, definition and items
  param          the parameter list
  checksum       the checksums, computed beside stored
  map            one map
  func           one function
  hex            the hex view of the images
  kali           the kaleidoscope, one pixel per byte
  emulator       the emulator panel
  monitor        the emulator monitor, the bytes changed since the last burst
  diff           the differences of memory 1 from a reference image

sources:
  --project FILE.tvp  open a project file: its images, then its definition
  --image FILE.bin    load a memory image into the next free slot (repeatable,
                      up to 8)
  --rdt FILE.rdt      load a definition after all images
  --level N           the user level 0 to 3 (default: the setting, else 1)

The sources are those of tarvelo-cli; they take effect as project, images,
definition, whatever their order. A picture never writes the user's settings.

exit codes:
  0  done
  1  usage error of --render (an unknown option, a missing value, a bad size or
     mode), or a project named on the command line that could not be opened
  2  --render: a file that cannot be read or written, an item that does not
     exist, or an unknown view
)";

} // namespace

// Returns true when the request was answered, and the caller should then end with rc; on false rc
// is left as it was. Reading starts at 1 because argv[0] is the program's name.
bool AnswerHelpOrVersion(int argc, char** argv, int& rc) {
    bool bHelp = false;
    bool bVersion = false;
    for (int i = 1; i < argc; ++i) {
        // Arguments are compared whole and without regard to what precedes them, so "--item
        // --help" prints the help instead of taking "--help" as an item's name, while "--help=x"
        // does not count. The loop reads to the end, so the order of the two requests makes no
        // difference.
        bHelp = bHelp || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        bVersion = bVersion || std::strcmp(argv[i], "--version") == 0;
    }
    if (!bHelp && !bVersion) return false;
    // The version wins when both are asked for. The help goes through fputs, not printf, so a
    // percent sign in its text would be printed as it stands.
    if (bVersion)
        std::printf("tarvelo %s\n", TARVELO_VERSION);
    else
        std::fputs(kHelp, stdout);
    // Output is buffered, so a full disk or a closed pipe may show up no earlier than this flush;
    // ferror also catches a write that failed before it. Either gives 2, so a script that
    // redirects the text can tell that it is incomplete. The function still returns true, as the
    // request itself was recognised.
    rc = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
    return true;
}
