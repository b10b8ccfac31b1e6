// The map view's part in the differences: the block around the differing cells selected.
#include "document/Differences.h"
#include "resources/MapRes.h"
#include "views/map/MapView.h"

#include <algorithm>

bool CMapView::ShowsItem(const CResource* pItem) const {
    return pItem && pItem == m_pMap;
}

void CMapView::SelectDifference(const ItemDifference& diff) {
    if (!m_pMap || diff.pItem != m_pMap || diff.cells.empty()) return;
    const int nCols = std::max(1, m_pMap->ShownCols());
    int c0 = nCols, r0 = m_pMap->ShownRows(), c1 = -1, r1 = -1;
    for (int cell : diff.cells) {
        c0 = std::min(c0, cell % nCols);
        c1 = std::max(c1, cell % nCols);
        r0 = std::min(r0, cell / nCols);
        r1 = std::max(r1, cell / nCols);
    }
    if (SelectCell(c0, r0) >= 0) ExtendSelection(c1, r1);
}
