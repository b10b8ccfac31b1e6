#include "shell/PrintModule.h"

#include "shell/PrintService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

QStringList DefaultPrintModuleDirs(const QString& strProgramDir) {
    return {QDir::cleanPath(strProgramDir + '/' + TARVELO_PRINT_MODULE_FROM_BIN)};
}

QStringList DefaultPrintModuleDirs() {
    return DefaultPrintModuleDirs(QCoreApplication::applicationDirPath());
}

namespace {
// The service of the module in the folder, or the reason there is none.
PrintServiceLoad LoadFrom(const QString& strDir) {
    PrintServiceLoad result;
    // A relative name would make the loader search its own path list.
    if (!QDir::isAbsolutePath(strDir)) {
        result.strError = QString("the folder \"%1\" is not an absolute path").arg(strDir);
        return result;
    }
    const QString strPath = QDir(strDir).filePath(kPrintModuleFile);
    void* pHandle = dlopen(QFile::encodeName(strPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!pHandle) {
        result.strError = QString::fromLocal8Bit(dlerror());
        return result;
    }
    auto entry = reinterpret_cast<PrintServiceEntry>(dlsym(pHandle, kPrintServiceEntry));
    if (!entry) {
        result.strError = QString::fromLocal8Bit(dlerror());
    } else if (CPrintService* pService = entry(kPrintServiceVersion)) {
        result.pService.reset(pService); // its code stays loaded: the handle is never closed
        return result;
    } else {
        result.strError = strPath + ": the module was built for another version of the program";
    }
    dlclose(pHandle);
    return result;
}
} // namespace

PrintServiceLoad LoadPrintService(const QStringList& dirs) {
    PrintServiceLoad result;
    for (const QString& strDir : dirs) {
        PrintServiceLoad attempt = LoadFrom(strDir);
        if (attempt.pService) return attempt;
        if (result.strError.isEmpty()) result.strError = attempt.strError;
    }
    if (dirs.isEmpty()) result.strError = "no folder to load the print module from";
    return result;
}
