/*
 * Opens project files while sorting the other names into groups, then opens each non-empty group
 * in a new project, so projects come before loose files whatever the order given.
 */
#include "shell/StartupFiles.h"

#include "document/OrvelDoc.h"
#include "shell/AppHost.h"
#include "shell/DocCommands.h"
#include "shell/Project.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

struct CLooseFiles {
    QStringList images;
    QString definition;
};

bool HasSuffix(const QString& strPath, const char* pszSuffix) {
    return QFileInfo(strPath).suffix().compare(pszSuffix, Qt::CaseInsensitive) == 0;
}

bool IsDefinition(const QString& strPath) {
    return HasSuffix(strPath, "rdt") || HasSuffix(strPath, "xdf");
}

void OpenLooseFiles(CWindowHost& app, const CLooseFiles& files) {
    CProject* pProject = app.NewProject();
    if (!pProject) return;
    CDocCommands& commands = pProject->Commands();
    for (const QString& strImage : files.images)
        commands.LoadMemoryFrom(strImage);
    if (files.definition.isEmpty()) return;
    // The document is asked, not files.images, since a named image may have failed to load.
    if (pProject->Doc().m_nCount < 1) {
        app.ShowStatusMessage(
            QString("Load the memory image for %1")
                .arg(QDir::toNativeSeparators(QFileInfo(files.definition).fileName())));
        if (!commands.LoadMemory()) return;
    }
    if (HasSuffix(files.definition, "xdf"))
        commands.ImportXdfFrom(files.definition);
    else
        commands.LoadResDefFrom(files.definition);
}

} // namespace

bool OpenStartupFiles(CWindowHost& app, const QStringList& files) {
    // Starts with one empty group, so front() is valid. For a.rdt, b.bin, c.xdf the groups become
    // b.bin with a.rdt, and c.xdf alone.
    std::vector<CLooseFiles> loose(1);
    bool bOpened = true;
    for (const QString& strFile : files) {
        if (HasSuffix(strFile, "tvp")) {
            // OpenProject stands left of &&, so it still runs after an earlier project failed.
            bOpened = app.OpenProject(strFile) != nullptr && bOpened;
        } else if (!IsDefinition(strFile)) {
            loose.front().images << strFile;
        } else if (loose.front().definition.isEmpty()) {
            loose.front().definition = strFile;
        } else {
            loose.push_back({{}, strFile});
        }
    }
    // The first group stays empty when only projects were named; skipping it avoids a blank
    // project.
    for (const CLooseFiles& group : loose)
        if (!group.images.isEmpty() || !group.definition.isEmpty()) OpenLooseFiles(app, group);
    return bOpened;
}
