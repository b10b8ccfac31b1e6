// The function view's part in the differences: the run of differing points selected.
#include "document/Differences.h"
#include "resources/FuncRes.h"
#include "views/function/FuncView.h"

bool CFuncView::ShowsItem(const CResource* pItem) const {
    return pItem && pItem == m_pFunc;
}

void CFuncView::SelectDifference(const ItemDifference& diff) {
    if (!m_pFunc || diff.pItem != m_pFunc || diff.cells.empty()) return;
    if (SelectPoint(diff.cells.front()) >= 0) ExtendSelection(diff.cells.back());
}
