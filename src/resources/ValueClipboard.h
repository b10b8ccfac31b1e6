#pragma once

#include <cstdint>
#include <vector>

// The process-wide clipboard of raw values shared by map and function copy and paste:
// columns x rows signed raw values, row-major, without the data type they came from.
class ValueClipboard {
public:
    static ValueClipboard& Instance();

    // Sizes the grid and fills it with 0. Returns -1 (and leaves it empty) when the size is
    // negative or the storage cannot be had.
    int Reset(int nColumns, int nRows);
    void Set(int nColumn, int nRow, int64_t nRaw);
    // 0 outside the grid.
    int64_t Get(int nColumn, int nRow) const;
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    bool IsEmpty() const { return m_nColumns == 0 || m_nRows == 0; }

private:
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < m_nColumns && r < m_nRows; }

    std::vector<int64_t> m_data;
    int m_nColumns = 0;
    int m_nRows = 0;
};
