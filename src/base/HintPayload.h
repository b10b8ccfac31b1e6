#pragma once

#include "base/MemorySet.h"

#include <optional>

// The objects of the hints of this layer, read through these instead of casting the
// object by hand; each gives nothing for another hint or a missing object.
//
// HINT_BYTE_CHANGING / HINT_BYTE_CHANGED: the offset of the byte of memory 1.
inline std::optional<int> HintByteOffset(int nHint, const void* pObject) {
    if ((nHint != HINT_BYTE_CHANGING && nHint != HINT_BYTE_CHANGED) || pObject == nullptr)
        return std::nullopt;
    return *static_cast<const int*>(pObject);
}
// HINT_IMAGE_REMOVED: the index of the slot removed.
inline std::optional<int> HintRemovedSlot(int nHint, const void* pObject) {
    if (nHint != HINT_IMAGE_REMOVED || pObject == nullptr) return std::nullopt;
    return *static_cast<const int*>(pObject);
}
// HINT_LEVEL: the new user level (the document still holds the old one).
inline std::optional<int> HintNewLevel(int nHint, const void* pObject) {
    if (nHint != HINT_LEVEL || pObject == nullptr) return std::nullopt;
    return *static_cast<const int*>(pObject);
}
