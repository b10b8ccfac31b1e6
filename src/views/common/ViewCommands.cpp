/*
 * Looks commands up in a view's table row by row from the top, so when two rows share an id the
 * first one answers, and builds the pop-up entries and the key list from the rows in their order.
 */
#include "views/common/ViewCommands.h"

int CViewCommands::Find(int nId) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].nId == nId) return static_cast<int>(i);
    return -1;
}

bool CViewCommands::IsRadio(int nId) const {
    const int i = Find(nId);
    return i >= 0 && m_entries[i].bRadio;
}

CMenuItem CViewCommands::Item(int nId) const {
    const int i = Find(nId);
    // A row given only by keys has no text to show and is treated like an unknown id.
    if (i < 0 || !m_entries[i].pszText) return CMenuItem::Separator();
    return {QString::fromUtf8(m_entries[i].pszText), nId, {}};
}

std::vector<CMenuItem> CViewCommands::MenuItems() const {
    std::vector<CMenuItem> items;
    for (const CEntry& entry : m_entries)
        if (entry.pszText) items.push_back(Item(entry.nId));
    return items;
}

CKeyTable CViewCommands::Keys() const {
    CKeyTable keys;
    for (const CEntry& entry : m_entries)
        for (const QKeySequence& key : entry.keys)
            keys.push_back({key, entry.nId});
    return keys;
}
