/*
 * Keeps a list of registered view kinds and builds a kind only when a lookup or listing first
 * needs it. Register stores just the id, the open command and the maker. The lookups and Kinds
 * pass their entries through Made, which runs the maker once and keeps the result.
 */
#include "views/common/ViewKind.h"

#include <algorithm>
#include <cassert>

void CViewRegistry::Register(int nId, int nOpenCommand, Maker make) {
    for (CEntry& existing : m_entries)
        if (existing.nId == nId) {
            // Keeps the entry's place in the order but destroys a kind already made, so pointers
            // from earlier lookups end with it.
            existing = CEntry{nId, nOpenCommand, make, nullptr};
            return;
        }
    m_entries.push_back(CEntry{nId, nOpenCommand, make, nullptr});
}

const CViewKind& CViewRegistry::Made(const CEntry& entry) {
    if (!entry.pKind) {
        // The kind lives on the heap, so references to it stay good when m_entries grows and moves
        // its entries.
        entry.pKind = std::make_unique<const CViewKind>(entry.make());
        assert(entry.pKind->nId == entry.nId && entry.pKind->nOpenCommand == entry.nOpenCommand);
    }
    return *entry.pKind;
}

const CViewKind* CViewRegistry::Find(int nId) const {
    for (const CEntry& entry : m_entries)
        if (entry.nId == nId) return &Made(entry);
    return nullptr;
}

const CViewKind* CViewRegistry::FindByOpenCommand(int nCommand) const {
    for (const CEntry& entry : m_entries)
        if (entry.nOpenCommand == nCommand) return &Made(entry);
    return nullptr;
}

bool CViewRegistry::IsOpenCommand(int nCommand) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [nCommand](const CEntry& entry) { return entry.nOpenCommand == nCommand; });
}

std::vector<std::reference_wrapper<const CViewKind>> CViewRegistry::Kinds() const {
    std::vector<std::reference_wrapper<const CViewKind>> kinds;
    kinds.reserve(m_entries.size());
    for (const CEntry& entry : m_entries)
        kinds.push_back(std::cref(Made(entry)));
    return kinds;
}
