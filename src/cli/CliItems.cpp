#include "cli/CliItems.h"

#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

namespace {

template <typename T, typename Match>
bool FindIn(const std::vector<std::unique_ptr<T>>& list, ResourceKind kind, Match match,
            CliItem& out) {
    for (const auto& p : list)
        if (match(*p)) {
            out = {kind, p.get()};
            return true;
        }
    return false;
}

template <typename Match> CliItem FindAny(const COrvelDoc& doc, Match match) {
    CliItem item;
    FindIn(doc.m_Params, ResourceKind::Param, match, item) ||
        FindIn(doc.m_Maps, ResourceKind::Map, match, item) ||
        FindIn(doc.m_Funcs, ResourceKind::Func, match, item) ||
        FindIn(doc.m_Checksums, ResourceKind::Checksum, match, item);
    return item;
}

} // namespace

CliItem FindCliItem(const COrvelDoc& doc, const std::string& strText) {
    CliItem item = FindAny(doc, [&](const CResource& r) { return r.m_strId == strText; });
    if (item.pItem == nullptr)
        item = FindAny(doc, [&](const CResource& r) { return r.m_strName == strText; });
    return item;
}

const char* CliKindWord(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Param:
        return "param";
    case ResourceKind::Map:
        return "map";
    case ResourceKind::Func:
        return "func";
    case ResourceKind::Checksum:
        return "checksum";
    }
    return "?";
}
