/*
 * Searches lower-case copies of the items' texts. Rebuild fills the entries from the document and
 * forgets the last search; Find then chooses which entries to look at and has Scan test them,
 * which refills the matches and their indexes. Each search leaves its text and matches behind as
 * the starting point for the next.
 */
#include "document/ItemFinder.h"

#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/ItemKinds.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Resource.h"

#include <numeric>

std::string LowerText(std::string_view strText) {
    std::string lower(strText);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

namespace {
// The units an item shows its values in: a function's both axes, a parameter's or a map's
// own; a checksum has none.
std::string UnitsOf(const CResource& item) {
    switch (item.Kind()) {
    case ResourceKind::Param:
        return static_cast<const CParamRes&>(item).m_strUnits;
    case ResourceKind::Map:
        return static_cast<const CMapRes&>(item).m_strUnits;
    case ResourceKind::Func: {
        const auto& f = static_cast<const CFuncRes&>(item);
        // The line break keeps a search text without one from matching across the end of X and the
        // start of Y.
        return f.m_X.m_strUnits + "\n" + f.m_Y.m_strUnits;
    }
    default:
        return {};
    }
}
} // namespace

void CItemFinder::Rebuild(const COrvelDoc& doc) {
    m_entries.clear();
    m_matches.clear();
    m_matchIndexes.clear();
    m_strLast.clear();
    // Without this flag the emptied m_strLast would count as a prefix of the next text, and Find
    // would scan the emptied matches and find nothing.
    m_bSearched = false;
    for (ResourceKind kind : kResourceKinds) {
        const size_t nCount = doc.ItemCount(kind);
        for (size_t i = 0; i < nCount; ++i) {
            CResource* pItem = doc.ItemAt(kind, i);
            // At document level 1, items of level 0 and 1 are taken and those of 2 and up are left
            // out.
            if (!pItem || pItem->m_nLevel > doc.m_nLevel) continue;
            CEntry entry{pItem, {}};
            entry.texts[static_cast<int>(FoundIn::kName)] = LowerText(pItem->m_strName);
            entry.texts[static_cast<int>(FoundIn::kId)] = LowerText(pItem->m_strId);
            entry.texts[static_cast<int>(FoundIn::kDescription)] =
                LowerText(pItem->m_strDescription);
            entry.texts[static_cast<int>(FoundIn::kUnits)] = LowerText(UnitsOf(*pItem));
            std::string categories;
            for (const std::string& c : pItem->m_categories)
                categories += (categories.empty() ? "" : "\n") + c;
            entry.texts[static_cast<int>(FoundIn::kCategory)] = LowerText(categories);
            m_entries.push_back(std::move(entry));
        }
    }
}

const std::vector<CItemMatch>& CItemFinder::Find(std::string_view strText) {
    const std::string strLower = LowerText(strText);
    // A text that extends the last one can only match where the last one did.
    if (m_bSearched && strLower.size() >= m_strLast.size() &&
        strLower.compare(0, m_strLast.size(), m_strLast) == 0) {
        // A copy, because Scan clears m_matchIndexes before it reads its candidates.
        const std::vector<size_t> candidates = m_matchIndexes;
        Scan(candidates, strLower);
    } else {
        // After "rpm", "rpm1" narrows the old matches, but "rp" comes here, as entries dropped
        // before may hold the shorter text.
        std::vector<size_t> all(m_entries.size());
        std::iota(all.begin(), all.end(), size_t{0});
        Scan(all, strLower);
    }
    m_strLast = strLower;
    m_bSearched = true;
    return m_matches;
}

void CItemFinder::Scan(const std::vector<size_t>& candidates, const std::string& strLower) {
    m_matchIndexes.clear();
    m_matches.clear();
    for (size_t i : candidates) {
        const CEntry& entry = m_entries[i];
        // Goes in FoundIn order and stops at the first hit: an item whose name and ID both match
        // is listed once, as kName.
        for (int k = 0; k < 5; ++k)
            if (entry.texts[k].find(strLower) != std::string::npos) {
                m_matchIndexes.push_back(i);
                m_matches.push_back({entry.pItem, static_cast<FoundIn>(k)});
                break;
            }
    }
}
