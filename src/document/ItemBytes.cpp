/*
 * Searches the items in list order, kind by kind, asking ForEachItemValue for the bytes of each
 * until one covers the offset.
 */
#include "document/ItemBytes.h"

#include "document/OrvelDoc.h"

const CResource* ItemHoldingOffset(const COrvelDoc& doc, long long nOffset) {
    for (ResourceKind kind : {ResourceKind::Param, ResourceKind::Map, ResourceKind::Func})
        for (size_t i = 0, n = doc.ItemCount(kind); i < n; ++i) {
            const CResource* pItem = doc.ItemAt(kind, i);
            // The visit can't be stopped early, so a hit is kept here.
            bool bHolds = false;
            ForEachItemValue(kind, pItem, [&](long long nFirst, int nBytes) {
                bHolds = bHolds || (nOffset >= nFirst && nOffset < nFirst + nBytes);
            });
            if (bHolds) return pItem;
        }
    return nullptr;
}
