/*
 * Assembles the record that describes the hex view: caption, opening command, factory, menu bar
 * and keys. HexViewKind puts the menu bar together from pop-ups shared through MenuParts and three
 * built here. Entries the view carries out itself are taken from CHexView::Commands(), the same
 * table that supplies the keys, so menu and keyboard can't drift apart. The remaining entries get
 * their text and id directly through Item.
 */
#include "views/hex/HexView.h"

#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"

// The hex view's kind: its menu bar and keys, both from the view's command table
// (HexView.cpp).

namespace {

// Entries of the pop-ups the view leaves to the project and the application: shown, and
// disabled unless one of them carries the command out.
CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromLatin1(pszText), nId, {}};
}

CMenuItem HexEditPopup() {
    const CViewCommands& c = CHexView::Commands();
    // The hex entries are handed to the shared builder, which returns the finished pop-up. Their
    // order here is the order given to it.
    return MenuParts::EditPopup(
        {Item("Cu&t\tCtrl+X", Cmd::kEditCut), Item("&Copy\tCtrl+C", Cmd::kEditCopy),
         Item("&Paste\tCtrl+V", Cmd::kEditPaste), CMenuItem::Separator(),
         Item("&Data...\tEnter", Cmd::kData), c.Item(HexCmd::kIncData), c.Item(HexCmd::kDecData),
         c.Item(HexCmd::kAltIncData), c.Item(HexCmd::kAltDecData), CMenuItem::Separator(),
         c.Item(HexCmd::kFind), c.Item(HexCmd::kGoToAddress)});
}

CMenuItem HexViewPopup() {
    const CViewCommands& c = CHexView::Commands();
    CMenuItem view = CMenuItem::Popup(
        "&View", {c.Item(HexCmd::kByte), c.Item(HexCmd::kMotorolaWord), c.Item(HexCmd::kIntelWord),
                  CMenuItem::Separator(), c.Item(HexCmd::kHex), c.Item(HexCmd::kDecimal),
                  CMenuItem::Separator(), c.Item(HexCmd::kAscii), c.Item(HexCmd::kGraph),
                  CMenuItem::Separator(), c.Item(HexCmd::kColorByMemory),
                  c.Item(HexCmd::kColorByValue), c.Item(HexCmd::kColorByDelta),
                  c.Item(HexCmd::kColorByUsage), CMenuItem::Separator(), c.Item(HexCmd::kAutoSize),
                  c.Item(HexCmd::kIncCols), c.Item(HexCmd::kDecCols), CMenuItem::Separator()});
    // The shared entries are moved in behind the separator that closes the hex view's own list,
    // which is why that list ends with one.
    for (CMenuItem& item : MenuParts::ViewPopup().children)
        view.children.push_back(std::move(item));
    return view;
}

CMenuItem HexResourcePopup() {
    const CViewCommands& c = CHexView::Commands();
    // The ids taken from the table here are the ones CreateItem has a case for.
    return CMenuItem::Popup("&Resource",
                            {c.Item(HexCmd::kParamByte), c.Item(HexCmd::kParamWord),
                             CMenuItem::Separator(), c.Item(HexCmd::kMapByte),
                             Item("Map (WORD)", HexCmd::kMapWord), CMenuItem::Separator(),
                             c.Item(HexCmd::kFuncByte), c.Item(HexCmd::kFuncWord)});
}

} // namespace

CViewKind HexViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kHex;
    kind.strCaption = "Hex";
    kind.nOpenCommand = Cmd::kNewHex;
    // Captures nothing, so the kind can be copied and kept after this function returns. No pointer
    // to the new view is held here.
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CHexView(doc); };
    kind.menu = {
        MenuParts::ProjectFilePopup(), HexEditPopup(),        HexViewPopup(), HexResourcePopup(),
        MenuParts::WindowPopup(),      MenuParts::HelpPopup()};
    kind.keys = CHexView::Commands().Keys();
    return kind;
}
