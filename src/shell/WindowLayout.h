#pragma once

#include <QRect>
#include <QString>
#include <QVariantMap>

#include <vector>

// The windows of a project as they were when it closed, kept in the user's settings under
// the project file's absolute path (the project file itself is left as it is), so that
// opening the project again brings them back.
namespace WindowLayout {

// One window, in stacking order (the top one last).
struct Window {
    int nKindId = 0;
    // The item it shows: its kind, its place in the kind's list and its name; kind -1 for
    // a window on no single item.
    int nItemKind = -1;
    int nItemIndex = -1;
    QString strItemName;
    QRect place; // in the workspace
    bool bMaximized = false;
    bool bMinimized = false;
    QVariantMap state; // the view's own (CViewBase::WindowState)
};

void Store(const QString& strProjectPath, const std::vector<Window>& windows);
// The kept windows; none when nothing is kept or what is kept cannot be read.
std::vector<Window> Read(const QString& strProjectPath);

} // namespace WindowLayout
