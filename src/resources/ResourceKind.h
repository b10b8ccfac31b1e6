#pragma once

#include "base/MemorySet.h"

// The four kinds of calibration item, in the order the document lists, writes and shows
// them.
enum class ResourceKind { Param, Map, Func, Checksum };
inline constexpr int kResourceKindCount = 4;
inline constexpr ResourceKind kResourceKinds[kResourceKindCount] = {
    ResourceKind::Param, ResourceKind::Map, ResourceKind::Func, ResourceKind::Checksum};

// Each kind's hints lie ten apart: added (100, 110, 120, 130), changed (+1), about to go (+2).
constexpr int AddedHint(ResourceKind kind) {
    return HINT_PARAM_ADDED + 10 * static_cast<int>(kind);
}
constexpr int ChangedHint(ResourceKind kind) {
    return AddedHint(kind) + 1;
}
constexpr int GoingHint(ResourceKind kind) {
    return AddedHint(kind) + 2;
}
static_assert(AddedHint(ResourceKind::Checksum) == HINT_CHECKSUM_ADDED &&
              ChangedHint(ResourceKind::Func) == HINT_FUNC_CHANGED &&
              GoingHint(ResourceKind::Map) == HINT_MAP_GOING);

// The kind an added, changed or about-to-go hint is about; false for every other hint
// (133, the checksums computed, included).
constexpr bool KindOfHint(int nHint, ResourceKind& kind) {
    if (nHint < HINT_PARAM_ADDED || nHint > HINT_CHECKSUM_GOING) return false;
    if ((nHint - HINT_PARAM_ADDED) % 10 > 2) return false;
    kind = static_cast<ResourceKind>((nHint - HINT_PARAM_ADDED) / 10);
    return true;
}
