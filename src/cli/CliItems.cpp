#include "cli/CliItems.h"

#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/Resource.h"

#include <vector>

namespace {

template <typename Match> std::vector<CliItem> FindAll(const COrvelDoc& doc, Match match) {
    std::vector<CliItem> found;
    for (ResourceKind kind : kResourceKinds)
        for (size_t i = 0; i < doc.ItemCount(kind); ++i)
            if (CResource* pItem = doc.ItemAt(kind, i); match(*pItem))
                found.push_back({kind, pItem});
    return found;
}

// "ambiguous item 'X': it is the ID of 2 items" and one line per item, so that the user can
// tell them apart (and name one by its ID where the IDs differ).
std::string AmbiguityText(const std::string& strText, const char* pszWhat,
                          const std::vector<CliItem>& found) {
    std::string text = "ambiguous item '" + strText + "': it is the " + pszWhat + " of " +
                       std::to_string(found.size()) + " items";
    for (const CliItem& c : found)
        text += "\n  " + std::string(CliKindWord(c.kind)) + " " + c.pItem->m_strId + " \"" +
                c.pItem->m_strName + "\"";
    return text;
}

} // namespace

CliItem FindCliItem(const COrvelDoc& doc, const std::string& strText) {
    std::vector<CliItem> found =
        FindAll(doc, [&](const CResource& r) { return r.m_strId == strText; });
    const char* pszWhat = "ID";
    if (found.empty()) {
        found = FindAll(doc, [&](const CResource& r) { return r.m_strName == strText; });
        pszWhat = "name";
    }
    if (found.size() == 1) return found.front();
    CliItem none;
    none.strError =
        found.empty() ? "no item '" + strText + "'" : AmbiguityText(strText, pszWhat, found);
    return none;
}

const char* CliKindWord(ResourceKind kind) {
    return KindTraits(kind).strCliWord.data();
}
