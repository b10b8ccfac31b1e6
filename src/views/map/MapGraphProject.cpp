// Rotation, axis scaling, projection and the solid graph's quads of the map graphs.
#include "views/map/MapGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kDegToRad = 0.017453292980854542;
// Screen coordinates and depths stay far inside int; a value far outside the box (or a
// range of no width) can not push a conversion out of range.
constexpr double kCoordLimit = 1.0e6;

// Converts toward zero, 3.7 to 3 and -3.7 to -3. NaN is tested first because clamping does not
// remove it, and casting NaN or a value beyond int is undefined.
int Truncate(double d) {
    if (!(d == d)) return 0;
    d = std::clamp(d, -kCoordLimit, kCoordLimit);
    return static_cast<int>(d);
}

// Centre and scale of an axis from its first and last positions; an axis of no width
// (one column, equal end labels) or of no finite width keeps the scale at 200.
void AxisTerms(double d0, double d1, double& dCentre, double& dScale) {
    // Maps the axis to -100 .. 100 around its centre: positions 10 and 50 give centre 30 and scale
    // 5. A falling axis gets a negative scale, so its first position still lands on -100.
    dCentre = (d0 + d1) * 0.5;
    const double dSpan = d1 - d0;
    dScale = 200.0 / dSpan;
    if (dSpan == 0.0 || !std::isfinite(dScale) || !std::isfinite(dCentre)) {
        dCentre = std::isfinite(d0) ? d0 : 0.0;
        dScale = 200.0;
    }
}

} // namespace

CMapGraph::CMapGraph() = default;

void CMapGraph::SetData(const CMapGraphData& data) {
    m_Data = data;
    m_Data.nCols = std::max(0, m_Data.nCols);
    m_Data.nRows = std::max(0, m_Data.nRows);
    m_Data.nSlots = std::clamp(m_Data.nSlots, 0, 8);
    m_bHasData = m_Data.nCols > 0 && m_Data.nRows > 0;
    if (!m_bHasData) m_Data.nSlots = 0;
    for (int k = 0; k < 8; ++k) {
        // The slots in use are the unbroken run of non-null arrays from slot 0. With nSlots 3 and
        // pValues[1] null, k = 1 lowers the count to 1 and the third image is left out too.
        if (k >= m_Data.nSlots || !m_Data.pValues[k]) m_Data.nSlots = std::min(m_Data.nSlots, k);
        // Twice the cell count: the second half repeats the points column by column for drawing
        // column lines.
        m_Points[k].assign(k < m_Data.nSlots ? 2 * static_cast<size_t>(Cells()) : 0, QPoint());
        m_bPointsStale[k] = false;
    }
    m_Depth.assign(static_cast<size_t>(Cells()), 0);
    m_Quads.clear();
    m_nAngleY = -m_Data.nRotateY;
    // Rotation comes first and without projecting, since the axis terms are still those of the old
    // map; ComputeScaling then projects once with both.
    ComputeRotation(false);
    ComputeScaling();
}

void CMapGraph::ClearData() {
    m_Data = CMapGraphData();
    m_bHasData = false;
    for (auto& points : m_Points)
        points.clear();
    m_bPointsStale = {};
    for (auto& drawn : m_Drawn)
        drawn.clear();
    m_bSampled = false;
    m_Depth.clear();
    m_Quads.clear();
    m_bQuadsStale = false;
}

void CMapGraph::SetGraphType(int nType) {
    m_nGraphType = nType;
    ComputeRotation(false);
}

// The smaller side alone sets the scale: 540 pixels give 2.0 in the row and column graphs, which
// makes the 200-unit cube 400 pixels wide, while the other graphs need 680 pixels for the same. A
// negative size counts as 0.
void CMapGraph::SetClientSize(int cx, int cy) {
    const int m = std::max(0, std::min(cx, cy));
    if (m_nGraphType == MapGraphType::kRows || m_nGraphType == MapGraphType::kCols) {
        m_dProjScale = m * 0.003703703703703704;
        m_nCenterX = cx / 2 + cx / 20;
        m_nCenterY = cy / 2;
    } else {
        m_dProjScale = m * 0.0029411764705882353;
        m_nCenterX = cx / 2;
        m_nCenterY = cy / 2 - cy / 20;
    }
    ComputeScaling();
}

int CMapGraph::NormalizeAngle(int nAngle) {
    // Both formulas give % a positive operand, as its result would otherwise be negative: -200
    // gives 179 - 379 % 360 = 160, and 190 gives 369 % 360 - 179 = -170. Both -180 and 180 stay as
    // they are.
    if (nAngle < -180) return 179 - ((179 - nAngle) % 360);
    if (nAngle > 180) return ((nAngle + 179) % 360) - 179;
    return nAngle;
}

void CMapGraph::ComputeRotation(bool bReproject) {
    if (m_nGraphType == MapGraphType::kCols) {
        // Sine 1 and cosine 0 on all three axes make Project swap the axes: the row position
        // becomes horizontal, the value stays vertical and the column goes into depth, so the
        // column lines lie behind one another.
        m_dRot = {1, 0, 1, 0, 1, 0};
    } else if ((m_nGraphType == MapGraphType::kMesh || m_nGraphType == MapGraphType::kSolid) &&
               !m_Data.bSingleRow) {
        m_nAngleX = NormalizeAngle(m_nAngleX);
        m_nAngleY = NormalizeAngle(m_nAngleY);
        m_nAngleZ = NormalizeAngle(m_nAngleZ);
        const int nAngles[3] = {m_nAngleX, m_nAngleY, m_nAngleZ};
        for (int i = 0; i < 3; ++i) {
            m_dRot[i * 2] = std::sin(nAngles[i] * kDegToRad);
            m_dRot[i * 2 + 1] = std::cos(nAngles[i] * kDegToRad);
        }
    } else if (m_nGraphType != MapGraphType::kNumbers) {
        m_dRot = {0, 1, 0, 1, 0, 1};
    }
    if (bReproject) ProjectAll();
}

double CMapGraph::ColPos(int nCol) const {
    // A wrong count discards the whole axis, a non-finite entry just itself; the index takes its
    // place.
    if (m_Data.colAxis.size() == static_cast<size_t>(m_Data.nCols) && nCol >= 0 &&
        nCol < m_Data.nCols && std::isfinite(m_Data.colAxis[nCol]))
        return m_Data.colAxis[nCol];
    return nCol;
}

double CMapGraph::RowPos(int nRow) const {
    if (m_Data.rowAxis.size() == static_cast<size_t>(m_Data.nRows) && nRow >= 0 &&
        nRow < m_Data.nRows && std::isfinite(m_Data.rowAxis[nRow]))
        return m_Data.rowAxis[nRow];
    return nRow;
}

// No bounds are checked, so slot, column and row must be valid. It reads the view's live array,
// which is why changed values show up on the next projection without a new SetData.
double CMapGraph::Value(int nSlot, int nCol, int nRow) const {
    return m_Data.pValues[nSlot][static_cast<size_t>(nRow) * m_Data.nCols + nCol];
}

void CMapGraph::ComputeScaling() {
    if (m_bHasData) {
        AxisTerms(ColPos(0), ColPos(m_Data.nCols - 1), m_dAxis[0], m_dAxis[3]);
        AxisTerms(m_Data.dMin, m_Data.dMax, m_dAxis[1], m_dAxis[4]);
        // A single-row map has nRows 2 with its floor row and takes the other branch; a lone row
        // has no span, so it is centred on itself.
        if (m_Data.nRows <= 1) {
            m_dAxis[2] = (RowPos(0) + RowPos(0)) * 0.5;
            m_dAxis[5] = 200.0;
        } else {
            AxisTerms(RowPos(0), RowPos(m_Data.nRows - 1), m_dAxis[2], m_dAxis[5]);
        }
    }
    ProjectAll();
}

bool CMapGraph::UsesPerspective() const {
    return m_bPerspective &&
           (m_nGraphType == MapGraphType::kMesh || m_nGraphType == MapGraphType::kSolid) &&
           !m_Data.bSingleRow;
}

QPoint CMapGraph::Project(double x, double v, double y, int* pDepth) const {
    double X = (x - m_dAxis[0]) * m_dAxis[3];
    double V = (v - m_dAxis[1]) * m_dAxis[4];
    double Y = (y - m_dAxis[2]) * m_dAxis[5];
    const double dSinX = m_dRot[0], dCosX = m_dRot[1];
    const double dSinY = m_dRot[2], dCosY = m_dRot[3];
    const double dSinZ = m_dRot[4], dCosZ = m_dRot[5];
    // Rolls, turns, then tilts; another order gives another picture. Each step needs both old
    // coordinates, hence the temporaries. A zero sine can skip its step because it comes from
    // angle 0: at 180 degrees the computed sine is tiny but not 0, so the cosine of -1 still
    // applies.
    if (dSinZ != 0.0) { // roll
        const double X1 = dSinZ * V + dCosZ * X;
        V = dCosZ * V - dSinZ * X;
        X = X1;
    }
    if (dSinY != 0.0) { // turn
        const double X1 = dSinY * Y + dCosY * X;
        Y = dCosY * Y - dSinY * X;
        X = X1;
    }
    if (dSinX != 0.0) { // tilt
        const double Y1 = dCosX * Y + dSinX * V;
        V = dCosX * V - dSinX * Y;
        Y = Y1;
    }
    int sx, sy, nDepth;
    if (UsesPerspective()) {
        // Distance from the eye, kept at 1 or more so that a point at or behind the eye can not
        // divide by zero or flip over. A point 100 units behind the centre shrinks by 1000 / 1100
        // = 0.91, one 100 units in front grows by 1000 / 900 = 1.11.
        const double D = std::max(m_dEyeDistance + Y, 1.0);
        const double dFactor = m_dEyeDistance / D;
        sx = Truncate(dFactor * X * m_dProjScale) + m_nCenterX;
        sy = m_nCenterY - Truncate(dFactor * V * m_dProjScale);
        nDepth = Truncate(m_dProjScale * D);
    } else {
        sx = Truncate(m_dProjScale * X) + m_nCenterX;
        sy = m_nCenterY - Truncate(m_dProjScale * V);
        nDepth = Truncate(m_dProjScale * Y);
    }
    if (pDepth) *pDepth = nDepth;
    return QPoint(sx, sy);
}

void CMapGraph::ProjectAll() {
    if (!m_bHasData || m_nGraphType == MapGraphType::kNumbers) return;
    const double C0 = ColPos(0), C1 = ColPos(m_Data.nCols - 1);
    const double R0 = RowPos(0), R1 = RowPos(m_Data.nRows - 1);
    const double dMin = m_Data.dMin, dMax = m_Data.dMax;
    // The walls stand behind the data as seen at the current turn: at -45 that is the last row and
    // the last column. DrawAxes picks YD and XB by the same tests, and Draw reads the table below
    // as runs of 5, 4 and 4 points, so all three have to change together.
    const double W = (m_nAngleY < -90 || m_nAngleY > 90) ? R0 : R1;
    const double S = m_nAngleY > 0 ? C0 : C1;
    const double box[13][3] = {
        {C0, dMin, R0}, {C0, dMin, R1}, {C1, dMin, R1}, {C1, dMin, R0}, {C0, dMin, R0},
        {C0, dMin, W},  {C0, dMax, W},  {C1, dMax, W},  {C1, dMin, W},  {S, dMin, R0},
        {S, dMax, R0},  {S, dMax, R1},  {S, dMin, R1},
    };
    for (int i = 0; i < 13; ++i)
        m_BoxPoints[i] = Project(box[i][0], box[i][1], box[i][2]);

    ChooseDrawnLines();
    for (int k = 0; k < m_Data.nSlots; ++k) {
        if (m_bSampled) {
            m_bPointsStale[k] = true; // projected when asked for (EnsurePoints)
            if (k == 0 || m_nGraphType != MapGraphType::kSolid)
                ProjectDrawn(k); // the solid shows slot 1
        } else {
            ProjectSlot(k);
        }
    }
    // Cleared before BuildQuads, whose EnsureDrawn would otherwise project slot 1 a second time.
    m_bDrawnStale = false;
    if (m_nGraphType == MapGraphType::kSolid) BuildQuads();
}

// Every cell's point of one slot (and slot 1's depths).
void CMapGraph::ProjectSlot(int nSlot) const {
    const int nCols = m_Data.nCols, nRows = m_Data.nRows, nCells = Cells();
    std::vector<QPoint>& points = m_Points[nSlot];
    for (int r = 0; r < nRows; ++r) {
        const double y = RowPos(r);
        for (int c = 0; c < nCols; ++c) {
            const int i = r * nCols + c;
            int* pDepth = nSlot == 0 ? &m_Depth[i] : nullptr;
            points[i] = Project(ColPos(c), Value(nSlot, c, r), y, pDepth);
            // The same point again in column order: with 5 columns and 3 rows, row 1 column 2 is
            // entry 7 and also entry 15 + 2 * 3 + 1 = 22.
            points[nCells + c * nRows + r] = points[i];
        }
    }
    m_bPointsStale[nSlot] = false;
}

void CMapGraph::EnsurePoints(int nSlot) const {
    if (nSlot >= 0 && nSlot < m_Data.nSlots && m_bPointsStale[nSlot]) ProjectSlot(nSlot);
}

// Evenly spread lines, the first and the last included; every line when they fit.
void CMapGraph::ChooseDrawnLines() {
    // The larger limit goes to the axis that runs along the lines: in the row graph the columns
    // are points on a line.
    const int nMaxCols = m_nGraphType == MapGraphType::kRows ? kMaxDrawPoints : kMaxDrawLines;
    const int nMaxRows = m_nGraphType == MapGraphType::kCols ? kMaxDrawPoints : kMaxDrawLines;
    // One axis over its limit is enough to switch both to lists; an axis within its limit then
    // lists all its lines.
    m_bSampled = m_Data.nCols > nMaxCols || m_Data.nRows > nMaxRows;
    auto spread = [](int n, int nMax, std::vector<int>& out) {
        // For 385 lines and a limit of 192, entry j is j * 384 / 191: 0, 2, 4 and so on up to 384.
        // As m does not exceed n, the entries rise strictly and no line comes twice; long long
        // keeps the product from overflowing.
        const int m = std::min(n, nMax);
        out.resize(static_cast<size_t>(m));
        for (int j = 0; j < m; ++j)
            out[static_cast<size_t>(j)] =
                m < 2 ? 0 : static_cast<int>((static_cast<long long>(j) * (n - 1)) / (m - 1));
    };
    if (!m_bSampled) {
        m_DrawCols.clear();
        m_DrawRows.clear();
        for (auto& drawn : m_Drawn)
            drawn.clear();
        m_DrawnDepth.clear();
        return;
    }
    spread(m_Data.nCols, nMaxCols, m_DrawCols);
    spread(m_Data.nRows, nMaxRows, m_DrawRows);
}

// Same layout as ProjectSlot, but points are stored by position among the drawn lines, while
// values and axis positions are looked up by the map's own numbers.
void CMapGraph::ProjectDrawn(int nSlot) const {
    const int nCols = static_cast<int>(m_DrawCols.size());
    const int nRows = static_cast<int>(m_DrawRows.size());
    const int nCells = nCols * nRows;
    std::vector<QPoint>& points = m_Drawn[nSlot];
    points.resize(2 * static_cast<size_t>(nCells));
    if (nSlot == 0) m_DrawnDepth.resize(static_cast<size_t>(nCells));
    for (int r = 0; r < nRows; ++r) {
        const int nRow = m_DrawRows[r];
        const double y = RowPos(nRow);
        for (int c = 0; c < nCols; ++c) {
            const int i = r * nCols + c;
            int* pDepth = nSlot == 0 ? &m_DrawnDepth[i] : nullptr;
            points[i] =
                Project(ColPos(m_DrawCols[c]), Value(nSlot, m_DrawCols[c], nRow), y, pDepth);
            points[nCells + c * nRows + r] = points[i];
        }
    }
}

void CMapGraph::EnsureDrawn() const {
    if (!m_bSampled || !m_bDrawnStale) return;
    m_bDrawnStale = false;
    // Slot 1 is enough, as ProjectCells handles changed values of that slot alone.
    if (m_Data.nSlots > 0) ProjectDrawn(0);
}

void CMapGraph::ProjectCells(int nC0, int nR0, int nC1, int nR1) {
    if (!m_bHasData || m_nGraphType == MapGraphType::kNumbers || m_Data.nSlots == 0) return;
    const int nLastRealRow = m_Data.bSingleRow ? 0 : m_Data.nRows - 1;
    nC0 = std::max(nC0, 0);
    nR0 = std::max(nR0, 0);
    nC1 = std::min(nC1, m_Data.nCols - 1);
    nR1 = std::min(nR1, nLastRealRow);
    const int nCols = m_Data.nCols, nRows = m_Data.nRows, nCells = Cells();
    if (m_bSampled) {
        m_bDrawnStale = true; // the drawn lines are projected again before they are drawn
        m_bQuadsStale = m_nGraphType == MapGraphType::kSolid;
        // If the full points of slot 1 are already waiting, their later projection reads the new
        // values anyway. Once something has asked for them, they are kept current cell by cell
        // below.
        if (m_bPointsStale[0]) return;
    }
    std::vector<QPoint>& points = m_Points[0];
    for (int r = nR0; r <= nR1; ++r)
        for (int c = nC0; c <= nC1; ++c) {
            const int i = r * nCols + c;
            points[i] = Project(ColPos(c), Value(0, c, r), RowPos(r), &m_Depth[i]);
            points[nCells + c * nRows + r] = points[i];
        }
    m_bQuadsStale = m_nGraphType == MapGraphType::kSolid;
}

int CMapGraph::RampIndex(double dValue, double dMin, double dMax) {
    const double dRange = dMax - dMin;
    if (!(dRange > 0.0) || !std::isfinite(dRange)) return dValue > dMin ? 255 : 0;
    // A tiny allowance keeps MAX itself on 250 where the division rounds just below it.
    const double dIndex = (dValue - dMin) / dRange * 250.0 + 1e-9;
    // Also catches a NaN value, which fails the comparison. For MIN 0 and MAX 100, a value of 50
    // gives 125, 100 gives 250, and 102 or more gives 255.
    if (!(dIndex > 0.0)) return 0;
    return dIndex >= 255.0 ? 255 : static_cast<int>(dIndex);
}

void CMapGraph::BuildQuads() const {
    m_bQuadsStale = false;
    if (m_nGraphType != MapGraphType::kSolid || !m_bHasData || m_Data.nSlots == 0) {
        m_Quads.clear();
        return;
    }
    EnsureDrawn();
    const double dMin = m_Data.dMin, dMax = m_Data.dMax;
    if (m_bSampled) {
        // Quads between the drawn lines, coloured by the mean of their corners.
        const int nCols = static_cast<int>(m_DrawCols.size());
        const int nRows = static_cast<int>(m_DrawRows.size());
        m_Quads.clear();
        m_Quads.reserve(static_cast<size_t>(std::max(0, nCols - 1)) * std::max(0, nRows - 1));
        for (int r = 0; r + 1 < nRows; ++r)
            for (int c = 1; c < nCols; ++c) {
                const int i = r * nCols + c, j = i + nCols;
                // The sum serves as well as the mean, since only the order counts; four depths of
                // at most 1.0e6 each fit an int.
                const int nDepth =
                    m_DrawnDepth[i] + m_DrawnDepth[j] + m_DrawnDepth[i - 1] + m_DrawnDepth[j - 1];
                const int c0 = m_DrawCols[c - 1], c1 = m_DrawCols[c];
                const int r0 = m_DrawRows[r], r1 = m_DrawRows[r + 1];
                const double v =
                    (Value(0, c0, r0) + Value(0, c0, r1) + Value(0, c1, r1) + Value(0, c1, r0)) *
                    0.25;
                // nCorner is a position among the drawn points here, matching the m_Drawn array
                // that DrawData indexes with it.
                m_Quads.push_back({i - 1, nDepth, m_Ramp.RampColor(RampIndex(v, dMin, dMax))});
            }
        std::stable_sort(m_Quads.begin(), m_Quads.end(),
                         [](const Quad& a, const Quad& b) { return a.nDepth > b.nDepth; });
        return;
    }
    const int nCols = m_Data.nCols, nLastCol = nCols - 1, nLastRow = m_Data.nRows - 1;
    m_Quads.clear();
    m_Quads.reserve(static_cast<size_t>(std::max(0, nLastCol)) * std::max(0, nLastRow));
    if (m_Data.bSingleRow) {
        for (int c = 0; c < nLastCol; ++c) {
            // Each quad lies between the real row and the floor row but is coloured by the two
            // real values alone. With every depth 0, the stable sort keeps the column order.
            const double v = (Value(0, c, 0) + Value(0, c + 1, 0)) * 0.5;
            m_Quads.push_back({c, 0, m_Ramp.RampColor(RampIndex(v, dMin, dMax))});
        }
    } else {
        for (int r = 0; r < nLastRow; ++r)
            for (int c = 1; c <= nLastCol; ++c) {
                const int i = r * nCols + c, j = i + nCols;
                const int nDepth = m_Depth[i] + m_Depth[j] + m_Depth[i - 1] + m_Depth[j - 1];
                const double v = (Value(0, c - 1, r) + Value(0, c - 1, r + 1) + Value(0, c, r + 1) +
                                  Value(0, c, r)) *
                                 0.25;
                m_Quads.push_back({i - 1, nDepth, m_Ramp.RampColor(RampIndex(v, dMin, dMax))});
            }
    }
    // Painter's order, farthest first; equal depths keep their order.
    std::stable_sort(m_Quads.begin(), m_Quads.end(),
                     [](const Quad& a, const Quad& b) { return a.nDepth > b.nDepth; });
}

bool CMapGraph::RotateKey(QChar key) {
    if (m_Data.bSingleRow || key < QChar('1') || key > QChar('9')) return false;
    switch (key.toLatin1()) {
    case '1':
        m_nAngleY += 90;
        break;
    case '2':
        m_nAngleX -= 5;
        break;
    case '3':
        m_nAngleY -= 90;
        break;
    case '4':
        m_nAngleY += 5;
        break;
    case '5':
        ResetRotation();
        return true;
    case '6':
        m_nAngleY -= 5;
        break;
    case '7':
        m_nAngleZ -= 5;
        break;
    case '8':
        m_nAngleX += 5;
        break;
    case '9':
        m_nAngleZ += 5;
        break;
    default:
        return false;
    }
    // In the mesh and solid graphs this also wraps the angle: 135 plus 90 becomes -135.
    ComputeRotation(true);
    return true;
}

void CMapGraph::Rotate(int nDTilt, int nDTurn, int nDRoll) {
    if (m_Data.bSingleRow) return;
    SetAngles(m_nAngleX + nDTilt, m_nAngleY + nDTurn, m_nAngleZ + nDRoll);
}

// Unlike SetData, which resets the turn alone, this restores tilt and roll too.
void CMapGraph::ResetRotation() {
    SetAngles(kDefaultTilt, -m_Data.nRotateY, 0);
}

void CMapGraph::SetAngles(int nX, int nY, int nZ) {
    // Angles are brought into range here too, so that no sequence of steps can overflow.
    m_nAngleX = NormalizeAngle(nX);
    m_nAngleY = NormalizeAngle(nY);
    m_nAngleZ = NormalizeAngle(nZ);
    ComputeRotation(true);
}

QString CMapGraph::RotationText() const {
    if (m_Data.bSingleRow) return QString();
    return QStringLiteral("%1 %2 %3").arg(-m_nAngleX).arg(-m_nAngleY).arg(m_nAngleZ);
}

void CMapGraph::SetPerspective(bool bOn) {
    m_bPerspective = bOn;
    ProjectAll();
}

QPoint CMapGraph::CellPoint(int nSlot, int nCol, int nRow) const {
    EnsurePoints(nSlot);
    const std::vector<QPoint>& points = m_Points[nSlot];
    // A cell past the stored points gives (0, 0); nSlot is not checked here and must be 0 .. 7.
    const size_t i = static_cast<size_t>(nRow) * m_Data.nCols + nCol;
    return i < points.size() ? points[i] : QPoint();
}

int CMapGraph::HitTest(int x, int y, int& nCol, int& nRow) const {
    if (!m_bHasData) return MapHit::kNoMap;
    if (m_Data.nSlots == 0) return MapHit::kNoImage;
    const int nLastRealRow = m_Data.bSingleRow ? 0 : m_Data.nRows - 1;
    EnsurePoints(0);
    int nBest = -1;
    for (int r = 0; r <= nLastRealRow; ++r)
        for (int c = 0; c < m_Data.nCols; ++c) {
            const QPoint pt = m_Points[0][static_cast<size_t>(r) * m_Data.nCols + c];
            const int nDist = std::abs(pt.x() - x) + std::abs(pt.y() - y);
            // Strictly nearer, so the first cell in row order wins a tie. nCol and nRow receive
            // the nearest cell even when the result is kNoPointNear.
            if (nBest < 0 || nDist < nBest) {
                nBest = nDist;
                nCol = c;
                nRow = r;
            }
        }
    return nBest <= 7 ? MapHit::kCell : MapHit::kNoPointNear;
}

QRect CMapGraph::CellsRect(int nC0, int nR0, int nC1, int nR1) const {
    if (!m_bHasData || m_Data.nSlots == 0 || m_nGraphType == MapGraphType::kNumbers) return QRect();
    // A moved point drags along the line segments to its neighbours, so the block grows by one
    // cell in the direction of the lines: across columns in the row graph, across rows in the
    // column graph, both ways in the others.
    if (m_nGraphType != MapGraphType::kCols) {
        --nC0;
        ++nC1;
    }
    if (m_nGraphType != MapGraphType::kRows) {
        --nR0;
        ++nR1;
    }
    nC0 = std::max(nC0, 0);
    nR0 = std::max(nR0, 0);
    nC1 = std::min(nC1, m_Data.nCols - 1);
    nR1 = std::min(nR1, m_Data.nRows - 1);
    if (nC0 > nC1 || nR0 > nR1) return QRect();
    // The rectangle covers where the points are now; where they were before a change is not
    // included.
    EnsurePoints(0);
    int nLeft = INT32_MAX, nTop = INT32_MAX, nRight = INT32_MIN, nBottom = INT32_MIN;
    for (int r = nR0; r <= nR1; ++r)
        for (int c = nC0; c <= nC1; ++c) {
            const QPoint pt = m_Points[0][static_cast<size_t>(r) * m_Data.nCols + c];
            nLeft = std::min(nLeft, pt.x());
            nRight = std::max(nRight, pt.x());
            nTop = std::min(nTop, pt.y());
            nBottom = std::max(nBottom, pt.y());
        }
    return QRect(QPoint(nLeft, nTop), QPoint(nRight, nBottom)).adjusted(-7, -7, 7, 7);
}

QRgb CMapGraph::LegendColor(int nLine, int nLines) const {
    const int nStep = nLines > 0 ? 255 / nLines : 0;
    return m_Ramp.RampColor(nLine * nStep);
}

QPoint CMapGraph::SelectionPoint(int nCol, int nRow) const {
    // Projects the few selected cells directly, which spares projecting every cell of a large map
    // just to mark them.
    if (m_bPointsStale[0]) return Project(ColPos(nCol), Value(0, nCol, nRow), RowPos(nRow));
    return m_Points[0][static_cast<size_t>(nRow) * m_Data.nCols + nCol];
}
