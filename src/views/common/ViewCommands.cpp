#include "views/common/ViewCommands.h"

bool CViewCommands::Handles(int nId) const {
    for (const CEntry& entry : m_entries)
        if (entry.nId == nId) return true;
    return false;
}

bool CViewCommands::IsRadio(int nId) const {
    for (const CEntry& entry : m_entries)
        if (entry.nId == nId) return entry.bRadio;
    return false;
}

CMenuItem CViewCommands::Item(int nId) const {
    for (const CEntry& entry : m_entries)
        if (entry.nId == nId && entry.pszText) return {QString::fromUtf8(entry.pszText), nId, {}};
    return CMenuItem::Separator();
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
