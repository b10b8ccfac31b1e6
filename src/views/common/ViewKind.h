#pragma once

#include "views/common/MenuTable.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class COrvelDoc;
class CViewBase;

// One kind of view window: how to make the view, the caption suffix its frame starts
// with, the kind number that names its menu and key table, and the window command
// that opens it. The shell keeps one registry of these for the whole program.
struct CViewKind {
    int nId = 0;          // the kind number: menu id and key-table id (ViewKindId)
    QString strCaption;   // caption suffix the frame starts with ("Overview")
    int nOpenCommand = 0; // window command that opens the kind ("New Param" 32782)
    std::function<CViewBase*(COrvelDoc& doc)> factory;
    CMenuTable menu; // menu nId
    CKeyTable keys;  // key table nId; empty when the kind has none
};

// A kind's menus and keys are made when the kind is first asked for: the program starts
// with one window, and the other kinds are opened later or never. Each registration names
// the kind's id and window command, so that finding a kind by either makes that kind only.
class CViewRegistry {
public:
    using Maker = CViewKind (*)();

    // A later registration of the same id replaces the earlier one. The kind the maker makes
    // has the id and window command given here.
    void Register(int nId, int nOpenCommand, Maker make);
    const CViewKind* Find(int nId) const;
    const CViewKind* FindByOpenCommand(int nCommand) const;
    // Whether a kind opens with the command; makes no kind.
    bool IsOpenCommand(int nCommand) const;
    // Every kind, in the order registered (each made now if it was not yet).
    std::vector<std::reference_wrapper<const CViewKind>> Kinds() const;

private:
    struct CEntry {
        int nId;
        int nOpenCommand;
        Maker make;
        mutable std::unique_ptr<const CViewKind> pKind;
    };
    static const CViewKind& Made(const CEntry& entry);
    std::vector<CEntry> m_entries;
};
