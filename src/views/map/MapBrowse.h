#pragma once

class CMapRes;

// The browse commands' layout rules: they change a map's counts, steps and start address
// in place, so that a definition can be slid over an image until its values look right.
// The fields are not limited to the image (the cells outside it read 0), only kept inside
// the int range.
namespace MapBrowse {

// Cols + nDelta (+1 / -1); when the map is stored row by row (|COLSTEP| < |ROWSTEP|) the
// row step grows (Inc) or shrinks (Dec) by |COLSTEP|, keeping its sign (0 counts as
// negative).
void ChangeCols(CMapRes& map, int nDelta);
// The same for the rows and the column step (column by column storage).
void ChangeRows(CMapRes& map, int nDelta);
// ADDRESS + nDelta.
void MoveStart(CMapRes& map, long long nDelta);
// The distances of Prev / Next Row (|ROWSTEP|) and Prev / Next Map (ROWS x COLS cells).
long long RowDistance(const CMapRes& map);
long long MapDistance(const CMapRes& map);

bool IsRowByRow(const CMapRes& map);       // |COLSTEP| < |ROWSTEP|
bool IsColumnByColumn(const CMapRes& map); // |ROWSTEP| < |COLSTEP|

} // namespace MapBrowse
