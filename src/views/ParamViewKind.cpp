/*
 * Describes the parameter list to the rest of the program: its caption, the command that opens it,
 * a factory for the view, its menus and its keys. A menu entry and a key mean the same action when
 * they carry the same command number. The key named after the tab in a menu text is written
 * separately from the key table, so a changed key has to be edited in both.
 */
#include "views/ParamView.h"

#include "views/CommandIds.h"

// The parameter list's kind: menu 132 and key table 132.

CViewKind ParamViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kParam;
    kind.strCaption = "Parameters";
    kind.nOpenCommand = Cmd::kNewParam;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CParamView(doc); };
    kind.menu = {MenuParts::ProjectFilePopup(),
                 MenuParts::EditPopup({{"&Data...\tEnter", Cmd::kData, {}},
                                       {"Inc Data\t+", ParamCmd::kIncData, {}},
                                       {"Dec Data\t-", ParamCmd::kDecData, {}},
                                       {"Alt Inc Data\tCtrl +", ParamCmd::kAltIncData, {}},
                                       {"Alt Dec Data\tCtrl -", ParamCmd::kAltDecData, {}},
                                       {"De&finition...\tAlt+Enter", Cmd::kDefinition, {}}}),
                 MenuParts::ViewPopup(), MenuParts::WindowPopup(), MenuParts::HelpPopup()};
    // One command takes several entries because Qt reports the character typed and marks the
    // numeric pad with a modifier. On a US keyboard plus is the shifted equals key, so Key_Equal
    // lets it work without Shift, and underscore is the shifted minus. Key_Return is the main key
    // and Key_Enter the one on the pad.
    kind.keys = {
        {QKeySequence(Qt::Key_Plus), ParamCmd::kIncData},
        {QKeySequence(Qt::Key_Equal), ParamCmd::kIncData},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), ParamCmd::kIncData},
        {QKeySequence(Qt::Key_Minus), ParamCmd::kDecData},
        {QKeySequence(Qt::Key_Underscore), ParamCmd::kDecData},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), ParamCmd::kDecData},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus),
         ParamCmd::kAltIncData},
        {QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus),
         ParamCmd::kAltDecData},
        // The same on the main keys, for keyboards without a numeric pad.
        {QKeySequence(Qt::ControlModifier | Qt::Key_Plus), ParamCmd::kAltIncData},
        {QKeySequence(Qt::ControlModifier | Qt::Key_Equal), ParamCmd::kAltIncData},
        {QKeySequence(Qt::ControlModifier | Qt::Key_Minus), ParamCmd::kAltDecData},
        {QKeySequence(Qt::Key_Return), Cmd::kData},
        {QKeySequence(Qt::Key_Enter), Cmd::kData},
        {QKeySequence(Qt::AltModifier | Qt::Key_Return), Cmd::kDefinition},
        {QKeySequence(Qt::AltModifier | Qt::Key_Enter), Cmd::kDefinition},
    };
    return kind;
}
