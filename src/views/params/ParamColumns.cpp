/*
 * Keeps the widest measured text of each column and derives column positions from these maxima on
 * demand. Reset starts a round of measuring, the Fit methods raise the maxima, and a width set by
 * dragging is held apart from them, so the two can change independently. No position is cached:
 * each query adds up the widths again, so a grown column moves its right-hand neighbours at once.
 */
#include "views/params/ParamColumns.h"

void CParamColumns::Reset(int nImages, int nCharWidth) {
    m_nCharWidth = std::max(1, nCharWidth);
    m_nGap = m_nCharWidth / 2;
    m_nName = m_nUnits = 0;
    m_values.assign(static_cast<size_t>(std::max(0, nImages)), Value{});
    // Columns() counts m_values, so that must already have its new size.
    m_chosen.assign(static_cast<size_t>(Columns()), 0);
}

void CParamColumns::FitName(int nWidth) {
    m_nName = std::max(m_nName, nWidth);
}

// The parts grow separately: texts of 14 + 14 and 7 + 28 pixels need 14 + 28 = 42, more than
// either alone.
bool CParamColumns::FitValue(int k, int nBeforePoint, int nFromPoint) {
    if (k < 0 || k >= Images()) return false;
    Value& v = m_values[static_cast<size_t>(k)];
    const int nOld = Fitted(1 + k);
    v.nBeforePoint = std::max(v.nBeforePoint, nBeforePoint);
    v.nFromPoint = std::max(v.nFromPoint, nFromPoint);
    return Fitted(1 + k) != nOld;
}

void CParamColumns::FitHeader(int k, int nWidth) {
    if (k >= 0 && k < Images()) {
        Value& v = m_values[static_cast<size_t>(k)];
        v.nHeader = std::max(v.nHeader, nWidth);
    }
}

void CParamColumns::FitUnits(int nWidth) {
    m_nUnits = std::max(m_nUnits, nWidth);
}

void CParamColumns::SetChosenWidth(int nColumn, int nWidth) {
    if (nColumn < 0) return;
    if (static_cast<size_t>(nColumn) >= m_chosen.size())
        m_chosen.resize(static_cast<size_t>(nColumn) + 1, 0);
    m_chosen[static_cast<size_t>(nColumn)] = std::max(0, nWidth);
}

// What the texts of a column need: the name with a gap before the values, a value with a
// gap on each side, the units after their indent with a gap at the end.
int CParamColumns::Fitted(int nColumn) const {
    if (nColumn == kNameColumn) return m_nName + m_nGap;
    if (nColumn == UnitsColumn()) return kUnitsIndent + m_nUnits + m_nGap;
    const Value& v = m_values[static_cast<size_t>(nColumn - 1)];
    return std::max(v.nBeforePoint + v.nFromPoint, v.nHeader) + 2 * m_nGap;
}

int CParamColumns::ColumnWidth(int nColumn) const {
    if (nColumn < 0 || nColumn >= Columns()) return 0;
    const int nChosen =
        static_cast<size_t>(nColumn) < m_chosen.size() ? m_chosen[static_cast<size_t>(nColumn)] : 0;
    // A chosen width can only widen a column; text is not cut off.
    return std::max(Fitted(nColumn), nChosen);
}

int CParamColumns::ColumnLeft(int nColumn) const {
    int x = 0;
    for (int c = 0; c < nColumn && c < Columns(); ++c)
        x += ColumnWidth(c);
    return x;
}

int CParamColumns::DividerAt(int x, int nSlack) const {
    int nRight = 0;
    for (int c = 0; c < Columns(); ++c) {
        nRight += ColumnWidth(c);
        // Where two dividers are both in reach, the left one wins: with right edges 50 and 54 and
        // a slack of 3, x = 52 gives the first.
        if (x >= nRight - nSlack && x <= nRight + nSlack) return c;
    }
    return -1;
}

int CParamColumns::PointX(int k) const {
    if (k < 0 || k >= Images()) return 0;
    // With a right edge of 100, a gap of 4 and 21 pixels from the point on, the point stands at
    // 75.
    return ValueRight(k) - m_nGap - m_values[static_cast<size_t>(k)].nFromPoint;
}

size_t CParamColumns::PointIndex(std::string_view text) {
    const size_t i = text.find('.');
    return i == std::string_view::npos ? text.size() : i;
}
