#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"
#include "views/function/FuncView.h"

// The function view's kind: its menu bar and keys, both from the view's commands.

const CViewCommands& FuncViewCommands() {
    using K = QKeySequence;
    constexpr auto kCtrl = Qt::ControlModifier, kPad = Qt::KeypadModifier, kAlt = Qt::AltModifier,
                   kShift = Qt::ShiftModifier;
    constexpr bool kRadio = true;
    static const CViewCommands s_commands = {
        // Edit
        {Cmd::kEditCopy, "&Copy\tCtrl+C", {K(kCtrl | Qt::Key_C), K(kCtrl | Qt::Key_Insert)}},
        {FuncCmd::kCopyFrom, "Copy From...\tAlt+C", {K(kAlt | Qt::Key_C)}},
        {Cmd::kEditPaste, "&Paste\tCtrl+V", {K(kCtrl | Qt::Key_V), K(kShift | Qt::Key_Insert)}},
        {Cmd::kEditPasteText, "Paste &Text\tCtrl+Shift+V", {K(kCtrl | kShift | Qt::Key_V)}},
        {FuncCmd::kSelectAll, "Select A&ll\tCtrl+A", {K(kCtrl | Qt::Key_A)}},
        {Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {FuncCmd::kIncY,
         "Inc Y Data\t+",
         {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
        {FuncCmd::kDecY,
         "Dec Y Data\t-",
         {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
        // The Alt steps also on the main keys, for keyboards without a numeric pad.
        {FuncCmd::kAltIncY,
         "Alt Inc Y Data\tCtrl +",
         {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
        {FuncCmd::kAltDecY,
         "Alt Dec Y Data\tCtrl -",
         {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
        {FuncCmd::kIncX, "Inc X Data\t*", {K(Qt::Key_Asterisk), K(kPad | Qt::Key_Asterisk)}},
        {FuncCmd::kDecX, "Dec X Data\t/", {K(Qt::Key_Slash), K(kPad | Qt::Key_Slash)}},
        {FuncCmd::kAltIncX,
         "Alt Inc X Data\tCtrl *",
         {K(kCtrl | kPad | Qt::Key_Asterisk), K(kCtrl | Qt::Key_Asterisk)}},
        {FuncCmd::kAltDecX,
         "Alt Dec X Data\tCtrl /",
         {K(kCtrl | kPad | Qt::Key_Slash), K(kCtrl | Qt::Key_Slash)}},
        {FuncCmd::kScale,
         "&Scale...\tCtrl+Enter",
         {K(kCtrl | Qt::Key_Return), K(kCtrl | Qt::Key_Enter)}},
        {FuncCmd::kInterpolate, "&Interpolate\tCtrl+I", {K(kCtrl | Qt::Key_I)}},
        {FuncCmd::kSmooth, "S&mooth...\tCtrl+M", {K(kCtrl | Qt::Key_M)}},
        {Cmd::kSetValue, "Set &Value...\tCtrl+E", {K(kCtrl | Qt::Key_E)}},
        {Cmd::kAddValue, "A&dd...\tCtrl+K", {K(kCtrl | Qt::Key_K)}},
        {Cmd::kMultiplyValue, "Multiply by &%...\tCtrl+U", {K(kCtrl | Qt::Key_U)}},
        {Cmd::kDefinition,
         "De&finition...\tAlt+Enter",
         {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
        {FuncCmd::kAutoScale, "&AutoScale", {}},
        {FuncCmd::kNormalize, "&Normalize", {}},
        {FuncCmd::kHex, "&Hex...", {}},
        // View
        {FuncCmd::kNumbers, "&Numbers\tF6", {K(Qt::Key_F6)}, kRadio},
        {FuncCmd::kGraph, "&Graph\tF7", {K(Qt::Key_F7)}, kRadio},
        {Cmd::kFitToData, "Fit to Da&ta\tF", {K(Qt::Key_F)}},
        {FuncCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
        {FuncCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
        {FuncCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
    };
    return s_commands;
}

CViewKind FuncViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kFunc;
    kind.strCaption = "Function";
    kind.nOpenCommand = Cmd::kNewFunc;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CFuncView(doc); };
    const CViewCommands& c = FuncViewCommands();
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
