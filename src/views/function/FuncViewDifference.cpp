// The function view's part in the differences: the run of differing points selected.
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "views/common/DifferenceText.h"
#include "views/function/FuncView.h"

bool CFuncView::ShowsItem(const CResource* pItem) const {
    // The null test matters: without it a null item would match a view that has no function.
    return pItem && pItem == m_pFunc;
}

void CFuncView::SelectDifference(const ItemDifference& diff) {
    if (!m_pFunc || diff.pItem != m_pFunc || diff.cells.empty()) return;
    // SelectPoint puts the cursor on the first cell, which ExtendSelection then uses as its fixed
    // end. A result of 1, already selected, also counts as success.
    if (SelectPoint(diff.cells.front()) >= 0) ExtendSelection(diff.cells.back());
}

int CFuncView::ReferenceSlot() const {
    return Document()->Differences().ShownReferenceSlot();
}

QString CFuncView::TableText(int k, int nAxis, int i) const {
    if (k < 0 || k >= m_nSlots || i < 0) return {};
    const SlotCache& c = m_Cache[static_cast<size_t>(k)];
    const std::vector<double>& values = nAxis == 0 ? c.x : c.y;
    if (static_cast<size_t>(i) >= values.size()) return {};
    // Memory 1's own column shows values in any face, and so do the others while the reference
    // slot is negative.
    if (k == 0 || m_referenceFace == ReferenceFace::Values || ReferenceSlot() < 0)
        return QString::fromStdString((nAxis == 0 ? c.strX : c.strY)[static_cast<size_t>(i)]);
    // LoadFunction fills the shown slots with the same count, so i is valid in slot 0 too.
    const std::vector<double>& mine = nAxis == 0 ? m_Cache[0].x : m_Cache[0].y;
    return DifferenceText(mine[static_cast<size_t>(i)], values[static_cast<size_t>(i)],
                          m_referenceFace == ReferenceFace::Percent);
}

bool CFuncView::PointDiffers(int i) const {
    const int nRef = ReferenceSlot();
    if (!m_pFunc || nRef < 0 || i < 0 || i >= m_pFunc->PointCount()) return false;
    for (int axis : {CFuncRes::kAxisX, CFuncRes::kAxisY})
        if (m_pFunc->ReadRaw(i, axis, 0) != m_pFunc->ReadRaw(i, axis, nRef)) return true;
    return false;
}
