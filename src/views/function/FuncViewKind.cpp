/*
 * Describes the function view to the rest of the program: its id and caption, the command that
 * opens it, how it is created, and its menus and keys. Entries are fetched by command id, so texts
 * and rules are kept in the table and only order and grouping are decided here. A new command thus
 * needs a place in one of the lists below to appear in the menu, while its keys come along through
 * Keys().
 */
#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"
#include "views/function/FuncView.h"

// The function view's kind: its menu bar and keys, both from the view's command table
// (FuncViewInput.cpp).

CViewKind FuncViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kFunc;
    kind.strCaption = "Function";
    kind.nOpenCommand = Cmd::kNewFunc;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CFuncView(doc); };
    const CViewCommands& c = CFuncView::Commands();
    CMenuItem edit = MenuParts::EditPopup(
        {c.Item(Cmd::kEditCopy),      c.Item(FuncCmd::kCopyFrom),  c.Item(Cmd::kEditPaste),
         c.Item(Cmd::kEditPasteText), c.Item(FuncCmd::kSelectAll), CMenuItem::Separator(),
         c.Item(Cmd::kData),          c.Item(FuncCmd::kIncY),      c.Item(FuncCmd::kDecY),
         c.Item(FuncCmd::kAltIncY),   c.Item(FuncCmd::kAltDecY),   c.Item(FuncCmd::kIncX),
         c.Item(FuncCmd::kDecX),      c.Item(FuncCmd::kAltIncX),   c.Item(FuncCmd::kAltDecX),
         c.Item(FuncCmd::kScale),     CMenuItem::Separator(),      c.Item(FuncCmd::kInterpolate),
         c.Item(FuncCmd::kSmooth),    c.Item(Cmd::kSetValue),      c.Item(Cmd::kAddValue),
         c.Item(Cmd::kMultiplyValue), CMenuItem::Separator(),      c.Item(Cmd::kDefinition),
         c.Item(FuncCmd::kAutoScale), c.Item(FuncCmd::kNormalize), c.Item(FuncCmd::kHex)});
    CMenuItem view = MenuParts::ViewPopup();
    // The view's own entries go in front of the common ones, and the last separator divides the
    // two groups.
    view.children.insert(view.children.begin(),
                         {c.Item(FuncCmd::kNumbers), c.Item(FuncCmd::kGraph),
                          c.Item(Cmd::kFitToData), CMenuItem::Separator(),
                          c.Item(FuncCmd::kShowReferenceValues), c.Item(FuncCmd::kShowDifference),
                          c.Item(FuncCmd::kShowDifferencePercent), CMenuItem::Separator()});
    kind.menu = {MenuParts::ProjectFilePopup(), edit, view, MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    kind.keys = c.Keys();
    return kind;
}
