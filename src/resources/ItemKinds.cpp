#include "resources/ItemKinds.h"

#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

namespace {

template <typename T> std::unique_ptr<CResource> Create(CMemorySet* pMem) {
    return std::make_unique<T>(pMem);
}

// One row per kind, in kResourceKinds order. A new kind is its own item class plus a row.
constexpr ItemKindTraits kTraits[] = {
    {ResourceKind::Param, "PARAM", "param", "Parameter", "Parameters", "P", HINT_PARAM_ADDED,
     HINT_PARAM_CHANGED, HINT_PARAM_GOING, USAGE_PARAM, ViewKind::Param, true, true,
     &Create<CParamRes>},
    {ResourceKind::Map, "MAP", "map", "Map", "Maps", "M", HINT_MAP_ADDED, HINT_MAP_CHANGED,
     HINT_MAP_GOING, USAGE_MAP, ViewKind::Map, true, true, &Create<CMapRes>},
    {ResourceKind::Func, "FUNC", "func", "Function", "Functions", "F", HINT_FUNC_ADDED,
     HINT_FUNC_CHANGED, HINT_FUNC_GOING, USAGE_FUNC, ViewKind::Func, true, true, &Create<CFuncRes>},
    {ResourceKind::Checksum, "CHECKSUM", "checksum", "Checksum", "Checksums", "CK",
     HINT_CHECKSUM_ADDED, HINT_CHECKSUM_CHANGED, HINT_CHECKSUM_GOING, 0, ViewKind::Checksum, false,
     false, &Create<CChecksumRes>},
};
static_assert(std::size(kTraits) == kResourceKindCount, "one row per kind");

constexpr bool RowsInKindOrder() {
    for (int i = 0; i < kResourceKindCount; ++i)
        if (kTraits[i].kind != kResourceKinds[i]) return false;
    return true;
}
static_assert(RowsInKindOrder(), "the rows follow kResourceKinds");

} // namespace

const ItemKindTraits& KindTraits(ResourceKind kind) {
    return kTraits[static_cast<int>(kind)];
}

int AddedHint(ResourceKind kind) {
    return KindTraits(kind).nAddedHint;
}
int ChangedHint(ResourceKind kind) {
    return KindTraits(kind).nChangedHint;
}
int GoingHint(ResourceKind kind) {
    return KindTraits(kind).nGoingHint;
}

bool KindOfHint(int nHint, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (nHint == t.nAddedHint || nHint == t.nChangedHint || nHint == t.nGoingHint) {
            kind = t.kind;
            return true;
        }
    return false;
}

bool KindOfSection(std::string_view strWord, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (strWord == t.strSection) {
            kind = t.kind;
            return true;
        }
    return false;
}

bool KindOfCliWord(std::string_view strWord, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (strWord == t.strCliWord) {
            kind = t.kind;
            return true;
        }
    return false;
}
