#pragma once

#include <QStringList>

class CWindowHost;

// The files named on the desktop program's command line, as a file manager hands them
// over. A project (.tvp) opens as "&Open Project..." opens it. The other files open in a
// new project: every image (any other name) in the order given, then the first definition
// (.rdt, or .xdf imported as File > Import > "XDF Definition..." does); each further
// definition opens in a new project of its own. A definition with no image asks for the
// image first, as the File menu needs one loaded. Failures are reported as the menus
// report them. False when a named project could not be opened.
bool OpenStartupFiles(CWindowHost& app, const QStringList& files);
