/*
 * Keeps one grid of raw values for the whole process. Reset must size it before Set can store
 * anything; Get then reads cells until the next Reset empties the grid.
 */
#include "resources/ValueClipboard.h"

#include <cstddef>
#include <new>

namespace {
// Far beyond any map (a 64 KiB image holds at most 65536 cells), small enough to allocate.
constexpr long long kMaxCells = 1LL << 24;
} // namespace

ValueClipboard& ValueClipboard::Instance() {
    static ValueClipboard s_clipboard;
    return s_clipboard;
}

int ValueClipboard::Reset(int nColumns, int nRows) {
    m_data.clear();
    m_nColumns = m_nRows = 0;
    // Multiplied as long long, since 70000 x 70000 would overflow an int before the comparison.
    if (nColumns < 0 || nRows < 0 || static_cast<long long>(nColumns) * nRows > kMaxCells)
        return -1;
    try {
        m_data.assign(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Set only once the storage exists, so Inside never admits a cell without memory behind it.
    m_nColumns = nColumns;
    m_nRows = nRows;
    return 0;
}

void ValueClipboard::Set(int nColumn, int nRow, int64_t nRaw) {
    // Column 2, row 3 of a 5-column grid is element 17; a cell outside the grid is dropped.
    if (Inside(nColumn, nRow)) m_data[static_cast<size_t>(nColumn + nRow * m_nColumns)] = nRaw;
}

int64_t ValueClipboard::Get(int nColumn, int nRow) const {
    return Inside(nColumn, nRow) ? m_data[static_cast<size_t>(nColumn + nRow * m_nColumns)] : 0;
}
