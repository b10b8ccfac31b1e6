/*
 * Assembles the record that describes the parameter list as a kind of view: the command that opens
 * it, how a view is made for a given document, and the menus and keys it brings. File, Window and
 * Help are the shared popups of MenuParts, while Edit and View get entries looked up by command
 * id.
 */
#include "views/params/ParamView.h"

#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"

// The parameter list's kind: its menu bar and keys, both from the view's command table
// (ParamView.cpp).

namespace {

CMenuItem EditPopup(const CViewCommands& c) {
    return MenuParts::EditPopup(
        {c.Item(Cmd::kData), c.Item(ParamCmd::kIncData), c.Item(ParamCmd::kDecData),
         c.Item(ParamCmd::kAltIncData), c.Item(ParamCmd::kAltDecData), c.Item(Cmd::kSetValue),
         c.Item(Cmd::kAddValue), c.Item(Cmd::kMultiplyValue), c.Item(ParamCmd::kToggleFlag),
         c.Item(Cmd::kDefinition), CMenuItem::Separator(), MenuParts::FindItemsItem()});
}

CMenuItem ViewPopup(const CViewCommands& c) {
    CMenuItem view = MenuParts::ViewPopup();
    // Appended behind what the shared View popup already holds, the separator first, so the three
    // reference face commands form a group of their own.
    for (const CMenuItem& item :
         {CMenuItem::Separator(), c.Item(ParamCmd::kShowReferenceValues),
          c.Item(ParamCmd::kShowDifference), c.Item(ParamCmd::kShowDifferencePercent)})
        view.children.push_back(item);
    return view;
}

} // namespace

CViewKind ParamViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kParam;
    kind.strCaption = "Parameters";
    kind.nOpenCommand = Cmd::kNewParam;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CParamView(doc); };
    const CViewCommands& c = CParamView::Commands();
    kind.menu = {MenuParts::ProjectFilePopup(), EditPopup(c), ViewPopup(c),
                 MenuParts::WindowPopup(), MenuParts::HelpPopup()};
    kind.keys = c.Keys();
    return kind;
}
