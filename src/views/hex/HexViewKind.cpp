#include "views/hex/HexView.h"

#include "views/common/CommandIds.h"

// The hex view's kind: menu 130 and key table 130.

namespace {

CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromLatin1(pszText), nId, {}};
}

CMenuItem HexEditPopup() {
    return MenuParts::EditPopup(
        {Item("Cu&t\tCtrl+X", Cmd::kEditCut), Item("&Copy\tCtrl+C", Cmd::kEditCopy),
         Item("&Paste\tCtrl+V", Cmd::kEditPaste), CMenuItem::Separator(),
         Item("&Data...\tEnter", Cmd::kData), Item("Inc Data\t+", HexCmd::kIncData),
         Item("Dec Data\t-", HexCmd::kDecData), Item("Alt Inc Data\tCtrl +", HexCmd::kAltIncData),
         Item("Alt Dec Data\tCtrl -", HexCmd::kAltDecData), CMenuItem::Separator(),
         Item("Find...\tCtrl+F", HexCmd::kFind)});
}

CMenuItem HexViewPopup() {
    CMenuItem view = CMenuItem::Popup(
        "&View",
        {Item("&Byte\tF6", HexCmd::kByte), Item("Motorola &Word\tF7", HexCmd::kMotorolaWord),
         Item("&Intel Word\tF8", HexCmd::kIntelWord), CMenuItem::Separator(),
         Item("&Hex\tF9", HexCmd::kHex), Item("&Decimal\tF10", HexCmd::kDecimal),
         CMenuItem::Separator(), Item("&Ascii\tF11", HexCmd::kAscii),
         Item("&Graph\tF12", HexCmd::kGraph), CMenuItem::Separator(),
         Item("&Color by Memory\tCtrl+F6", HexCmd::kColorByMemory),
         Item("Color by &Value\tCtrl+F7", HexCmd::kColorByValue),
         Item("Color by De&lta\tCtrl+F8", HexCmd::kColorByDelta),
         Item("Color by &Usage\tCtrl+F9", HexCmd::kColorByUsage), CMenuItem::Separator(),
         Item("Autosi&ze", HexCmd::kAutoSize), Item("Inc Cols\t]", HexCmd::kIncCols),
         Item("Dec Cols\t[", HexCmd::kDecCols), CMenuItem::Separator()});
    for (CMenuItem& item : MenuParts::ViewPopup().children)
        view.children.push_back(std::move(item));
    return view;
}

CMenuItem HexResourcePopup() {
    return CMenuItem::Popup(
        "&Resource",
        {Item("Param (BYTE)", HexCmd::kParamByte), Item("Param (WORD)", HexCmd::kParamWord),
         CMenuItem::Separator(), Item("Map (BYTE)", HexCmd::kMapByte),
         Item("Map (WORD)", HexCmd::kMapWord), CMenuItem::Separator(),
         Item("Func (BYTE)", HexCmd::kFuncByte), Item("Func (WORD)", HexCmd::kFuncWord)});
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
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | key); };
    kind.keys = {
        {QKeySequence(Qt::Key_F6), HexCmd::kByte},
        {QKeySequence(Qt::Key_F7), HexCmd::kMotorolaWord},
        {QKeySequence(Qt::Key_F8), HexCmd::kIntelWord},
        {QKeySequence(Qt::Key_F9), HexCmd::kHex},
        {QKeySequence(Qt::Key_F10), HexCmd::kDecimal},
        {QKeySequence(Qt::Key_F11), HexCmd::kAscii},
        {QKeySequence(Qt::Key_F12), HexCmd::kGraph},
        {ctrl(Qt::Key_F6), HexCmd::kColorByMemory},
        {ctrl(Qt::Key_F7), HexCmd::kColorByValue},
        {ctrl(Qt::Key_F8), HexCmd::kColorByDelta},
        {ctrl(Qt::Key_F9), HexCmd::kColorByUsage},
        {QKeySequence(Qt::Key_BracketRight), HexCmd::kIncCols},
        {QKeySequence(Qt::Key_BracketLeft), HexCmd::kDecCols},
        {QKeySequence(Qt::Key_Plus), HexCmd::kIncData},
        {QKeySequence(Qt::Key_Equal), HexCmd::kIncData},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), HexCmd::kIncData},
        {QKeySequence(Qt::Key_Minus), HexCmd::kDecData},
        {QKeySequence(Qt::Key_Underscore), HexCmd::kDecData},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), HexCmd::kDecData},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus),
         HexCmd::kAltIncData},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus),
         HexCmd::kAltDecData},
        // The same on the main keys, for keyboards without a numeric pad.
        {ctrl(Qt::Key_Plus), HexCmd::kAltIncData},
        {ctrl(Qt::Key_Equal), HexCmd::kAltIncData},
        {ctrl(Qt::Key_Minus), HexCmd::kAltDecData},
        {QKeySequence(Qt::Key_PageUp), HexCmd::kPageUp},
        {QKeySequence(Qt::Key_PageDown), HexCmd::kPageDown},
        {ctrl(Qt::Key_F), HexCmd::kFind},
    };
    return kind;
}
