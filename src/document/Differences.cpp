/*
 * Compares memory 1 with a reference slot, item by item and, for bytes no item covers, as runs of
 * differing bytes. Work is put off until a read: a general change only sets m_bStale, and the next
 * Items or Unowned call rebuilds the item list, the byte owner index and the runs. While these are
 * current, a written byte takes a shorter path: the owner index tells which items to queue in
 * m_dirty, or the runs are adjusted at once. Rows joins both results into one sorted list of
 * pointers, which the stepping and copying work on.
 */
#include "document/Differences.h"

#include "base/HintPayload.h"
#include "document/ItemBytes.h"
#include "document/ItemMemorySet.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond this many (byte, item) pairs the per-byte owner lists are not kept: a byte written
// then rechecks every item (slower, still exact) instead of the index taking gigabytes.
constexpr size_t kMaxOwnerEntries = size_t{1} << 23;

// Memory 1 minus the reference, and the same in percent of the reference value.
struct Change {
    // In engineering units, with its sign.
    double dDelta;
    // Infinite, with the sign of the change, when the reference is 0.
    double dPercent;
};

// Dividing by the magnitude keeps the sign of the change: from -20 to -15 is +5 and +25 percent,
// not -25.
Change ChangeOf(double dMine, double dReference) {
    const double delta = dMine - dReference;
    if (dReference == 0.0)
        return {delta,
                delta == 0.0 ? 0.0 : std::copysign(std::numeric_limits<double>::infinity(), delta)};
    return {delta, delta / std::fabs(dReference) * 100.0};
}

// Keeps the change of the largest magnitude (and, apart, the largest relative change).
void Keep(ItemDifference& diff, const Change& change) {
    // The two maxima can come from different values. With 110 against 100 and 2 against 1, the
    // figures kept are a change of 10 and 100 percent.
    if (std::fabs(change.dDelta) > std::fabs(diff.dMaxChange)) diff.dMaxChange = change.dDelta;
    if (std::fabs(change.dPercent) > std::fabs(diff.dMaxPercent))
        diff.dMaxPercent = change.dPercent;
}

void ComputeParam(const CParamRes& param, int nSlot, ItemDifference& diff) {
    diff.nValues = 1;
    // Raw values decide whether something differs; engineering values only give the size of the
    // change.
    if (param.ReadRaw(0) == param.ReadRaw(nSlot)) return;
    diff.nDiffering = 1;
    Keep(diff, ChangeOf(param.GetEng(0), param.GetEng(nSlot)));
}

void ComputeMap(const CMapRes& map, int nSlot, ItemDifference& diff) {
    const int nCols = map.ShownCols(), nRows = map.ShownRows();
    diff.nValues = nCols * nRows;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            const int addr = map.CellAddress(c, r);
            const int64_t mine = map.ReadRaw(addr, 0), reference = map.ReadRaw(addr, nSlot);
            if (mine == reference) continue;
            ++diff.nDiffering;
            // With 8 columns, column 3 of row 2 is stored as 19.
            diff.cells.push_back(c + r * nCols);
            Keep(diff, ChangeOf(map.ToEng(mine), map.ToEng(reference, nSlot)));
        }
}

void ComputeFunc(const CFuncRes& func, int nSlot, ItemDifference& diff) {
    const int n = func.PointCount();
    diff.nValues = 2 * n;
    ItemDifference xOnly; // the X figures, used when no Y value differs
    for (int i = 0; i < n; ++i) {
        // A point whose X and Y both differ counts twice in nDiffering but is listed once in
        // cells.
        bool bPoint = false;
        for (int axis : {CFuncRes::kAxisX, CFuncRes::kAxisY}) {
            const int64_t mine = func.ReadRaw(i, axis, 0), reference = func.ReadRaw(i, axis, nSlot);
            if (mine == reference) continue;
            ++diff.nDiffering;
            bPoint = true;
            const FuncAxis& a = func.AxisOf(axis);
            Keep(axis == CFuncRes::kAxisY ? diff : xOnly,
                 ChangeOf(a.ToEng(mine), a.ToEng(reference, nSlot)));
        }
        if (bPoint) diff.cells.push_back(i);
    }
    // Both figures are still 0 when no Y value differs, and also when the raw Y values differ
    // without changing the engineering value.
    if (diff.dMaxChange == 0.0 && diff.dMaxPercent == 0.0) {
        diff.dMaxChange = xOnly.dMaxChange;
        diff.dMaxPercent = xOnly.dMaxPercent;
    }
}

} // namespace

int DifferenceRow::Address() const {
    if (pRange) return pRange->nStart;
    return pItem && pItem->pItem ? pItem->pItem->SortAddress() : 0;
}

// Nothing is compared here: m_bStale starts true, so the first read does the work. The document
// must outlive this object, as the destructor detaches from it.
CDifferences::CDifferences(CItemMemorySet& doc, int nReferenceSlot)
    : m_doc(doc), m_nSlot(nReferenceSlot) {
    m_doc.AttachView(this);
}

CDifferences::~CDifferences() {
    m_doc.DetachView(this);
}

void CDifferences::SetReferenceSlot(int nSlot) {
    if (nSlot == m_nSlot) return;
    m_nSlot = nSlot;
    m_bStale = true;
    // If the hint below comes back to OnUpdate, m_bStale is already set and the generation is not
    // raised a second time.
    ++m_nGeneration;
    m_doc.Notify(this, HINT_REFERENCE_SLOT, nullptr);
}

bool CDifferences::IsComparable() const {
    // Index 0 is memory 1 itself, so a reference starts at 1. With three images loaded, 1 and 2
    // are valid.
    return m_nSlot >= 1 && m_nSlot < m_doc.m_nCount && m_doc.m_nSize > 0;
}

int CDifferences::ShownReferenceSlot() const {
    if (IsComparable()) return m_nSlot;
    // Index 1 is the second memory, the one the header calls slot 2.
    return m_doc.m_nCount > 1 ? 1 : -1;
}

const std::vector<ItemDifference>& CDifferences::Items() {
    if (m_bStale) Rebuild();
    // Rebuild only queues the items; their figures are computed here.
    RefreshDirty();
    return m_items;
}

// Needs no RefreshDirty, since the runs depend on bytes and ownership and not on the items'
// figures.
const std::vector<UnownedRange>& CDifferences::Unowned() {
    if (m_bStale) Rebuild();
    if (m_bUnownedListStale) RebuildUnownedList();
    return m_unowned;
}

void CDifferences::OnUpdate(CDocView*, int nHint, void* pObject) {
    switch (nHint) {
    case HINT_BYTE_CHANGING:
    case HINT_IMAGE_SAVED:
    case HINT_RESDEF_SAVED:
    case HINT_LEVEL:
    case HINT_CHECKSUMS_COMPUTED:
    case HINT_EMULATOR_SETTINGS:
        return;
    case HINT_BYTE_CHANGED:
        // While stale, a single byte can be ignored: the rebuild compares everything, and the
        // owner index may no longer fit the definition.
        if (const auto offset = HintByteOffset(nHint, pObject); offset && !m_bStale)
            ByteChanged(*offset);
        return;
    default:
        // Images, the definition or an item changed: everything is compared anew on the
        // next read. Items about to go are never dereferenced before that.
        if (!m_bStale) ++m_nGeneration;
        m_bStale = true;
        return;
    }
}

void CDifferences::Rebuild() {
    m_bStale = false;
    ++m_nGeneration;
    m_items.clear();
    m_byAddress.clear();
    for (ResourceKind kind : {ResourceKind::Param, ResourceKind::Map, ResourceKind::Func})
        for (size_t i = 0, n = m_doc.ItemCount(kind); i < n; ++i) {
            ItemDifference diff;
            diff.kind = kind;
            diff.pItem = m_doc.ItemAt(kind, i);
            m_items.push_back(diff);
            m_byAddress.emplace_back(diff.pItem->SortAddress(), diff.pItem);
        }
    // Items sharing an address keep their kind and list order.
    std::stable_sort(m_byAddress.begin(), m_byAddress.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_bDirty.assign(m_items.size(), 1);
    m_dirty.resize(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        m_dirty[i] = static_cast<int>(i);
    // Must come before the run scan below, because IsOwned reads the index built here.
    BuildOwners();

    m_runs.clear();
    if (IsComparable()) {
        const uint8_t* mine = m_doc.m_Image[0].m_pData.data();
        const uint8_t* reference = m_doc.m_Image[static_cast<size_t>(m_nSlot)].m_pData.data();
        // An owned byte ends a run even if it differs. If bytes 10 to 12 differ and 11 is owned,
        // the runs are 10 to 11 and 12 to 13, ends exclusive. Both images must hold at least
        // m_nSize bytes.
        for (int o = 0; o < m_doc.m_nSize;) {
            if (mine[o] == reference[o] || IsOwned(o)) {
                ++o;
                continue;
            }
            const int start = o;
            while (o < m_doc.m_nSize && mine[o] != reference[o] && !IsOwned(o))
                ++o;
            m_runs.emplace(start, o);
        }
    }
    m_bUnownedListStale = true;
}

void CDifferences::AddOwner(long long nOffset, int nBytes, int nItem) {
    for (int b = 0; b < nBytes; ++b) {
        const long long o = nOffset + b;
        // An item may reach past the image; only its bytes inside are indexed.
        if (o < 0 || o >= static_cast<long long>(m_ownerHead.size())) continue;
        int& head = m_ownerHead[static_cast<size_t>(o)];
        // Looking at the head is enough, because BuildOwners finishes one item before the next, so
        // an earlier entry of the same item is in front.
        if (head >= 0 && m_owners[static_cast<size_t>(head)].nItem == nItem) continue;
        // Once the limit is hit, the index stays incomplete until the next BuildOwners.
        if (m_bOwnersComplete && m_owners.size() >= kMaxOwnerEntries) m_bOwnersComplete = false;
        if (!m_bOwnersComplete) {
            // Still mark the byte as owned: a sentinel entry names no item.
            if (head < 0) {
                // Any index from 0 up makes IsOwned true, so the byte stays out of the unowned
                // runs. At most one such entry is added per byte, which bounds the growth past the
                // limit.
                head = static_cast<int>(m_owners.size());
                m_owners.push_back({-1, -1});
            }
            continue;
        }
        // New entries go in front: a byte covered by items 4 and 9 gives the chain 9, 4, end.
        m_owners.push_back({nItem, head});
        head = static_cast<int>(m_owners.size() - 1);
    }
}

void CDifferences::BuildOwners() {
    m_owners.clear();
    // A negative size is raised to 0 first, as it would turn into a huge unsigned number.
    m_owners.reserve(std::min(kMaxOwnerEntries, static_cast<size_t>(std::max(m_doc.m_nSize, 0))));
    m_bOwnersComplete = true;
    m_ownerHead.assign(static_cast<size_t>(std::max(m_doc.m_nSize, 0)), -1);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int nItem = static_cast<int>(i);
        // Owners are stored as positions in m_items, so they hold only until the next Rebuild
        // refills that list.
        ForEachItemValue(m_items[i].kind, m_items[i].pItem,
                         [&](long long nOffset, int nBytes) { AddOwner(nOffset, nBytes, nItem); });
    }
}

void CDifferences::CopyFromReference(const std::vector<DifferenceRow>& rows) {
    if (!IsComparable()) return;
    // Gather the bytes first: the rows point into lists that the writes bring up to date.
    std::vector<int> offsets;
    for (const DifferenceRow& row : rows) {
        if (row.pRange)
            for (int o = row.pRange->nStart; o < row.pRange->nStart + row.pRange->nLength; ++o)
                offsets.push_back(o);
        else if (row.pItem)
            ForEachItemValue(row.pItem->kind, row.pItem->pItem, [&](long long nOffset, int nBytes) {
                for (int b = 0; b < nBytes; ++b)
                    offsets.push_back(static_cast<int>(nOffset + b));
            });
    }
    // Bytes shared by several chosen items are handled once, in ascending order.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    for (int o : offsets) {
        // Items may have values outside the image, and those offsets were gathered unchecked
        // above.
        if (!m_doc.IsInside(o)) continue;
        const uint8_t reference = m_doc.ReadByte(o, m_nSlot);
        if (m_doc.ReadByte(o, 0) != reference) m_doc.WriteValue(o, 0x01, reference);
    }
}

bool CDifferences::IsOwned(int nOffset) const {
    return nOffset >= 0 && static_cast<size_t>(nOffset) < m_ownerHead.size() &&
           m_ownerHead[static_cast<size_t>(nOffset)] >= 0;
}

void CDifferences::RefreshDirty() {
    if (m_dirty.empty()) return;
    for (int i : m_dirty) {
        ItemDifference& diff = m_items[static_cast<size_t>(i)];
        Compute(diff);
        // Clearing the flag lets a later write queue the item again.
        m_bDirty[static_cast<size_t>(i)] = 0;
        ++m_nRecomputed;
    }
    m_dirty.clear();
}

void CDifferences::Compute(ItemDifference& diff) const {
    // The old figures have to go first, since the compute functions add to nDiffering and cells
    // and Keep compares with the previous maxima. Without a loaded reference the item stays at
    // zero throughout.
    diff.nValues = diff.nDiffering = 0;
    diff.dMaxChange = diff.dMaxPercent = 0.0;
    diff.cells.clear();
    if (!IsComparable()) return;
    switch (diff.kind) {
    case ResourceKind::Param:
        ComputeParam(*static_cast<const CParamRes*>(diff.pItem), m_nSlot, diff);
        break;
    case ResourceKind::Map:
        ComputeMap(*static_cast<const CMapRes*>(diff.pItem), m_nSlot, diff);
        break;
    case ResourceKind::Func:
        ComputeFunc(*static_cast<const CFuncRes*>(diff.pItem), m_nSlot, diff);
        break;
    case ResourceKind::Checksum:
    case ResourceKind::Patch:
        break;
    }
}

void CDifferences::ByteChanged(int nOffset) {
    if (nOffset < 0 || nOffset >= m_doc.m_nSize) return;
    ++m_nGeneration;
    auto markDirty = [this](int nItem) {
        // The flag keeps an item from being queued twice when several of its bytes are written
        // before the next read.
        if (m_bDirty[static_cast<size_t>(nItem)]) return;
        m_bDirty[static_cast<size_t>(nItem)] = 1;
        m_dirty.push_back(nItem);
    };
    if (IsOwned(nOffset)) {
        // The chains cannot be followed here, as they may lack owners or hold entries naming item
        // -1.
        if (!m_bOwnersComplete) {
            for (size_t i = 0; i < m_items.size(); ++i)
                markDirty(static_cast<int>(i));
            return;
        }
        for (int e = m_ownerHead[static_cast<size_t>(nOffset)]; e >= 0;
             e = m_owners[static_cast<size_t>(e)].nNext)
            markDirty(m_owners[static_cast<size_t>(e)].nItem);
        // Owned bytes never enter the runs, so there is nothing to adjust.
        return;
    }
    if (!IsComparable()) return;
    SetUnownedDiffer(nOffset, m_doc.ReadByte(nOffset, 0) != m_doc.ReadByte(nOffset, m_nSlot));
}

// Inserts or removes one byte in the runs, joining or splitting its neighbours.
void CDifferences::SetUnownedDiffer(int nOffset, bool bDiffers) {
    // Runs neither overlap nor touch, so the last one starting at or before the byte is the only
    // one that can contain it or end right at it.
    auto after = m_runs.upper_bound(nOffset);
    auto at = after == m_runs.begin() ? m_runs.end() : std::prev(after);
    const bool bInRun = at != m_runs.end() && nOffset < at->second;
    if (bDiffers == bInRun) return;
    m_bUnownedListStale = true;
    if (!bDiffers) {
        // Both ends are copied because erasing invalidates the iterator. Run 10 to 20 with byte 14
        // now equal becomes 10 to 14 and 15 to 20; at either edge only one piece remains.
        const int start = at->first, end = at->second;
        m_runs.erase(at);
        if (start < nOffset) m_runs.emplace(start, nOffset);
        if (nOffset + 1 < end) m_runs.emplace(nOffset + 1, end);
        return;
    }
    // The reverse case: with runs 10 to 14 and 15 to 20, byte 14 now differing joins them into 10
    // to 20. Without joining, neighbouring runs would show as separate ranges.
    int start = nOffset, end = nOffset + 1;
    if (at != m_runs.end() && at->second == nOffset) {
        start = at->first;
        m_runs.erase(at);
    }
    after = m_runs.find(nOffset + 1);
    if (after != m_runs.end()) {
        end = after->second;
        m_runs.erase(after);
    }
    m_runs.emplace(start, end);
}

void CDifferences::RebuildUnownedList() {
    m_bUnownedListStale = false;
    m_unowned.clear();
    m_unowned.reserve(m_runs.size());
    for (const auto& [start, end] : m_runs) {
        UnownedRange range;
        range.nStart = start;
        range.nLength = end - start;
        // Finds the first item at or above the start, so the one before it lies strictly below.
        // With items at 100 and 200, a range at 150 gets the item at 100, and a range at 100 gets
        // none.
        auto it = std::lower_bound(m_byAddress.begin(), m_byAddress.end(), start,
                                   [](const auto& a, int v) { return a.first < v; });
        if (it != m_byAddress.begin()) range.pBefore = std::prev(it)->second;
        m_unowned.push_back(range);
    }
}

void CDifferences::SetOrder(DifferenceOrder order) {
    if (order == m_order) return;
    m_order = order;
    // No figure changes, but windows watch this number to know when to redraw their rows.
    ++m_nGeneration;
}

std::vector<DifferenceRow> CDifferences::Rows() {
    std::vector<DifferenceRow> rows;
    for (const ItemDifference& item : Items())
        if (item.nDiffering > 0) rows.push_back({&item, nullptr});
    // Items has already cleared m_bStale, so this call does not rebuild and the item pointers
    // gathered above stay valid.
    for (const UnownedRange& range : Unowned())
        rows.push_back({nullptr, &range});
    if (m_order == DifferenceOrder::ByAddress) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const DifferenceRow& a, const DifferenceRow& b) {
                             return a.Address() < b.Address();
                         });
        return rows;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const DifferenceRow& a, const DifferenceRow& b) {
        if ((a.pItem != nullptr) != (b.pItem != nullptr)) return a.pItem != nullptr;
        // Both rows are of the same sort by now, so b has a range as well.
        if (a.pRange) return a.pRange->nLength > b.pRange->nLength;
        const double pa = std::fabs(a.pItem->dMaxPercent), pb = std::fabs(b.pItem->dMaxPercent);
        // Two infinite percentages compare equal, so changes from 0 are ranked among themselves by
        // their absolute change.
        if (pa != pb) return pa > pb;
        return std::fabs(a.pItem->dMaxChange) > std::fabs(b.pItem->dMaxChange);
    });
    return rows;
}

// Keeps the item pointer or the range start instead of the row, whose pointers do not survive a
// rebuild. The item pointer is only compared later, never followed.
void CDifferences::SetCurrent(const DifferenceRow& row) {
    m_pCurrentItem = row.pItem ? row.pItem->pItem : nullptr;
    m_nCurrentRange = row.pRange ? row.pRange->nStart : -1;
}

std::optional<DifferenceRow> CDifferences::StepCurrent(int nDelta) {
    const std::vector<DifferenceRow> rows = Rows();
    if (rows.empty()) return std::nullopt;
    const int n = static_cast<int>(rows.size());
    int nAt = -1;
    for (int i = 0; i < n; ++i) {
        const DifferenceRow& r = rows[static_cast<size_t>(i)];
        // The null check matters because no current item is also null; a current range of -1
        // matches no run, as starts are never negative.
        if ((r.pItem && r.pItem->pItem == m_pCurrentItem && m_pCurrentItem) ||
            (r.pRange && r.pRange->nStart == m_nCurrentRange)) {
            nAt = i;
            break;
        }
    }
    int nNext;
    // A current row that no longer differs is not found either, so stepping restarts from one end.
    if (nAt < 0)
        nNext = nDelta >= 0 ? 0 : n - 1;
    else
        nNext = ((nAt + nDelta) % n + n) % n;
    // The wrapped index also holds for negative steps: from row 0 of 5, a step of -1 gives (-1 +
    // 5) % 5 = 4.
    SetCurrent(rows[static_cast<size_t>(nNext)]);
    return rows[static_cast<size_t>(nNext)];
}
