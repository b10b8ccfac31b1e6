#pragma once

#include "base/DocView.h"
#include "resources/ResourceKind.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CItemMemorySet;
class CResource;

// How one parameter, map or function of memory 1 differs from the reference slot.
struct ItemDifference {
    ResourceKind kind = ResourceKind::Param;
    const CResource* pItem = nullptr;
    int nValues = 0;    // values compared (a function's points count twice: X and Y)
    int nDiffering = 0; // of those, the ones whose raw value differs
    // The largest change in engineering units, memory 1 minus the reference, and the
    // largest relative change in percent of the reference value (infinite when the
    // reference value is 0). A function's figures are taken from its Y values, or from its
    // X values when only those differ.
    double dMaxChange = 0.0;
    double dMaxPercent = 0.0;
    // Maps: the differing cells as c + r * ShownCols(); functions: the differing points.
    std::vector<int> cells;
};

// A run of differing bytes that no parameter, map or function covers.
struct UnownedRange {
    int nStart = 0;
    int nLength = 0;
    const CResource* pBefore = nullptr; // the item with the nearest address below, if any
};

// One line of the list of differences: a differing item or an unowned range.
struct DifferenceRow {
    const ItemDifference* pItem = nullptr;
    const UnownedRange* pRange = nullptr;
    int Address() const;
};

// The orders the list of differences offers: the largest relative change first (a change
// from 0 counts as the largest), unowned ranges after the items, longest first; or every
// row by address.
enum class DifferenceOrder { ByChange, ByAddress };

// The comparison of memory 1 with one reference slot (index 1..7 of the memory set).
//
// It is a view of the document: created only when a window or a command asks for it, it
// listens to the hints and keeps itself current. A byte written into memory 1 marks only
// the items covering that byte (and the unowned ranges around it) for recomputation; an
// image or definition change marks everything. Figures are recomputed on the next read.
class CDifferences : public CDocView {
public:
    CDifferences(CItemMemorySet& doc, int nReferenceSlot);
    ~CDifferences() override;
    CDifferences(const CDifferences&) = delete;
    CDifferences& operator=(const CDifferences&) = delete;

    int ReferenceSlot() const { return m_nSlot; }
    void SetReferenceSlot(int nSlot);
    // True when memory 1 and the reference slot are both loaded.
    bool IsComparable() const;
    // The slot the difference faces of the views compare with: the reference slot when it
    // is loaded, else slot 2 when it is, else -1.
    int ShownReferenceSlot() const;

    // Every parameter, map and function in kind then list order; nDiffering is 0 for the
    // items that are the same.
    const std::vector<ItemDifference>& Items();
    const std::vector<UnownedRange>& Unowned();
    // The differing items and the unowned ranges in the chosen order; valid until the next
    // change of memory, images or definition.
    std::vector<DifferenceRow> Rows();
    DifferenceOrder Order() const { return m_order; }
    void SetOrder(DifferenceOrder order);
    // The row "Next Difference" and "Previous Difference" start from: moves it by nDelta
    // rows (wrapping) and returns it; none when nothing differs. The first step from no
    // current row goes to the first row (or the last, backwards).
    std::optional<DifferenceRow> StepCurrent(int nDelta);
    void SetCurrent(const DifferenceRow& row);

    // Writes the reference's bytes of the rows' items (every value of each) and ranges into
    // memory 1, through WriteValue: only the bytes that differ, so an item already equal
    // writes nothing. The caller makes it one step of the history.
    void CopyFromReference(const std::vector<DifferenceRow>& rows);

    // How many items were recomputed since the counter was last reset (for tests and
    // benchmarks of the incremental update).
    int RecomputedItems() const { return m_nRecomputed; }
    void ResetRecomputedItems() { m_nRecomputed = 0; }
    // Changes whenever a figure may have changed; windows compare it to know when to
    // redraw their rows.
    unsigned Generation() const { return m_nGeneration; }

    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;

private:
    void Rebuild();
    void BuildOwners();
    void AddOwner(long long nOffset, int nBytes, int nItem);
    void RefreshDirty();
    void Compute(ItemDifference& diff) const;
    void ByteChanged(int nOffset);
    bool IsOwned(int nOffset) const;
    void SetUnownedDiffer(int nOffset, bool bDiffers);
    void RebuildUnownedList();

    CItemMemorySet& m_doc;
    int m_nSlot;
    bool m_bStale = true; // images or definition changed: rebuild everything
    std::vector<ItemDifference> m_items;
    std::vector<uint8_t> m_bDirty;
    std::vector<int> m_dirty;
    // Owners of each byte: m_ownerHead[o] indexes m_owners, a list chained through next.
    struct Owner {
        int nItem;
        int nNext;
    };
    std::vector<int> m_ownerHead;
    std::vector<Owner> m_owners;
    bool m_bOwnersComplete = true; // false: too many to index, every item is rechecked
    // Unowned differing runs, start -> end (exclusive), kept current byte by byte.
    std::map<int, int> m_runs;
    std::vector<UnownedRange> m_unowned;
    bool m_bUnownedListStale = true;
    // Items by their address, for the nearest item before a range.
    std::vector<std::pair<int, const CResource*>> m_byAddress;
    DifferenceOrder m_order = DifferenceOrder::ByChange;
    // The current row, kept by what it is about: an item, or the start of a range.
    const CResource* m_pCurrentItem = nullptr;
    int m_nCurrentRange = -1;
    int m_nRecomputed = 0;
    unsigned m_nGeneration = 1;
};
