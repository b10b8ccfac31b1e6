#pragma once

#include <QString>

#include <vector>

// Blocks of numbers as spreadsheets put them on the system clipboard: one line per row,
// the values separated by tabs (or by commas when a text has no tab).
namespace MapTextBlock {

struct CBlock {
    int nCols = 0;
    int nRows = 0;
    std::vector<double> values; // row-major, nCols x nRows
};

// Reads a text of numbers. False, and an empty block, when the text is empty, a field is
// not a finite number, or the rows are not all of the same length. A line break at the
// end and "\r\n" line ends are accepted; blanks around a field are ignored.
bool Parse(const QString& strText, CBlock& block);

// One line per row, the given cell texts joined with tabs, each line ending in "\n".
QString Join(const std::vector<QString>& cells, int nCols);

} // namespace MapTextBlock
