#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CPrintService;

// The file name of the print module.
inline constexpr const char* kPrintModuleFile = "tarvelo-print.so";

// Where the print module is looked for: the one folder at a fixed path from the program's
// folder (the library folder of the installation, the same place in the build tree). No
// environment variable moves it, so outside input cannot choose code to run.
QStringList DefaultPrintModuleDirs(const QString& strProgramDir);
QStringList DefaultPrintModuleDirs(); // from the running program's folder

struct PrintServiceLoad {
    std::unique_ptr<CPrintService> pService; // nullptr when it could not be loaded
    QString strError;                        // why not (the loader's reason)
};

// Loads the print module from the first of the folders (absolute paths) that has a usable
// one and makes its service; the module stays loaded for the rest of the run. Failing, the
// reason of the first folder tried.
PrintServiceLoad LoadPrintService(const QStringList& dirs = DefaultPrintModuleDirs());
