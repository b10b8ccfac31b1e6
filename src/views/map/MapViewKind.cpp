#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"
#include "views/map/MapView.h"

// The map window's kind: its menu bar and keys, both from the view's commands.

const CViewCommands& MapViewCommands() {
    using K = QKeySequence;
    constexpr auto kCtrl = Qt::ControlModifier, kPad = Qt::KeypadModifier, kAlt = Qt::AltModifier,
                   kShift = Qt::ShiftModifier;
    constexpr bool kRadio = true;
    static const CViewCommands s_commands = {
        // Edit
        {Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {MapCmd::kIncData,
         "Inc Data\t+",
         {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
        {MapCmd::kDecData,
         "Dec Data\t-",
         {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
        // The same on the main keys, for keyboards without a numeric pad.
        {MapCmd::kAltIncData,
         "Alt Inc Data\tCtrl +",
         {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
        {MapCmd::kAltDecData,
         "Alt Dec Data\tCtrl -",
         {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
        {MapCmd::kScale,
         "&Scale...\tCtrl+Enter",
         {K(kCtrl | Qt::Key_Return), K(kCtrl | Qt::Key_Enter)}},
        {MapCmd::kBlend, "&Blend...", {}},
        {MapCmd::kInterpolateRows, "Interpolate &Rows\tCtrl+R", {K(kCtrl | Qt::Key_R)}},
        {MapCmd::kInterpolateCols, "Interpolate C&olumns\tCtrl+L", {K(kCtrl | Qt::Key_L)}},
        {MapCmd::kInterpolateCorners, "&Interpolate Corners\tCtrl+I", {K(kCtrl | Qt::Key_I)}},
        {MapCmd::kSmooth, "S&mooth...\tCtrl+M", {K(kCtrl | Qt::Key_M)}},
        {Cmd::kSetValue, "Set &Value...\tCtrl+E", {K(kCtrl | Qt::Key_E)}},
        {Cmd::kAddValue, "A&dd...\tCtrl+K", {K(kCtrl | Qt::Key_K)}},
        {Cmd::kMultiplyValue, "Multiply by &%...\tCtrl+U", {K(kCtrl | Qt::Key_U)}},
        {Cmd::kEditCopy, "&Copy\tCtrl+C", {K(kCtrl | Qt::Key_C), K(kCtrl | Qt::Key_Insert)}},
        {MapCmd::kCopyFrom, "Copy From...\tAlt+C", {K(kAlt | Qt::Key_C)}},
        {Cmd::kEditPaste, "&Paste\tCtrl+V", {K(kCtrl | Qt::Key_V), K(kShift | Qt::Key_Insert)}},
        {MapCmd::kPasteText, "Paste &Text\tCtrl+Shift+V", {K(kCtrl | kShift | Qt::Key_V)}},
        {MapCmd::kSelectAll, "Select A&ll\tCtrl+A", {K(kCtrl | Qt::Key_A)}},
        {Cmd::kDefinition,
         "De&finition...\tAlt+Enter",
         {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
        {MapCmd::kAutoScale, "&AutoScale", {}},
        // View
        {MapCmd::kNumbers, "&Numbers\tF6", {K(Qt::Key_F6)}, kRadio},
        {MapCmd::kGraphRows, "Graph Ro&ws\tF7", {K(Qt::Key_F7)}, kRadio},
        {MapCmd::kGraphCols, "Graph Co&lumns\tF8", {K(Qt::Key_F8)}, kRadio},
        {MapCmd::kGraphMesh, "Graph &Mesh\tF9", {K(Qt::Key_F9)}, kRadio},
        {MapCmd::kGraphSolid, "Graph Soli&d\tF10", {K(Qt::Key_F10)}, kRadio},
        {MapCmd::kColLink, "Column Lin&k...\tF11", {K(Qt::Key_F11)}},
        {MapCmd::kRowLink, "Row L&ink...\tF12", {K(Qt::Key_F12)}},
        {MapCmd::kHex, "&Hex...", {}},
        {Cmd::kFitToData, "Fit to Da&ta\tF", {K(Qt::Key_F)}},
        {MapCmd::kColorByMemory, "&Color by Memory", {}},
        {MapCmd::kColorByValue, "Color by &Value", {}},
        {MapCmd::kColorByDifference, "Color by Di&fference", {}},
        {MapCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
        {MapCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
        {MapCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
        {MapCmd::kPerspective, "&Perspective\tP", {K(Qt::Key_P)}},
        // Browse
        {MapCmd::kBrowseEnable, "&Enable", {}},
        {MapCmd::kFlipCols, "Flip Cols\tC", {K(Qt::Key_C)}},
        {MapCmd::kFlipRows, "Flip Rows\tR", {K(Qt::Key_R)}},
        {MapCmd::kExchange, "Exch Col/Row\tE", {K(Qt::Key_E)}},
        {MapCmd::kDecCols, "Dec Cols\t[", {K(Qt::Key_BracketLeft)}},
        {MapCmd::kIncCols, "Inc Cols\t]", {K(Qt::Key_BracketRight)}},
        {MapCmd::kDecRows, "Dec Rows\t{", {K(Qt::Key_BraceLeft)}},
        {MapCmd::kIncRows, "Inc Rows\t}", {K(Qt::Key_BraceRight)}},
        {MapCmd::kDecStart, "Dec Start\tInsert", {K(Qt::Key_Insert)}},
        {MapCmd::kIncStart, "Inc Start\tDelete", {K(Qt::Key_Delete)}},
        {MapCmd::kPrevRow, "Prev Row\tHome", {K(Qt::Key_Home)}},
        {MapCmd::kNextRow, "Next Row\tEnd", {K(Qt::Key_End)}},
        {MapCmd::kPrevMap, "Prev Map\tPgUp", {K(Qt::Key_PageUp)}},
        {MapCmd::kNextMap, "Next Map\tPgDn", {K(Qt::Key_PageDown)}},
    };
    return s_commands;
}

namespace {

CMenuItem EditPopup(const CViewCommands& c) {
    return MenuParts::EditPopup({c.Item(Cmd::kData),
                                 c.Item(MapCmd::kIncData),
                                 c.Item(MapCmd::kDecData),
                                 c.Item(MapCmd::kAltIncData),
                                 c.Item(MapCmd::kAltDecData),
                                 CMenuItem::Separator(),
                                 c.Item(MapCmd::kScale),
                                 c.Item(MapCmd::kBlend),
                                 CMenuItem::Separator(),
                                 c.Item(MapCmd::kInterpolateRows),
                                 c.Item(MapCmd::kInterpolateCols),
                                 c.Item(MapCmd::kInterpolateCorners),
                                 c.Item(MapCmd::kSmooth),
                                 c.Item(Cmd::kSetValue),
                                 c.Item(Cmd::kAddValue),
                                 c.Item(Cmd::kMultiplyValue),
                                 CMenuItem::Separator(),
                                 c.Item(Cmd::kEditCopy),
                                 c.Item(MapCmd::kCopyFrom),
                                 c.Item(Cmd::kEditPaste),
                                 c.Item(MapCmd::kPasteText),
                                 c.Item(MapCmd::kSelectAll),
                                 CMenuItem::Separator(),
                                 c.Item(Cmd::kDefinition),
                                 c.Item(MapCmd::kAutoScale)});
}

CMenuItem MapViewPopup(const CViewCommands& c) {
    CMenuItem view = MenuParts::ViewPopup();
    std::vector<CMenuItem> items = {CMenuItem::Separator(),
                                    c.Item(MapCmd::kNumbers),
                                    c.Item(MapCmd::kGraphRows),
                                    c.Item(MapCmd::kGraphCols),
                                    c.Item(MapCmd::kGraphMesh),
                                    c.Item(MapCmd::kGraphSolid),
                                    c.Item(Cmd::kFitToData),
                                    CMenuItem::Separator(),
                                    c.Item(MapCmd::kColLink),
                                    c.Item(MapCmd::kRowLink),
                                    c.Item(MapCmd::kHex),
                                    CMenuItem::Separator(),
                                    c.Item(MapCmd::kColorByMemory),
                                    c.Item(MapCmd::kColorByValue),
                                    c.Item(MapCmd::kColorByDifference),
                                    c.Item(MapCmd::kPerspective),
                                    CMenuItem::Separator(),
                                    c.Item(MapCmd::kShowReferenceValues),
                                    c.Item(MapCmd::kShowDifference),
                                    c.Item(MapCmd::kShowDifferencePercent)};
    view.children.insert(view.children.end(), items.begin(), items.end());
    return view;
}

CMenuItem BrowsePopup(const CViewCommands& c) {
    return CMenuItem::Popup(
        "&Browse", {c.Item(MapCmd::kBrowseEnable), CMenuItem::Separator(),
                    c.Item(MapCmd::kFlipCols), c.Item(MapCmd::kFlipRows), c.Item(MapCmd::kExchange),
                    CMenuItem::Separator(), c.Item(MapCmd::kDecCols), c.Item(MapCmd::kIncCols),
                    c.Item(MapCmd::kDecRows), c.Item(MapCmd::kIncRows), CMenuItem::Separator(),
                    c.Item(MapCmd::kDecStart), c.Item(MapCmd::kIncStart), c.Item(MapCmd::kPrevRow),
                    c.Item(MapCmd::kNextRow), c.Item(MapCmd::kPrevMap), c.Item(MapCmd::kNextMap)});
}

} // namespace

CViewKind MapViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kMap;
    kind.strCaption = "Map";
    kind.nOpenCommand = Cmd::kNewMap;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CMapView(doc); };
    const CViewCommands& c = MapViewCommands();
    kind.menu = {
        MenuParts::ProjectFilePopup(), EditPopup(c),          MapViewPopup(c), BrowsePopup(c),
        MenuParts::WindowPopup(),      MenuParts::HelpPopup()};
    kind.keys = c.Keys();
    return kind;
}
