#include "cli/CliItems.h"

#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/Resource.h"

namespace {

template <typename Match> CliItem FindAny(const COrvelDoc& doc, Match match) {
    for (ResourceKind kind : kResourceKinds)
        for (size_t i = 0; i < doc.ItemCount(kind); ++i)
            if (CResource* pItem = doc.ItemAt(kind, i); match(*pItem)) return {kind, pItem};
    return {};
}

} // namespace

CliItem FindCliItem(const COrvelDoc& doc, const std::string& strText) {
    CliItem item = FindAny(doc, [&](const CResource& r) { return r.m_strId == strText; });
    if (item.pItem == nullptr)
        item = FindAny(doc, [&](const CResource& r) { return r.m_strName == strText; });
    return item;
}

const char* CliKindWord(ResourceKind kind) {
    return KindTraits(kind).strCliWord.data();
}
