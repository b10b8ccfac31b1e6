#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

// A menu as data: the shell builds a QMenuBar from it whenever a window of the kind
// becomes active. An entry with children is a pop-up; an entry with no text is a
// separator; the entry Cmd::kFileMruFirst stands for the recent-project list.
struct CMenuItem {
    QString strText; // "&New Project\tCtrl+N": the part after the tab is only shown
    int nId = 0;
    std::vector<CMenuItem> children;

    static CMenuItem Separator() { return {}; }
    static CMenuItem Popup(const QString& strText, std::vector<CMenuItem> items) {
        return {strText, 0, std::move(items)};
    }
    bool IsSeparator() const { return strText.isEmpty() && children.empty(); }
    bool IsPopup() const { return !children.empty(); }
};
using CMenuTable = std::vector<CMenuItem>;

// One key of a key table: the key sequence and the command it gives.
struct CKeyBinding {
    QKeySequence key;
    int nId;
};
using CKeyTable = std::vector<CKeyBinding>;

// The shared pieces of the menus, for view kinds that repeat them.
namespace MenuParts {
// "&File" of a project window (the overview's menu bar), whole. Every view kind that shows one of
// the two File pop-ups gets "Save Picture..." with it.
CMenuItem ProjectFilePopup();
// "&File" of a project window without the definition, memory and export entries:
// project commands, printing, "Save Picture...", the recent list and Exit.
CMenuItem ShortFilePopup();
CMenuItem ViewPopup();     // "&Toolbar", "&Status Bar", separator, "&Options..."
CMenuItem WindowPopup();   // "&New Window", the window commands, "&Cascade", "&Tile", ...
CMenuItem HelpPopup();     // "&User's Guide", "&Keyboard Shortcuts", "&About Tarvelo..."
CMenuItem LevelPopup();    // "&Basic" .. "&Genius"
CMenuItem EmulatorPopup(); // "&Kestrom"
// "&Undo\tCtrl+Z", "&Redo\tCtrl+Y", separator: the start of every Edit pop-up. The shell
// names the step in the entry when the menu opens ("&Undo Scale\tCtrl+Z").
std::vector<CMenuItem> UndoRedoItems();
// An "&Edit" pop-up: UndoRedoItems() followed by the kind's own entries. Every view kind
// with an Edit menu builds it with this.
CMenuItem EditPopup(std::vector<CMenuItem> items);

CMenuTable MainMenu(); // the main window's menu bar while no project is open
CKeyTable MainKeys();  // the program's keys, in every window (Undo and Redo included)
// Edit › "&Find...\tCtrl+F", in the overview and the list views: the project's Find window.
// Its key is one of MainKeys (the hex view's own Ctrl+F finds bytes instead).
CMenuItem FindItemsItem();
} // namespace MenuParts
