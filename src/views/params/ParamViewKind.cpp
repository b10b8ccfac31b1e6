#include "views/params/ParamView.h"

#include "views/common/CommandIds.h"
#include "views/common/ViewCommands.h"

// The parameter list's kind: its menu bar and keys, both from the view's commands.

const CViewCommands& ParamViewCommands() {
    using K = QKeySequence;
    constexpr auto kCtrl = Qt::ControlModifier, kPad = Qt::KeypadModifier;
    constexpr bool kRadio = true;
    static const CViewCommands s_commands = {
        {Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {ParamCmd::kIncData,
         "Inc Data\t+",
         {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
        {ParamCmd::kDecData,
         "Dec Data\t-",
         {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
        // The same on the main keys, for keyboards without a numeric pad.
        {ParamCmd::kAltIncData,
         "Alt Inc Data\tCtrl +",
         {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
        {ParamCmd::kAltDecData,
         "Alt Dec Data\tCtrl -",
         {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
        {ParamCmd::kToggleFlag, "&Toggle Flag\tSpace", {K(Qt::Key_Space)}},
        {Cmd::kDefinition,
         "De&finition...\tAlt+Enter",
         {K(Qt::AltModifier | Qt::Key_Return), K(Qt::AltModifier | Qt::Key_Enter)}},
        // View
        {ParamCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
        {ParamCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
        {ParamCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
    };
    return s_commands;
}

namespace {

CMenuItem EditPopup(const CViewCommands& c) {
    return MenuParts::EditPopup({c.Item(Cmd::kData), c.Item(ParamCmd::kIncData),
                                 c.Item(ParamCmd::kDecData), c.Item(ParamCmd::kAltIncData),
                                 c.Item(ParamCmd::kAltDecData), c.Item(ParamCmd::kToggleFlag),
                                 c.Item(Cmd::kDefinition)});
}

CMenuItem ViewPopup(const CViewCommands& c) {
    CMenuItem view = MenuParts::ViewPopup();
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
    const CViewCommands& c = ParamViewCommands();
    kind.menu = {MenuParts::ProjectFilePopup(), EditPopup(c), ViewPopup(c),
                 MenuParts::WindowPopup(), MenuParts::HelpPopup()};
    kind.keys = c.Keys();
    return kind;
}
