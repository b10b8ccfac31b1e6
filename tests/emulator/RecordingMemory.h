#pragma once

#include "base/MemorySet.h"

#include <utility>
#include <vector>

// Memory that keeps every hint it sends as (hint, offset) pairs; offset -1 for the hints
// that carry no byte offset.
struct CRecordingMemory : CMemorySet {
    void Notify(CDocView* pSender, int nHint, void* pObject) override {
        CMemorySet::Notify(pSender, nHint, pObject);
        const bool bByte = nHint == HINT_BYTE_CHANGING || nHint == HINT_BYTE_CHANGED;
        hints.push_back({nHint, bByte && pObject ? *static_cast<int*>(pObject) : -1});
    }
    std::vector<std::pair<int, int>> hints;
};
