#pragma once

#include "views/common/MenuTable.h"

#include <initializer_list>
#include <vector>

// The commands a view carries out itself, declared in one table: each with its menu entry
// (the text its kind's pop-up shows; none for a command given only by keys or by the
// view's own controls) and the keys that give it. The kind takes its pop-up entries and
// key table from the table and the view answers HandlesCommand from it, so a menu entry or
// key of the view can never miss its handler, nor the view claim a command no menu or key
// gives. A view adopts it with one line (and IsCommandRadio likewise):
//   bool HandlesCommand(int nId) const override { return MyViewCommands().Handles(nId); }
class CViewCommands {
public:
    struct CEntry {
        int nId = 0;
        const char* pszText = nullptr; // the menu entry; nullptr: in no menu
        std::vector<QKeySequence> keys;
        bool bRadio = false; // its check mark is a radio mark (one of a group)
    };

    CViewCommands(std::initializer_list<CEntry> entries) : m_entries(entries) {}

    bool Handles(int nId) const;
    bool IsRadio(int nId) const;
    // The menu entry of a command of the table; a separator for any other id.
    CMenuItem Item(int nId) const;
    // The menu entries of every command of the table that has a menu text, in table order.
    std::vector<CMenuItem> MenuItems() const;
    // Every key of the table, in table order.
    CKeyTable Keys() const;
    const std::vector<CEntry>& Entries() const { return m_entries; }

private:
    std::vector<CEntry> m_entries;
};
