/*
 * Keeps one constant table that ties each kind of item to its words, hint numbers, usage bit,
 * view, flags and factory, and answers every lookup from it. A caller that has a kind reaches its
 * row directly by index, so the order of the rows is part of the contract. A caller that has a
 * hint number, a section word or a batch word gets the kind back through a scan from the first
 * row. The table is fixed at compile time, and two static asserts stop the build when its length
 * or order is wrong.
 */
#include "resources/ItemKinds.h"

#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"

namespace {

// Gives every kind the same factory signature, so that a row can hold it as a plain function
// pointer. The caller owns the new item; pMem is only passed on to T's constructor.
template <typename T> std::unique_ptr<CResource> Create(CMemorySet* pMem) {
    return std::make_unique<T>(pMem);
}

// One row per kind, in kResourceKinds order. A new kind is its own item class plus a row.
constexpr ItemKindTraits kTraits[] = {
    {.kind = ResourceKind::Param,
     .strSection = "PARAM",
     .strCliWord = "param",
     .strSingular = "Parameter",
     .strPlural = "Parameters",
     .strIdPrefix = "P",
     .nAddedHint = HINT_PARAM_ADDED,
     .nChangedHint = HINT_PARAM_CHANGED,
     .nGoingHint = HINT_PARAM_GOING,
     .nUsageBit = USAGE_PARAM,
     .viewKind = ViewKind::Param,
     .bSorted = true,
     .bExported = true,
     .bDefineWhenNew = true,
     .pCreate = &Create<CParamRes>},
    {.kind = ResourceKind::Map,
     .strSection = "MAP",
     .strCliWord = "map",
     .strSingular = "Map",
     .strPlural = "Maps",
     .strIdPrefix = "M",
     .nAddedHint = HINT_MAP_ADDED,
     .nChangedHint = HINT_MAP_CHANGED,
     .nGoingHint = HINT_MAP_GOING,
     .nUsageBit = USAGE_MAP,
     .viewKind = ViewKind::Map,
     .bSorted = true,
     .bExported = true,
     .bDefineWhenNew = true,
     .pCreate = &Create<CMapRes>},
    {.kind = ResourceKind::Func,
     .strSection = "FUNC",
     .strCliWord = "func",
     .strSingular = "Function",
     .strPlural = "Functions",
     .strIdPrefix = "F",
     .nAddedHint = HINT_FUNC_ADDED,
     .nChangedHint = HINT_FUNC_CHANGED,
     .nGoingHint = HINT_FUNC_GOING,
     .nUsageBit = USAGE_FUNC,
     .viewKind = ViewKind::Func,
     .bSorted = true,
     .bExported = true,
     .bDefineWhenNew = true,
     .pCreate = &Create<CFuncRes>},
    {.kind = ResourceKind::Checksum,
     .strSection = "CHECKSUM",
     .strCliWord = "checksum",
     .strSingular = "Checksum",
     .strPlural = "Checksums",
     .strIdPrefix = "CK",
     .nAddedHint = HINT_CHECKSUM_ADDED,
     .nChangedHint = HINT_CHECKSUM_CHANGED,
     .nGoingHint = HINT_CHECKSUM_GOING,
     .nUsageBit = 0,
     .viewKind = ViewKind::Checksum,
     .bSorted = false,
     .bExported = false,
     .bDefineWhenNew = false,
     .pCreate = &Create<CChecksumRes>},
    // A patch owns no bytes (the program's, not calibration values) and is shown in the hex
    // view at its first entry.
    {.kind = ResourceKind::Patch,
     .strSection = "PATCH",
     .strCliWord = "patch",
     .strSingular = "Patch",
     .strPlural = "Patches",
     .strIdPrefix = "PT",
     .nAddedHint = HINT_PATCH_ADDED,
     .nChangedHint = HINT_PATCH_CHANGED,
     .nGoingHint = HINT_PATCH_GOING,
     .nUsageBit = 0,
     .viewKind = ViewKind::Hex,
     .bSorted = true,
     .bExported = false,
     .bDefineWhenNew = true,
     .pCreate = &Create<CPatchRes>},
};
static_assert(std::size(kTraits) == kResourceKindCount, "one row per kind");

// Compares row by row at compile time: swapping the Map and Func rows, for instance, fails the
// build instead of giving each kind the other's words and factory.
constexpr bool RowsInKindOrder() {
    for (int i = 0; i < kResourceKindCount; ++i)
        if (kTraits[i].kind != kResourceKinds[i]) return false;
    return true;
}
static_assert(RowsInKindOrder(), "the rows follow kResourceKinds");

} // namespace

// The enumerator's value is the row number and is not range-checked, so kind must be a real
// ResourceKind. The assert above ties the rows to kResourceKinds, which must itself list the kinds
// in the order of their values.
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

// Any of a row's three hints identifies its kind. When no row matches, kind keeps the value it
// came in with, so callers must look at the result first.
bool KindOfHint(int nHint, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (nHint == t.nAddedHint || nHint == t.nChangedHint || nHint == t.nGoingHint) {
            kind = t.kind;
            return true;
        }
    return false;
}

// The comparison is case-sensitive: "MAP" is found, "map" is not. As with the hints, kind is left
// alone on failure.
bool KindOfSection(std::string_view strWord, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (strWord == t.strSection) {
            kind = t.kind;
            return true;
        }
    return false;
}

// Same scan over the lower-case batch words, so "map" is found here and "MAP" is not.
bool KindOfCliWord(std::string_view strWord, ResourceKind& kind) {
    for (const ItemKindTraits& t : kTraits)
        if (strWord == t.strCliWord) {
            kind = t.kind;
            return true;
        }
    return false;
}
