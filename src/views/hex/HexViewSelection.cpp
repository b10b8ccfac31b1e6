// The hex view's caret, selection, hit testing and the repaints they cause.
#include "views/hex/HexView.h"

#include "document/OrvelDoc.h"

#include <algorithm>

// Returns the address of the first byte of the cell under the point, or a code: -4 with nothing to
// hit, -1 left of the cells, -2 right of the last column, -3 in the header. The address may lie
// beyond the image; SetCaret turns that down.
int CHexView::HitTest(int x, int y) const {
    if (Document()->m_nCount <= 0 || RowBlockHeight() <= 0) return -4;
    int nColumn = 0;
    if (m_bAscii && x >= m_nAsciiLeft) {
        nColumn = (x - m_nAsciiLeft) / (2 * m_nCharWidth * m_nCellBytes);
    } else {
        if (x - m_nHexLeft < 0) return -1;
        nColumn = (x - m_nHexLeft) / std::max(1, m_nCellWidth);
    }
    if (nColumn >= m_nColumns) return -2;
    if (y - m_nHeaderHeight < 0) return -3;
    const int nRow = (y - m_nHeaderHeight) / RowBlockHeight();
    // With 16 word columns and the top at 0x100, row 1 and column 3 give (3 + 16) * 2 = 38 bytes,
    // hence 0x126.
    const long long a =
        (static_cast<long long>(nColumn) + 1LL * nRow * m_nColumns) * m_nCellBytes + m_nTopAddress;
    return static_cast<int>(std::min<long long>(a, INT_MAX));
}

QRect CHexView::CellRect(int a, int k) const {
    // An address off screen or an unknown slot gives an empty rectangle.
    if (a < m_nTopAddress || a >= m_nEndAddress || k < 0 || k >= Document()->m_nCount) return {};
    const int n = BytesPerRow();
    const int nRow = (a - m_nTopAddress) / n;
    const int nColumn = (a - m_nTopAddress) % n / m_nCellBytes;
    return QRect(m_nHexLeft + nColumn * m_nCellWidth,
                 m_nHeaderHeight + nRow * RowBlockHeight() + k * m_nLineHeight, m_nCellWidth,
                 m_nLineHeight);
}

// Returns 0 when the selection changed, 1 when it was already so, -1 for a negative address and -2
// for one past the image. The selection collapses to the caret's cell.
int CHexView::SetCaret(int a) {
    if (a < 0) return -1;
    if (a >= Document()->m_nSize) return -2;
    if (m_nCellBytes == 2) a &= ~1;
    const int nEnd = a + m_nCellBytes - 1;
    if (m_nSelStart == a && m_nSelEnd == nEnd && m_nCaret == a) return 1;
    // The old bounds are kept because RepaintSelectionChange compares them with the members, which
    // must hold the new ones by then.
    const int nOldStart = m_nSelStart;
    const int nOldEnd = m_nSelEnd;
    m_nSelStart = m_nCaret = a;
    m_nSelEnd = nEnd;
    if (a < m_nTopAddress || a >= m_nEndAddress) EnsureVisible(a);
    RepaintSelectionChange(nOldStart, nOldEnd);
    return 0;
}

// The caret stays the anchor; in word modes both ends of the selection cover whole words.
int CHexView::ExtendSelection(int a) {
    const bool bWord = m_nCellBytes == 2;
    if (bWord) a &= ~1;
    if (a < 0) return -1;
    if (a >= Document()->m_nSize) return -2;
    int nStart = 0;
    int nEnd = 0;
    // Word mode with the caret at 0x10: going back to 0x0C selects 0x0C to 0x11, going on to 0x14
    // selects 0x10 to 0x15. The caret's own word stays inside either way.
    if (a < m_nCaret) {
        nStart = a;
        nEnd = bWord ? m_nCaret | 1 : m_nCaret;
    } else {
        nStart = bWord ? m_nCaret & ~1 : m_nCaret;
        nEnd = bWord ? a | 1 : a;
    }
    if (nStart == m_nSelStart && nEnd == m_nSelEnd) return 1;
    const int nOldStart = m_nSelStart;
    const int nOldEnd = m_nSelEnd;
    m_nSelStart = nStart;
    m_nSelEnd = nEnd;
    RepaintSelectionChange(nOldStart, nOldEnd);
    return 0;
}

void CHexView::ExtendSelectionBy(int nDelta) {
    // The end away from the caret is the one that moves.
    const int nMoving = m_nSelStart == m_nCaret ? m_nSelEnd : m_nSelStart;
    const long long a = static_cast<long long>(nMoving) + nDelta;
    // A step below 0 becomes -1, which ExtendSelection refuses, so the selection stays as it is.
    ExtendSelection(static_cast<int>(std::clamp<long long>(a, -1, INT_MAX)));
}

// Repaints the bytes that entered or left the selection.
void CHexView::RepaintSelectionChange(int nOldStart, int nOldEnd) {
    const int s = m_nSelStart;
    const int e = m_nSelEnd;
    // The ranges don't touch, so both are repainted whole. Otherwise just the difference at each
    // end is: growing 0x10-0x13 to 0x10-0x15 repaints 0x14 and 0x15.
    if (e < nOldStart || s > nOldEnd) {
        RepaintBytes(nOldStart, nOldEnd, false);
        RepaintBytes(s, e, false);
        return;
    }
    if (s != nOldStart) RepaintBytes(std::min(s, nOldStart), std::max(s, nOldStart) - 1, false);
    if (e != nOldEnd) RepaintBytes(std::min(e, nOldEnd) + 1, std::max(e, nOldEnd), false);
}

// The cells, ASCII boxes and graph slices of the bytes a0..a1 that are on screen: the first
// memory line only, or every line of the row block when bAllLines.
void CHexView::RepaintBytes(int a0, int a1, bool bAllLines) {
    // Clipping to the screen first bounds the row loop, however large the selection.
    a0 = std::max(a0, m_nTopAddress);
    a1 = std::min(a1, m_nEndAddress - 1);
    if (a0 > a1) return;
    const int n = BytesPerRow();
    const int nBlock = RowBlockHeight();
    const int nHeight = bAllLines ? nBlock : m_nLineHeight;
    QRegion region;
    const int nFirstRow = (a0 - m_nTopAddress) / n;
    const int nLastRow = (a1 - m_nTopAddress) / n;
    for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow) {
        const int nRowStart = m_nTopAddress + nRow * n;
        const int j0 = std::max(a0, nRowStart) - nRowStart;
        const int j1 = std::min(a1, nRowStart + n - 1) - nRowStart;
        const int y = m_nHeaderHeight + nRow * nBlock;
        const int c0 = j0 / m_nCellBytes;
        const int c1 = j1 / m_nCellBytes;
        region += QRect(m_nHexLeft + c0 * m_nCellWidth, y, (c1 - c0 + 1) * m_nCellWidth, nHeight);
        if (m_bAscii) {
            const int nBox = 2 * m_nCharWidth;
            // Whole cells: a word cell's two bytes change colour together.
            const int b0 = c0 * m_nCellBytes;
            const int b1 = std::min(n - 1, (c1 + 1) * m_nCellBytes - 1);
            region += QRect(m_nAsciiLeft + b0 * nBox, y, (b1 - b0 + 1) * nBox, nHeight);
        }
    }
    if (m_bGraph) {
        // Widened by a byte on both sides, since the lines to the neighbouring points cross the
        // changed slice. The top is held below the header.
        const int y0 = std::max(m_nHeaderHeight, GraphY(a0 - 1));
        const int y1 = GraphY(a1 + 1) + 1;
        region += QRect(m_nGraphLeft, y0, kGraphWidth, std::max(1, y1 - y0 + 1));
    }
    update(region);
}

void CHexView::AdjustSelection(int nDelta) {
    // Cells with the high byte first use 0x02, those with the low byte first 0x22.
    const int nType = m_nDataType == 0 ? 0x01 : m_nDataType == 1 ? 0x02 : 0x22;
    COrvelDoc& doc = *Document();
    // Bytes beyond the image would be ignored anyway; stopping at its end saves the walk.
    const long long nLast = std::min<long long>(m_nSelEnd, doc.m_nSize - 1LL);
    // Steps by whole cells, so a word is adjusted once as a unit and not once per byte.
    for (long long a = std::max(0, m_nSelStart); a <= nLast; a += m_nCellBytes)
        doc.AdjustValue(static_cast<int>(a), nType, nDelta);
}
