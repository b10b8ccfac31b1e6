#pragma once

#include "base/MemorySet.h"
#include "resources/ResourceKind.h"

class CResource;

// The object of an item's added, changed or about-to-go hint is the item, sent as its
// CResource* (CResource::SendHint, COrvelDoc); these read it back.
//
// The item the hint is about (also the item HINT_LINKED_VALUES shows again); none for any
// other hint.
inline CResource* HintItem(int nHint, void* pObject) {
    ResourceKind kind{};
    return KindOfHint(nHint, kind) || nHint == HINT_LINKED_VALUES ? static_cast<CResource*>(pObject)
                                                                  : nullptr;
}
// The same as its own kind T (CMapRes and so on); none when the hint is about another kind.
// T's header must be included where it is used.
template <typename T> T* HintItemAs(int nHint, void* pObject) {
    return dynamic_cast<T*>(HintItem(nHint, pObject));
}
// The object to send with an item's hint.
inline void* ItemHintObject(CResource* pItem) {
    return pItem;
}
