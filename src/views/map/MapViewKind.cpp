#include "views/common/CommandIds.h"
#include "views/map/MapView.h"

// The map window's kind: menu 131 and key table 131.

namespace {

CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromUtf8(pszText), nId, {}};
}

CMenuItem EditPopup() {
    return MenuParts::EditPopup(
        {Item("&Data...\tEnter", Cmd::kData), Item("Inc Data\t+", MapCmd::kIncData),
         Item("Dec Data\t-", MapCmd::kDecData), Item("Alt Inc Data\tCtrl +", MapCmd::kAltIncData),
         Item("Alt Dec Data\tCtrl -", MapCmd::kAltDecData), CMenuItem::Separator(),
         Item("&Scale...\tCtrl+Enter", MapCmd::kScale), Item("&Blend...", MapCmd::kBlend),
         CMenuItem::Separator(), Item("&Copy\tCtrl+C", Cmd::kEditCopy),
         Item("Copy From...\tAlt+C", MapCmd::kCopyFrom), Item("&Paste\tCtrl+V", Cmd::kEditPaste),
         Item("Paste &Text\tCtrl+Shift+V", MapCmd::kPasteText),
         Item("Select A&ll\tCtrl+A", MapCmd::kSelectAll), CMenuItem::Separator(),
         Item("De&finition...\tAlt+Enter", Cmd::kDefinition),
         Item("&AutoScale", MapCmd::kAutoScale)});
}

CMenuItem MapViewPopup() {
    CMenuItem view = MenuParts::ViewPopup();
    std::vector<CMenuItem> items = {CMenuItem::Separator(),
                                    Item("&Numbers\tF6", MapCmd::kNumbers),
                                    Item("Graph Ro&ws\tF7", MapCmd::kGraphRows),
                                    Item("Graph Co&lumns\tF8", MapCmd::kGraphCols),
                                    Item("Graph &Mesh\tF9", MapCmd::kGraphMesh),
                                    Item("Graph Soli&d\tF10", MapCmd::kGraphSolid),
                                    CMenuItem::Separator(),
                                    Item("Column Lin&k...\tF11", MapCmd::kColLink),
                                    Item("Row L&ink...\tF12", MapCmd::kRowLink),
                                    Item("&Hex...", MapCmd::kHex),
                                    CMenuItem::Separator(),
                                    Item("&Color by Memory", MapCmd::kColorByMemory),
                                    Item("Color by &Value", MapCmd::kColorByValue),
                                    Item("&Perspective\tP", MapCmd::kPerspective)};
    view.children.insert(view.children.end(), items.begin(), items.end());
    return view;
}

CMenuItem BrowsePopup() {
    return CMenuItem::Popup(
        "&Browse",
        {Item("&Enable", MapCmd::kBrowseEnable), CMenuItem::Separator(),
         Item("Flip Cols\tC", MapCmd::kFlipCols), Item("Flip Rows\tR", MapCmd::kFlipRows),
         Item("Exch Col/Row\tE", MapCmd::kExchange), CMenuItem::Separator(),
         Item("Dec Cols\t[", MapCmd::kDecCols), Item("Inc Cols\t]", MapCmd::kIncCols),
         Item("Dec Rows\t{", MapCmd::kDecRows), Item("Inc Rows\t}", MapCmd::kIncRows),
         CMenuItem::Separator(), Item("Dec Start\tInsert", MapCmd::kDecStart),
         Item("Inc Start\tDelete", MapCmd::kIncStart), Item("Prev Row\tHome", MapCmd::kPrevRow),
         Item("Next Row\tEnd", MapCmd::kNextRow), Item("Prev Map\tPgUp", MapCmd::kPrevMap),
         Item("Next Map\tPgDn", MapCmd::kNextMap)});
}

QKeySequence Key(int nKey) {
    return QKeySequence(nKey);
}

} // namespace

CKeyTable MapViewKeys() {
    const int kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier, kShift = Qt::ShiftModifier,
              kPad = Qt::KeypadModifier;
    return {
        {Key(Qt::Key_F6), MapCmd::kNumbers},
        {Key(Qt::Key_F7), MapCmd::kGraphRows},
        {Key(Qt::Key_F8), MapCmd::kGraphCols},
        {Key(Qt::Key_F9), MapCmd::kGraphMesh},
        {Key(Qt::Key_F10), MapCmd::kGraphSolid},
        {Key(Qt::Key_F11), MapCmd::kColLink},
        {Key(Qt::Key_F12), MapCmd::kRowLink},
        {Key(Qt::Key_P), MapCmd::kPerspective},
        {Key(Qt::Key_C), MapCmd::kFlipCols},
        {Key(Qt::Key_R), MapCmd::kFlipRows},
        {Key(Qt::Key_E), MapCmd::kExchange},
        {Key(Qt::Key_BracketLeft), MapCmd::kDecCols},
        {Key(Qt::Key_BracketRight), MapCmd::kIncCols},
        {Key(Qt::Key_BraceLeft), MapCmd::kDecRows},
        {Key(Qt::Key_BraceRight), MapCmd::kIncRows},
        {Key(Qt::Key_Insert), MapCmd::kDecStart},
        {Key(Qt::Key_Delete), MapCmd::kIncStart},
        {Key(Qt::Key_Home), MapCmd::kPrevRow},
        {Key(Qt::Key_End), MapCmd::kNextRow},
        {Key(Qt::Key_PageUp), MapCmd::kPrevMap},
        {Key(Qt::Key_PageDown), MapCmd::kNextMap},
        {Key(Qt::Key_Return), Cmd::kData},
        {Key(Qt::Key_Enter), Cmd::kData},
        {Key(Qt::Key_Plus), MapCmd::kIncData},
        {Key(Qt::Key_Equal), MapCmd::kIncData},
        {Key(Qt::Key_Plus | kPad), MapCmd::kIncData},
        {Key(Qt::Key_Minus), MapCmd::kDecData},
        {Key(Qt::Key_Underscore), MapCmd::kDecData},
        {Key(Qt::Key_Minus | kPad), MapCmd::kDecData},
        {Key(Qt::Key_Plus | kCtrl | kPad), MapCmd::kAltIncData},
        {Key(Qt::Key_Minus | kCtrl | kPad), MapCmd::kAltDecData},
        // The same on the main keys, for keyboards without a numeric pad.
        {Key(Qt::Key_Plus | kCtrl), MapCmd::kAltIncData},
        {Key(Qt::Key_Equal | kCtrl), MapCmd::kAltIncData},
        {Key(Qt::Key_Minus | kCtrl), MapCmd::kAltDecData},
        {Key(Qt::Key_Return | kCtrl), MapCmd::kScale},
        {Key(Qt::Key_Enter | kCtrl), MapCmd::kScale},
        {Key(Qt::Key_C | kAlt), MapCmd::kCopyFrom},
        {Key(Qt::Key_C | kCtrl), Cmd::kEditCopy},
        {Key(Qt::Key_Insert | kCtrl), Cmd::kEditCopy},
        {Key(Qt::Key_V | kCtrl), Cmd::kEditPaste},
        {Key(Qt::Key_Insert | kShift), Cmd::kEditPaste},
        {Key(Qt::Key_V | kCtrl | kShift), MapCmd::kPasteText},
        {Key(Qt::Key_A | kCtrl), MapCmd::kSelectAll},
        {Key(Qt::Key_Return | kAlt), Cmd::kDefinition},
        {Key(Qt::Key_Enter | kAlt), Cmd::kDefinition},
    };
}

CViewKind MapViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kMap;
    kind.strCaption = "Map";
    kind.nOpenCommand = Cmd::kNewMap;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CMapView(doc); };
    kind.menu = {
        MenuParts::ProjectFilePopup(), EditPopup(),           MapViewPopup(), BrowsePopup(),
        MenuParts::WindowPopup(),      MenuParts::HelpPopup()};
    kind.keys = MapViewKeys();
    return kind;
}
