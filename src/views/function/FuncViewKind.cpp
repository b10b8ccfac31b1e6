#include "views/common/CommandIds.h"
#include "views/function/FuncView.h"

// The function view's kind: menu 133 and key table 133.

CViewKind FuncViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kFunc;
    kind.strCaption = "Function";
    kind.nOpenCommand = Cmd::kNewFunc;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CFuncView(doc); };
    CMenuItem edit = MenuParts::EditPopup({{"&Copy\tCtrl+C", Cmd::kEditCopy, {}},
                                           {"Copy From...\tAlt+C", FuncCmd::kCopyFrom, {}},
                                           {"&Paste\tCtrl+V", Cmd::kEditPaste, {}},
                                           {"Paste &Text\tCtrl+Shift+V", Cmd::kEditPasteText, {}},
                                           {"Select A&ll\tCtrl+A", FuncCmd::kSelectAll, {}},
                                           CMenuItem::Separator(),
                                           {"&Data...\tEnter", Cmd::kData, {}},
                                           {"Inc Y Data\t+", FuncCmd::kIncY, {}},
                                           {"Dec Y Data\t-", FuncCmd::kDecY, {}},
                                           {"Alt Inc Y Data\tCtrl +", FuncCmd::kAltIncY, {}},
                                           {"Alt Dec Y Data\tCtrl -", FuncCmd::kAltDecY, {}},
                                           {"Inc X Data\t*", FuncCmd::kIncX, {}},
                                           {"Dec X Data\t/", FuncCmd::kDecX, {}},
                                           {"Alt Inc X Data\tCtrl *", FuncCmd::kAltIncX, {}},
                                           {"Alt Dec X Data\tCtrl /", FuncCmd::kAltDecX, {}},
                                           {"&Scale...\tCtrl+Enter", FuncCmd::kScale, {}},
                                           CMenuItem::Separator(),
                                           {"De&finition...\tAlt+Enter", Cmd::kDefinition, {}},
                                           {"&AutoScale", FuncCmd::kAutoScale, {}},
                                           {"&Normalize", FuncCmd::kNormalize, {}},
                                           {"&Hex...", FuncCmd::kHex, {}}});
    CMenuItem view = MenuParts::ViewPopup();
    view.children.insert(view.children.begin(), {{"&Numbers\tF6", FuncCmd::kNumbers, {}},
                                                 {"&Graph\tF7", FuncCmd::kGraph, {}},
                                                 CMenuItem::Separator()});
    kind.menu = {MenuParts::ProjectFilePopup(), edit, view, MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    using K = QKeySequence;
    const auto ctrl = Qt::ControlModifier;
    const auto pad = Qt::KeypadModifier;
    kind.keys = {
        {K(Qt::Key_F6), FuncCmd::kNumbers},
        {K(Qt::Key_F7), FuncCmd::kGraph},
        {K(Qt::Key_Return), Cmd::kData},
        {K(Qt::Key_Enter), Cmd::kData},
        {K(Qt::Key_Plus), FuncCmd::kIncY},
        {K(Qt::Key_Equal), FuncCmd::kIncY},
        {K(pad | Qt::Key_Plus), FuncCmd::kIncY},
        {K(Qt::Key_Minus), FuncCmd::kDecY},
        {K(Qt::Key_Underscore), FuncCmd::kDecY},
        {K(pad | Qt::Key_Minus), FuncCmd::kDecY},
        {K(ctrl | pad | Qt::Key_Plus), FuncCmd::kAltIncY},
        {K(ctrl | pad | Qt::Key_Minus), FuncCmd::kAltDecY},
        {K(Qt::Key_Asterisk), FuncCmd::kIncX},
        {K(pad | Qt::Key_Asterisk), FuncCmd::kIncX},
        {K(Qt::Key_Slash), FuncCmd::kDecX},
        {K(pad | Qt::Key_Slash), FuncCmd::kDecX},
        {K(ctrl | pad | Qt::Key_Asterisk), FuncCmd::kAltIncX},
        {K(ctrl | pad | Qt::Key_Slash), FuncCmd::kAltDecX},
        // The same on the main keys, for keyboards without a numeric pad.
        {K(ctrl | Qt::Key_Plus), FuncCmd::kAltIncY},
        {K(ctrl | Qt::Key_Equal), FuncCmd::kAltIncY},
        {K(ctrl | Qt::Key_Minus), FuncCmd::kAltDecY},
        {K(ctrl | Qt::Key_Asterisk), FuncCmd::kAltIncX},
        {K(ctrl | Qt::Key_Slash), FuncCmd::kAltDecX},
        {K(ctrl | Qt::Key_Return), FuncCmd::kScale},
        {K(ctrl | Qt::Key_Enter), FuncCmd::kScale},
        {K(ctrl | Qt::Key_C), Cmd::kEditCopy},
        {K(ctrl | Qt::Key_Insert), Cmd::kEditCopy},
        {K(Qt::AltModifier | Qt::Key_C), FuncCmd::kCopyFrom},
        {K(ctrl | Qt::Key_V), Cmd::kEditPaste},
        {K(Qt::ShiftModifier | Qt::Key_Insert), Cmd::kEditPaste},
        {K(ctrl | Qt::ShiftModifier | Qt::Key_V), Cmd::kEditPasteText},
        {K(ctrl | Qt::Key_A), FuncCmd::kSelectAll},
        {K(Qt::AltModifier | Qt::Key_Return), Cmd::kDefinition},
        {K(Qt::AltModifier | Qt::Key_Enter), Cmd::kDefinition},
    };
    return kind;
}
