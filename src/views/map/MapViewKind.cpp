/*
 * Describes the map window as a kind: its id, caption, opening command, factory, menu bar and
 * keys. MapViewKind() puts it together from two sources. The Edit, View and Browse popups are
 * built by the local helpers, which look up each entry in the table that CMapView::Commands()
 * returns; the File, Window and Help popups come from MenuParts. The helpers fix only which
 * commands appear and in what order.
 */
#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"
#include "views/map/MapView.h"

// The map window's kind: its menu bar and keys, both from the view's command table
// (MapViewCommands.cpp).

namespace {

// Entries with Cmd ids and with MapCmd ids are both looked up in the same table c. The order here
// is the order passed on to MenuParts::EditPopup(), which makes the popup.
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

// Starts from the View popup that MenuParts supplies and adds the map's own entries behind it, so
// the entries it brings keep their place at the top.
CMenuItem MapViewPopup(const CViewCommands& c) {
    CMenuItem view = MenuParts::ViewPopup();
    // The leading separator parts the map's entries from those already in the popup.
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

// Unlike Edit and View, this popup has no part from MenuParts, so it is built whole, title
// included.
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
    // The lambda captures nothing and hands out a new view as a raw pointer on each call; it keeps
    // no hold on that view, so whoever calls it has to see to its lifetime.
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CMapView(doc); };
    // Held by reference: the menus and the keys below are read from one table and so can't drift
    // apart.
    const CViewCommands& c = CMapView::Commands();
    // The popups are listed in the order of the menu bar.
    kind.menu = {
        MenuParts::ProjectFilePopup(), EditPopup(c),          MapViewPopup(c), BrowsePopup(c),
        MenuParts::WindowPopup(),      MenuParts::HelpPopup()};
    kind.keys = c.Keys();
    return kind;
}
