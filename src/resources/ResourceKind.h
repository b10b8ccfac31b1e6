#pragma once

#include "base/MemorySet.h"

#include <cstdint>

// The kinds of calibration item, in the order the document lists, writes and shows them.
// Everything else about a kind is its row of the traits table (ItemKinds.h).
enum class ResourceKind { Param, Map, Func, Checksum, Patch };
inline constexpr int kResourceKindCount = 5;
inline constexpr ResourceKind kResourceKinds[kResourceKindCount] = {
    ResourceKind::Param, ResourceKind::Map, ResourceKind::Func, ResourceKind::Checksum,
    ResourceKind::Patch};

// The item hints (base/MemorySet.h has the others; every hint from kFirstItemHint on is
// about the definition). Each kind's hints lie ten apart: added, changed (+1), about to go
// (+2); the hint's object is the item.
inline constexpr int HINT_PARAM_ADDED = kFirstItemHint;
inline constexpr int HINT_PARAM_CHANGED = 101;
inline constexpr int HINT_PARAM_GOING = 102;
inline constexpr int HINT_MAP_ADDED = 110;
inline constexpr int HINT_MAP_CHANGED = 111;
inline constexpr int HINT_MAP_GOING = 112;
inline constexpr int HINT_FUNC_ADDED = 120;
inline constexpr int HINT_FUNC_CHANGED = 121;
inline constexpr int HINT_FUNC_GOING = 122;
inline constexpr int HINT_CHECKSUM_ADDED = 130;
inline constexpr int HINT_CHECKSUM_CHANGED = 131;
inline constexpr int HINT_CHECKSUM_GOING = 132;
inline constexpr int HINT_CHECKSUMS_COMPUTED = 133; // every checksum computed anew; no object
// Around a change of many items at once (sorts, Delete Duplicates, a definition read or
// imported), only to the views that ask for them (CDocView::FollowsListsChanges): the
// per-item hints still come between the two, so that a view may set its item rows aside at
// the first and rebuild them once at the second. No object; never nested.
inline constexpr int HINT_LISTS_CHANGING = 140;
inline constexpr int HINT_LISTS_CHANGED = 141;
inline constexpr int HINT_PATCH_ADDED = 160;
inline constexpr int HINT_PATCH_CHANGED = 161;
inline constexpr int HINT_PATCH_GOING = 162;
// An item's definition is about to change (CResource::BeginChange; the object is the item,
// still as it was): the document keeps the item's state for Undo. Never delivered to views.
inline constexpr int HINT_ITEM_CHANGING = 150;

// Usage map bits: which kind of item owns an image byte (CMemorySet::m_pUsage).
enum UsageBits : uint8_t { USAGE_PARAM = 0x01, USAGE_MAP = 0x02, USAGE_FUNC = 0x04 };

// Each kind's added, changed and about-to-go hint, from its traits.
int AddedHint(ResourceKind kind);
int ChangedHint(ResourceKind kind);
int GoingHint(ResourceKind kind);

// The kind an added, changed or about-to-go hint is about; false for every other hint
// (133, the checksums computed, included).
bool KindOfHint(int nHint, ResourceKind& kind);
