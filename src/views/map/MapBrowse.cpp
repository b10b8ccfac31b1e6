/*
 * Edits a map's counts, steps and start address in place, and reports its storage order and browse
 * distances. Changing a count also moves the larger step, so that neighbouring rows or columns
 * keep their spacing.
 */
#include "views/map/MapBrowse.h"

#include "resources/Geometry.h"
#include "resources/MapRes.h"

namespace MapBrowse {

namespace {

// A step moved by nAmount away from zero (nDirection +1) or toward it (-1), keeping its
// sign; a step of 0 or less counts as negative.
int MoveStep(int nStep, long long nAmount, int nDirection) {
    // A step of -16 moved by 2 with direction +1 becomes -18; the sum is 64-bit, so it cannot
    // overflow before the clamp.
    const long long nSign = nStep > 0 ? 1 : -1;
    return Geometry::ClampInt(static_cast<long long>(nStep) + nSign * nDirection * nAmount);
}

} // namespace

bool IsRowByRow(const CMapRes& map) {
    return Geometry::Abs(map.m_nColStep) < Geometry::Abs(map.m_nRowStep);
}

bool IsColumnByColumn(const CMapRes& map) {
    return Geometry::Abs(map.m_nRowStep) < Geometry::Abs(map.m_nColStep);
}

void ChangeCols(CMapRes& map, int nDelta) {
    map.m_nCols = Geometry::ClampInt(static_cast<long long>(map.m_nCols) + nDelta);
    // For 16 columns with step 2 and row step 32, one more column gives 34 = 17 * 2. Equal step
    // sizes match neither order, so they stay unchanged.
    if (IsRowByRow(map))
        map.m_nRowStep = MoveStep(map.m_nRowStep, Geometry::Abs(map.m_nColStep), nDelta);
}

void ChangeRows(CMapRes& map, int nDelta) {
    map.m_nRows = Geometry::ClampInt(static_cast<long long>(map.m_nRows) + nDelta);
    if (IsColumnByColumn(map))
        map.m_nColStep = MoveStep(map.m_nColStep, Geometry::Abs(map.m_nRowStep), nDelta);
}

void MoveStart(CMapRes& map, long long nDelta) {
    map.m_nAddress = Geometry::ClampInt(static_cast<long long>(map.m_nAddress) + nDelta);
}

long long RowDistance(const CMapRes& map) {
    return Geometry::Abs(map.m_nRowStep);
}

long long MapDistance(const CMapRes& map) {
    // Widened before multiplying, as the product of two ints may exceed int.
    return static_cast<long long>(map.m_nRows) * map.m_nCols;
}

} // namespace MapBrowse
