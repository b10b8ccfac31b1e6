#pragma once

#include "base/DocView.h"
#include "base/MemorySet.h"

#include <utility>
#include <vector>

// A view that records every hint it receives, with the offset for the byte hints and
// the object pointer for the others.
struct HintRecorder : CDocView {
    struct Entry {
        int nHint;
        long long nValue; // byte offset for hints 1 and 2, slot index for 11, level for 50
        void* pObject;
        bool operator==(const Entry& o) const { return nHint == o.nHint && nValue == o.nValue; }
    };
    void OnUpdate(CDocView*, int nHint, void* pObject) override {
        long long v = -1;
        if (pObject && (nHint == HINT_BYTE_CHANGING || nHint == HINT_BYTE_CHANGED ||
                        nHint == HINT_IMAGE_REMOVED || nHint == HINT_LEVEL))
            v = *static_cast<int*>(pObject);
        entries.push_back({nHint, v, pObject});
    }
    std::vector<int> Hints() const {
        std::vector<int> out;
        for (const Entry& e : entries)
            out.push_back(e.nHint);
        return out;
    }
    bool FollowsListsChanges() const override { return bFollowsListsChanges; }
    std::vector<Entry> entries;
    bool bFollowsListsChanges = false; // also records hints 140 and 141
};
