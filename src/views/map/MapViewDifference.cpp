// The map view's part in the differences: the block around the differing cells selected.
#include "document/Differences.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "views/common/DifferenceText.h"
#include "views/map/MapView.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Brings the document's differences into the map view: it selects and colours differing cells and
// shows a reference memory as values, differences or percent. ReferenceSlot() names the memory
// that slot 0 is compared with, a negative slot meaning none. GridText() works cell by cell,
// whereas the mesh and solid graphs need a computed surface. For these a change of face goes to
// UpdateDifferenceSurface(), which runs SyncGraph() if the wanted surface is not the one built,
// and that calls FillDifferenceSurface().
bool CMapView::ShowsItem(const CResource* pItem) const {
    return pItem && pItem == m_pMap;
}

// Cell numbers run row by row, so the remainder gives the column and the quotient the row. With 8
// columns, cells 10 and 21 give columns 2 to 5 and rows 1 to 2: eight cells are selected, and
// those between need not differ.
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

int CMapView::ReferenceSlot() const {
    return Document()->Differences().ShownReferenceSlot();
}

bool CMapView::CellDiffers(int nCol, int nRow) const {
    const int nRef = ReferenceSlot();
    if (!m_pMap || nRef < 0 || nCol < 0 || nRow < 0) return false;
    // The raw readings are compared, so two contents that print alike in the map's format still
    // count as different.
    const int addr = m_pMap->CellAddress(nCol, nRow);
    return m_pMap->ReadRaw(addr, 0) != m_pMap->ReadRaw(addr, nRef);
}

QString CMapView::GridText(int k, int nCol, int nRow) const {
    if (k == 0 || m_referenceFace == ReferenceFace::Values) return CellText(k, nCol, nRow);
    return DifferenceText(Value(0, nCol, nRow), Value(k, nCol, nRow),
                          m_referenceFace == ReferenceFace::Percent);
}

// The faces take in the grid and in the mesh and solid graphs; colour by difference only in
// the grid.
bool CMapView::DifferenceCommandEnabled(int nId) const {
    const bool bSurface =
        m_nGraphType == MapGraphType::kMesh || m_nGraphType == MapGraphType::kSolid;
    return m_pMap && Document()->m_nCount > 1 &&
           (m_bNumeric || (bSurface && nId != MapCmd::kColorByDifference));
}

bool CMapView::DifferenceCommandChecked(int nId) const {
    switch (nId) {
    case MapCmd::kShowReferenceValues:
        return m_referenceFace == ReferenceFace::Values;
    case MapCmd::kShowDifference:
        return m_referenceFace == ReferenceFace::Difference;
    case MapCmd::kShowDifferencePercent:
        return m_referenceFace == ReferenceFace::Percent;
    case MapCmd::kColorByDifference:
        return m_bNumeric && m_nColorMode == 2;
    default:
        return false;
    }
}

void CMapView::ExecuteDifferenceCommand(int nId) {
    switch (nId) {
    case MapCmd::kShowReferenceValues:
        m_referenceFace = ReferenceFace::Values;
        break;
    case MapCmd::kShowDifference:
        m_referenceFace = ReferenceFace::Difference;
        break;
    case MapCmd::kShowDifferencePercent:
        m_referenceFace = ReferenceFace::Percent;
        break;
    case MapCmd::kColorByDifference:
        m_nColorMode = m_nColorMode == 2 ? 0 : 2;
        break;
    default:
        return;
    }
    RememberReferenceFace(Document()->Settings(), m_referenceFace);
    // The graph holds computed values and has to be refilled; GridText() reads the face afresh.
    if (!m_bNumeric) UpdateDifferenceSurface();
    update();
}

double CMapView::LargestDifference() const {
    const int nRef = ReferenceSlot();
    if (!m_pMap || nRef < 0) return 0.0;
    double dLargest = 0.0;
    for (int r = 0; r <= LastRealRow(); ++r)
        for (int c = 0; c <= m_nLastCol; ++c)
            dLargest = std::max(dLargest, std::fabs(Value(0, c, r) - Value(nRef, c, r)));
    return dLargest;
}

QColor CMapView::DifferenceColor(double dDifference, double dLargest) const {
    if (!(dLargest > 0.0) || dDifference == 0.0 || !std::isfinite(dDifference)) return Qt::white;
    const double t = std::min(1.0, std::fabs(dDifference) / dLargest);
    // A difference of -5 with a largest of 10 gives t = 0.5 and a fade of 167, a half-strength
    // blue; full strength stops at 80.
    const int nFade = static_cast<int>(255 - t * 175); // the far end stays readable
    return dDifference > 0 ? QColor(255, nFade, nFade) : QColor(nFade, nFade, 255);
}

bool CMapView::WantsDifferenceSurface() const {
    return m_referenceFace != ReferenceFace::Values && HasCells() &&
           (m_nGraphType == MapGraphType::kMesh || m_nGraphType == MapGraphType::kSolid) &&
           ReferenceSlot() > 0;
}

// Memory 1 minus the reference in units, or in percent of the reference; a change from 0 (an
// infinite percent) stands on the box's top or bottom, as a value beyond the axis does.
double CMapView::SurfaceValue(size_t i) const {
    const std::vector<double>& mine = m_pValues[0];
    const std::vector<double>& ref = m_pValues[static_cast<size_t>(m_nSurfaceSlot)];
    if (i >= mine.size() || i >= ref.size()) return 0.0;
    const double dDelta = mine[i] - ref[i];
    double d = dDelta;
    // Dividing by the absolute value keeps the sign of the change: from -100 to -80 is +20
    // percent. Equal values skip the division, so 0 against 0 stays 0.
    if (m_referenceFace == ReferenceFace::Percent && dDelta != 0.0)
        d = ref[i] == 0.0 ? std::copysign(HUGE_VAL, dDelta) : dDelta / std::fabs(ref[i]) * 100.0;
    if (std::isnan(d)) return 0.0;
    return std::clamp(d, -m_dSurfaceRange, m_dSurfaceRange);
}

void CMapView::FillDifferenceSurface() {
    // SurfaceValue() reads the slot, so it is set first; slot and face also tell
    // UpdateDifferenceSurface() later what was built.
    m_nSurfaceSlot = ReferenceSlot();
    m_surfaceFace = m_referenceFace;
    const size_t nCells = m_pValues[0].size();
    // The box fits the largest finite difference; without any, half the map's range (or 100 %).
    m_dSurfaceRange = HUGE_VAL;
    m_SurfaceValues.assign(nCells, 0.0);
    double dLargest = 0.0;
    // This first pass runs with an unlimited range, so SurfaceValue() returns unclamped values,
    // and infinite percentages are left out of the maximum.
    for (int r = 0; r <= LastRealRow(); ++r)
        for (int c = 0; c <= m_nLastCol; ++c) {
            const double d = SurfaceValue(static_cast<size_t>(r) * m_nStride + c);
            if (std::isfinite(d)) dLargest = std::max(dLargest, std::fabs(d));
        }
    // A range of 0 would leave the box without height. In units, with no cell changed and a map
    // from 0 to 200, the range becomes 100.
    if (!(dLargest > 0.0))
        dLargest = m_referenceFace == ReferenceFace::Percent ? 100.0
                   : m_dMax > m_dMin                         ? (m_dMax - m_dMin) / 2
                                                             : 1.0;
    // Has to be set before the second pass, whose clamp puts infinite values at plus or minus this
    // range.
    m_dSurfaceRange = dLargest;
    for (size_t i = 0; i < nCells; ++i)
        m_SurfaceValues[i] = SurfaceValue(i);
    // A single-row map's floor row lies on the bottom of the box.
    if (m_bSingleRow)
        std::fill(m_SurfaceValues.begin() + std::min<size_t>(nCells, m_nStride),
                  m_SurfaceValues.end(), -m_dSurfaceRange);
}

void CMapView::UpdateDifferenceSurface() {
    const int nWanted = WantsDifferenceSurface() ? ReferenceSlot() : -1;
    // Without a surface both slots are -1 and the face does not matter; with one, a change from
    // units to percent rebuilds it even for the same slot.
    if (!m_pMap || (nWanted == m_nSurfaceSlot && (nWanted < 0 || m_surfaceFace == m_referenceFace)))
        return;
    // SyncGraph() hands over the map's own m_nRotateY, so the angles in use are kept and set again
    // afterwards.
    const int nX = m_Graph.AngleX(), nY = m_Graph.AngleY(), nZ = m_Graph.AngleZ();
    SyncGraph();
    m_Graph.SetAngles(nX, nY, nZ);
    LayoutGraph();
}
