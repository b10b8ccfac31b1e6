#include "views/hex/HexView.h"

#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"

// The hex view's kind: its menu bar and keys, both from the view's commands.

const CViewCommands& HexViewCommands() {
    using K = QKeySequence;
    constexpr auto kCtrl = Qt::ControlModifier, kPad = Qt::KeypadModifier;
    constexpr bool kRadio = true;
    static const CViewCommands s_commands = {
        // Edit
        {HexCmd::kIncData,
         "Inc Data\t+",
         {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
        {HexCmd::kDecData,
         "Dec Data\t-",
         {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
        // The same on the main keys, for keyboards without a numeric pad.
        {HexCmd::kAltIncData,
         "Alt Inc Data\tCtrl +",
         {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
        {HexCmd::kAltDecData,
         "Alt Dec Data\tCtrl -",
         {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
        {HexCmd::kFind, "Find...\tCtrl+F", {K(kCtrl | Qt::Key_F)}},
        // View
        {HexCmd::kByte, "&Byte\tF6", {K(Qt::Key_F6)}, kRadio},
        {HexCmd::kMotorolaWord, "Motorola &Word\tF7", {K(Qt::Key_F7)}, kRadio},
        {HexCmd::kIntelWord, "&Intel Word\tF8", {K(Qt::Key_F8)}, kRadio},
        {HexCmd::kHex, "&Hex\tF9", {K(Qt::Key_F9)}, kRadio},
        {HexCmd::kDecimal, "&Decimal\tF10", {K(Qt::Key_F10)}, kRadio},
        {HexCmd::kAscii, "&Ascii\tF11", {K(Qt::Key_F11)}},
        {HexCmd::kGraph, "&Graph\tF12", {K(Qt::Key_F12)}},
        {HexCmd::kColorByMemory, "&Color by Memory\tCtrl+F6", {K(kCtrl | Qt::Key_F6)}, kRadio},
        {HexCmd::kColorByValue, "Color by &Value\tCtrl+F7", {K(kCtrl | Qt::Key_F7)}, kRadio},
        {HexCmd::kColorByDelta, "Color by De&lta\tCtrl+F8", {K(kCtrl | Qt::Key_F8)}, kRadio},
        {HexCmd::kColorByUsage, "Color by &Usage\tCtrl+F9", {K(kCtrl | Qt::Key_F9)}, kRadio},
        {HexCmd::kAutoSize, "Autosi&ze", {}},
        {HexCmd::kIncCols, "Inc Cols\t]", {K(Qt::Key_BracketRight)}},
        {HexCmd::kDecCols, "Dec Cols\t[", {K(Qt::Key_BracketLeft)}},
        // Resource
        {HexCmd::kParamByte, "Param (BYTE)", {}},
        {HexCmd::kParamWord, "Param (WORD)", {}},
        {HexCmd::kMapByte, "Map (BYTE)", {}},
        {HexCmd::kFuncByte, "Func (BYTE)", {}},
        {HexCmd::kFuncWord, "Func (WORD)", {}},
        // Keys only
        {HexCmd::kPageUp, nullptr, {K(Qt::Key_PageUp)}},
        {HexCmd::kPageDown, nullptr, {K(Qt::Key_PageDown)}},
    };
    return s_commands;
}

namespace {

// Entries of the pop-ups the view leaves to the project and the application: shown, and
// disabled unless one of them carries the command out.
CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromLatin1(pszText), nId, {}};
}

CMenuItem HexEditPopup() {
    const CViewCommands& c = HexViewCommands();
    return MenuParts::EditPopup(
        {Item("Cu&t\tCtrl+X", Cmd::kEditCut), Item("&Copy\tCtrl+C", Cmd::kEditCopy),
         Item("&Paste\tCtrl+V", Cmd::kEditPaste), CMenuItem::Separator(),
         Item("&Data...\tEnter", Cmd::kData), c.Item(HexCmd::kIncData), c.Item(HexCmd::kDecData),
         c.Item(HexCmd::kAltIncData), c.Item(HexCmd::kAltDecData), CMenuItem::Separator(),
         c.Item(HexCmd::kFind)});
}

CMenuItem HexViewPopup() {
    const CViewCommands& c = HexViewCommands();
    CMenuItem view = CMenuItem::Popup(
        "&View", {c.Item(HexCmd::kByte), c.Item(HexCmd::kMotorolaWord), c.Item(HexCmd::kIntelWord),
                  CMenuItem::Separator(), c.Item(HexCmd::kHex), c.Item(HexCmd::kDecimal),
                  CMenuItem::Separator(), c.Item(HexCmd::kAscii), c.Item(HexCmd::kGraph),
                  CMenuItem::Separator(), c.Item(HexCmd::kColorByMemory),
                  c.Item(HexCmd::kColorByValue), c.Item(HexCmd::kColorByDelta),
                  c.Item(HexCmd::kColorByUsage), CMenuItem::Separator(), c.Item(HexCmd::kAutoSize),
                  c.Item(HexCmd::kIncCols), c.Item(HexCmd::kDecCols), CMenuItem::Separator()});
    for (CMenuItem& item : MenuParts::ViewPopup().children)
        view.children.push_back(std::move(item));
    return view;
}

CMenuItem HexResourcePopup() {
    const CViewCommands& c = HexViewCommands();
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
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CHexView(doc); };
    kind.menu = {
        MenuParts::ProjectFilePopup(), HexEditPopup(),        HexViewPopup(), HexResourcePopup(),
        MenuParts::WindowPopup(),      MenuParts::HelpPopup()};
    kind.keys = HexViewCommands().Keys();
    return kind;
}
