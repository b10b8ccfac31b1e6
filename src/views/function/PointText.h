#pragma once

#include <QString>

#include <vector>

// Function points as text on the system clipboard, for spreadsheets and editors: one point
// per line, the engineering x and y separated by a tab.
namespace PointText {

// Lines "x\ty\n" for the points nFirst..nLast of the arrays.
QString Format(const double* pX, const double* pY, int nFirst, int nLast);

// A text read back: every line holds the same number of values (1: y only; 2: x and y),
// separated by tabs, semicolons or blanks. Empty lines at the end are ignored.
struct Parsed {
    bool bOk = false;
    int nColumns = 0;
    std::vector<double> first;  // y (one column) or x (two columns)
    std::vector<double> second; // y of two columns
    QString strError;           // why the text was refused
    int Rows() const { return static_cast<int>(first.size()); }
};
Parsed Parse(const QString& strText);

} // namespace PointText
