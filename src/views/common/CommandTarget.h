#pragma once

#include <QString>

// Something that takes part in command routing: the active view, then its project, then
// the application are asked in that order. The first target that handles a command id
// decides whether it is enabled and checked and carries it out.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    virtual bool HandlesCommand(int nId) const = 0;
    // Asked only for ids the target handles.
    virtual bool IsCommandEnabled(int /*nId*/) const { return true; }
    // A target that returns true here makes the action checkable and shows the mark.
    virtual bool IsCommandChecked(int /*nId*/) const { return false; }
    // True when the check mark is a radio mark (one of a group).
    virtual bool IsCommandRadio(int /*nId*/) const { return false; }
    // The entry's text as it should read now ("&Undo Scale\tCtrl+Z"), asked with the enable
    // state; empty keeps the menu's own text.
    virtual QString CommandText(int /*nId*/) const { return {}; }
    virtual void ExecuteCommand(int nId) = 0;
};
