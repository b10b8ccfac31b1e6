/*
 * Assembles the overview's menu bar and its kind record. Entries the view carries out itself come
 * from its command table, so their menu text and keys share one source with their handlers; the
 * others are plain texts paired with a command number. The kind record combines that menu and
 * those keys with the open command and a factory for the view.
 */
#include "views/common/CommandIds.h"
#include "views/overview/OverviewView.h"

// The overview's kind: its menu bar (mostly the project's and the application's commands)
// and its keys, the view's own entries from its command table (OverviewView.cpp).

namespace {

// The part after a tab is just the shortcut's label; nothing here binds a key.
CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromUtf8(pszText), nId, {}};
}

} // namespace

CMenuTable OverviewMenu() {
    const CViewCommands& c = COverviewView::Commands();
    CMenuItem edit = MenuParts::EditPopup(
        {Item("Cu&t\tCtrl+X", Cmd::kEditCut), Item("&Copy\tCtrl+C", Cmd::kEditCopy),
         Item("&Paste\tCtrl+V", Cmd::kEditPaste), c.Item(Cmd::kDelete), CMenuItem::Separator(),
         MenuParts::FindItemsItem(), c.Item(Cmd::kGoToAddress), CMenuItem::Separator(),
         Item("Sort by &Name", Cmd::kSortByName), Item("&Sort by Address", Cmd::kSortByAddress),
         Item("Delete D&uplicates", Cmd::kDeleteDuplicates),
         Item("Nor&malize All", Cmd::kNormalizeAll), Item("&AutoScale All", Cmd::kAutoScaleAll),
         CMenuItem::Separator(), Item("&Correct Checksums", Cmd::kCorrectChecksums)});
    CMenuItem view = MenuParts::ViewPopup();
    view.children.push_back(CMenuItem::Separator());
    view.children.push_back(Item("&Differences\tCtrl+D", Cmd::kNewDifferences));
    view.children.push_back(Item("Ne&xt Difference\tF3", Cmd::kNextDifference));
    view.children.push_back(Item("Pre&vious Difference\tShift+F3", Cmd::kPrevDifference));
    return {MenuParts::ProjectFilePopup(),
            edit,
            view,
            MenuParts::EmulatorPopup(),
            MenuParts::LevelPopup(),
            MenuParts::WindowPopup(),
            MenuParts::HelpPopup()};
}

CViewKind OverviewViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kOverview;
    kind.nOpenCommand = Cmd::kNewOverview;
    // Each call creates a view and hands out the raw pointer without keeping it, so ownership
    // passes to the caller.
    kind.factory = [](COrvelDoc& doc) { return new COverviewView(doc); };
    kind.menu = OverviewMenu();
    kind.keys = COverviewView::Commands().Keys();
    return kind;
}
