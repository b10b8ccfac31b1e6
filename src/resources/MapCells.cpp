// CMapRes: cell arithmetic, typed access and the block operations of the map view.
#include "base/MemorySet.h"
#include "resources/Geometry.h"
#include "resources/MapRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/Scaling.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueWrite.h"

#include <algorithm>

namespace {

using Block = CMapRes::Block;

// Rows outer, columns inner: the order every block command meets its cells in.
template <class F> void ForEachCell(const Block& b, F&& f) {
    // Both ends are inclusive, and a block whose end lies before its start visits nothing. The
    // callback takes the column first. Commands that convert in one pass and write in a second
    // pair the two by counting, so this order must stay the same for both.
    for (int r = b.r0; r <= b.r1; ++r)
        for (int c = b.c0; c <= b.c1; ++c)
            f(c, r);
}

// Names the cell a value was meant for, counted from 0, so that a refusal can point at it.
RefusedValue Cell(int c, int r) {
    RefusedValue where;
    where.nCol = c;
    where.nRow = r;
    return where;
}

// Accepts the corners in either order and cuts them to the shown cells. A block wholly off the
// map, or any block of a map that shows no cells, comes back with its end before its start, which
// callers test with Empty(). On a map of 8 columns, columns 9 to 5 become 5 to 7.
Block ClipBlock(const CMapRes& map, int nC0, int nC1, int nR0, int nR1) {
    if (nC0 > nC1) std::swap(nC0, nC1);
    if (nR0 > nR1) std::swap(nR0, nR1);
    return {std::max(nC0, 0), std::min(nC1, map.ShownCols() - 1), std::max(nR0, 0),
            std::min(nR1, map.ShownRows() - 1)};
}

std::string Size(int nCols, int nRows) {
    return std::to_string(nCols) + (nCols == 1 ? " column" : " columns") + " x " +
           std::to_string(nRows) + (nRows == 1 ? " row" : " rows");
}

// A block of nCols x nRows meant for the cells from (nC0, nR0) on: refused as a whole when
// it reaches past the map's edge, never cut to fit.
bool RefuseOversized(const CMapRes& map, int nC0, int nR0, int nCols, int nRows, ValueWrite& out) {
    // Room is counted from the starting cell to the map's edge, not to the end of a selection.
    // Callers have already ruled out an empty block, so the start lies on the map and the room is
    // at least one cell each way.
    const int nRoomCols = map.ShownCols() - nC0, nRoomRows = map.ShownRows() - nR0;
    if (nCols <= nRoomCols && nRows <= nRoomRows) return false;
    out.nResult = kValueRefused;
    out.refusal.m_strItem = RefusalName(map);
    out.refusal.m_strReason = "The block of " + Size(nCols, nRows) + " does not fit \"" +
                              out.refusal.m_strItem + "\" from column " + std::to_string(nC0 + 1) +
                              ", row " + std::to_string(nR0 + 1) + ": there is room for " +
                              Size(nRoomCols, nRoomRows) + ". Nothing was written.";
    // WriteValues and PasteBlock skip this refusal when called with bCut and then write the part
    // that fits.
    out.refusal.m_bCutFits = true;
    return true;
}

} // namespace

// A count below 1, or a step of 0 on an axis of more than one cell, leaves nothing that
// could be shown or searched: such a map shows no cells.
int CMapRes::ShownCols() const {
    if (m_nCols < 1 || m_nRows < 1) return 0;
    // With a step of 0 several cells would share one address. A single column or row never uses
    // its step to tell cells apart, so 0 is allowed there.
    if ((m_nColStep == 0 && m_nCols > 1) || (m_nRowStep == 0 && m_nRows > 1)) return 0;
    return std::min(m_nCols, kMaxAxisCells);
}

// The row count is limited a second time, by the total kMaxCells divided by the shown columns, so
// a map that is long both ways still has a bounded number of cells. The early return also keeps
// that division from dividing by 0.
int CMapRes::ShownRows() const {
    const int nCols = ShownCols();
    if (nCols == 0) return 0;
    return std::min({m_nRows, kMaxAxisCells, kMaxCells / nCols});
}

// The longer stride times its count spans the whole map, gaps between rows or columns included.
// With 16 columns of step 1 and 8 rows of step 32 that is 32 * 8 = 256 bytes, though only 16 in
// each 32 hold cells. The sign of a step does not matter, because m_nAddress is the lowest cell
// address either way.
long long CMapRes::CoveredBytes() const {
    const long long cs = Geometry::Abs(m_nColStep), rs = Geometry::Abs(m_nRowStep);
    return rs < cs ? cs * m_nCols : rs * m_nRows;
}

int CMapRes::CellAddress(int nCol, int nRow) const {
    __int128 a = static_cast<__int128>(m_nAddress) + static_cast<__int128>(nCol) * m_nColStep +
                 static_cast<__int128>(nRow) * m_nRowStep;
    // A negative step runs the axis backwards while m_nAddress stays its lowest address. With 4
    // columns of step -2 this adds (1 - 4) * -2 = 6, so column 0 lies at +6 and column 3 at +0.
    // The count is widened before the subtraction because 1 - m_nCols could overflow an int.
    if (m_nColStep < 0)
        a += static_cast<__int128>(1 - static_cast<long long>(m_nCols)) * m_nColStep;
    if (m_nRowStep < 0)
        a += static_cast<__int128>(1 - static_cast<long long>(m_nRows)) * m_nRowStep;
    return Geometry::ToAddress(a);
}

namespace {

// Splits an offset into the index along the outer stride (range-checked) and the index along
// the inner stride (not range-checked); a negative stride counts from the far end.
bool SplitOffset(long long d, long long outerStep, long long outerCount, long long innerStep,
                 long long innerCount, long long& outer, long long& inner) {
    // With a negative stride, index 0 lies at the far end. The shift makes the truncating division
    // land on the right index: for 4 rows of step -16, offsets 48..63 become -15..0 and give row
    // 0, and offsets 0..15 become -63..-48 and give row 3.
    if (outerStep < 0) d += outerCount * outerStep + 1;
    outer = d / outerStep;
    if (outer < 0 || outer >= outerCount) return false;
    d -= outer * outerStep;
    // Undoes the + 1 and the remaining stride, so that d is again the distance from the start of
    // this row or column: -15..0 becomes 0..15 in the example above.
    if (outerStep < 0) d -= outerStep + 1;
    // Index 0 of a backward inner axis is at its highest address. With 16 cells of step -1,
    // distance 15 becomes 0 and gives index 0, while distance 0 becomes -15 and gives index 15.
    if (innerStep < 0) d += (innerCount - 1) * innerStep;
    inner = innerStep != 0 ? d / innerStep : 0;
    return true;
}

} // namespace

// Returns 0 with the cell set, 1 for an address below the map, and 2 or 3 when there is no cell to
// give; nCol and nRow are then untouched. The axis with the longer stride is split off first. The
// index on the other axis is not checked: with 8 columns of step 1 and rows of step 16, offset 26
// gives row 1, column 10 and still returns 0, so callers must compare it with the shown count.
int CMapRes::CellFromAddress(int nAddr, int& nCol, int& nRow) const {
    if (ShownCols() == 0) return 3;
    if (nAddr < m_nAddress) return 1;
    const long long d = static_cast<long long>(nAddr) - m_nAddress;
    long long outer = 0, inner = 0;
    // The outer index is range-checked against the shown cells as well: a capped axis never
    // yields an index past the ones a caller's cache holds.
    if (Geometry::Abs(m_nColStep) > Geometry::Abs(m_nRowStep)) {
        if (!SplitOffset(d, m_nColStep, m_nCols, m_nRowStep, m_nRows, outer, inner)) return 3;
        if (outer >= ShownCols()) return 3;
        nCol = static_cast<int>(outer);
        nRow = Geometry::ClampInt(inner);
        return 0;
    }
    // The column step is not the longer one here, so a row step of 0 means both are 0, and
    // ShownCols() lets that through only for a map of one cell. It must be handled before the
    // split, which divides by the row step.
    if (m_nRowStep == 0) { // both steps 0: a single cell
        if (d >= std::max(ElementSize(), 1)) return 2;
        nCol = nRow = 0;
        return 0;
    }
    if (!SplitOffset(d, m_nRowStep, m_nRows, m_nColStep, m_nCols, outer, inner)) return 2;
    if (outer >= ShownRows()) return 2;
    nRow = static_cast<int>(outer);
    nCol = Geometry::ClampInt(inner);
    return 0;
}

// Without a memory set every read gives 0 and, below, every write is dropped.
int64_t CMapRes::ReadRaw(int nAddr, int nSlot) const {
    return m_pMem ? m_pMem->ReadValue(nAddr, m_nType, nSlot) : 0;
}

void CMapRes::WriteRaw(int nAddr, int64_t nRaw) {
    if (m_pMem) m_pMem->WriteValue(nAddr, m_nType, nRaw);
}

// The value for display, limited by ClampMapDisplay with the map's minimum and maximum. The block
// commands calculate with EngOf instead, so that the display limits do not get into the values
// they write back.
double CMapRes::GetEng(int nAddr, int nSlot) const {
    return ClampMapDisplay(ToEng(ReadRaw(nAddr, nSlot), nSlot), m_dMin, m_dMax);
}

// Writes row after row, with nStride doubles from the start of one row to the next. nStride must
// be at least ShownCols(), and pOut must reach the last shown cell.
void CMapRes::FillValues(int nSlot, double* pOut, int nStride) const {
    const int nCols = ShownCols(), nRows = ShownRows();
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            pOut[static_cast<size_t>(c) + static_cast<size_t>(r) * nStride] =
                GetEng(CellAddress(c, r), nSlot);
}

// Refreshes one cell of a buffer laid out by FillValues, so nStride must be the one used there. It
// reads slot 0, and cells that are not shown are ignored.
void CMapRes::FillCell(double* pOut, int nStride, int nCol, int nRow) const {
    if (nCol < 0 || nRow < 0 || nCol >= ShownCols() || nRow >= ShownRows()) return;
    pOut[static_cast<size_t>(nCol) + static_cast<size_t>(nRow) * nStride] =
        GetEng(CellAddress(nCol, nRow), 0);
}

// Result 1 means nothing was done, either because the cell is not shown or because the dialog was
// cancelled. An accepted value goes through WriteValues as a block of one, so it can be refused
// like any other.
ValueWrite CMapRes::EnterValue(int nCol, int nRow, ValueDialogs& dialogs) {
    if (nCol < 0 || nRow < 0 || nCol >= ShownCols() || nRow >= ShownRows()) return {1, {}};
    double value = GetEng(CellAddress(nCol, nRow), 0);
    const std::string place =
        ", column " + std::to_string(nCol + 1) + ", row " + std::to_string(nRow + 1);
    if (!dialogs.EnterValue(ValueDialogs::kMapValueDialog, value,
                            ValueLabel(*this, place, m_strUnits, Scaling(), m_strFormat)))
        return {1, {}};
    return WriteValues(nCol, nRow, {value}, 1);
}

ValueWrite CMapRes::WriteValues(int nC0, int nR0, const std::vector<double>& values, int nWidth,
                                bool bCut) {
    if (nWidth < 1 || values.empty()) return {};
    // Rounds up, so a last row that is only partly filled still counts: 7 values at width 3 make 3
    // rows, the last with one value.
    const int nHeight = static_cast<int>((values.size() + nWidth - 1) / nWidth);
    const Block b = ClipBlock(*this, nC0, nC0 + nWidth - 1, nR0, nR0 + nHeight - 1);
    // ClipBlock would move a negative start to 0 and shift the values against their cells, so such
    // a start writes nothing.
    if (b.Empty() || nC0 < 0 || nR0 < 0) return {};
    ValueWrite refused;
    if (!bCut && RefuseOversized(*this, nC0, nR0, nWidth, nHeight, refused)) return refused;
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        const size_t i = static_cast<size_t>(c - nC0) + static_cast<size_t>(r - nR0) * nWidth;
        if (i < values.size()) block.Add(Scaling(), m_strFormat, values[i], Cell(c, r));
    });
    // Everything is converted before the first write, so one refused value leaves the whole map as
    // it was.
    if (!block.Ok()) return block.Outcome();
    size_t k = 0;
    // Must skip exactly the cells the first pass skipped: k counts converted values, not cells,
    // and a different test would pair values with the wrong cells.
    ForEachCell(b, [&](int c, int r) {
        const size_t i = static_cast<size_t>(c - nC0) + static_cast<size_t>(r - nR0) * nWidth;
        if (i < values.size()) WriteRaw(CellAddress(c, r), block.Raw(k++));
    });
    return {};
}

// Copies raw values, not engineering ones, from memory slot nSlot. An empty block empties the
// clipboard, and -1 means the clipboard could not take the size.
int CMapRes::CopyBlock(int nC0, int nC1, int nR0, int nR1, int nSlot) const {
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    ValueClipboard& clip = ValueClipboard::Instance();
    if (b.Empty()) return clip.Reset(0, 0);
    if (clip.Reset(b.c1 - b.c0 + 1, b.r1 - b.r0 + 1) != 0) return -1;
    ForEachCell(
        b, [&](int c, int r) { clip.Set(c - b.c0, r - b.r0, ReadRaw(CellAddress(c, r), nSlot)); });
    return 0;
}

// The whole clipboard must fit the map from the block's top-left cell, or the paste is refused
// unless bCut is set. The selection then limits it further: a 3 x 3 clipboard pasted on a 2 x 2
// block with room around it writes only its top-left 2 x 2 values.
ValueWrite CMapRes::PasteBlock(int nC0, int nC1, int nR0, int nR1, bool bCut) {
    Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    const ValueClipboard& clip = ValueClipboard::Instance();
    if (b.Empty() || clip.IsEmpty()) return {};
    ValueWrite refused;
    if (!bCut && RefuseOversized(*this, b.c0, b.r0, clip.Columns(), clip.Rows(), refused))
        return refused;
    // Only cells the clipboard has a value for are written: a smaller clipboard never
    // fills the rest of the block with zeros.
    b.c1 = std::min(b.c1, b.c0 + clip.Columns() - 1);
    b.r1 = std::min(b.r1, b.r0 + clip.Rows() - 1);
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        block.AddRaw(Scaling(), m_strFormat, clip.Get(c - b.c0, r - b.r0), Cell(c, r));
    });
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::ScaleBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs) {
    ScaleRequest request; // Multiply 1, Add 0, Pivot 0, copy before
    if (!dialogs.Scale(request)) return {1, {}};
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {};
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        // Starts from the value without display limits. The pivot is the value that multiplying
        // leaves in place: with pivot 100, multiply 1.5 and add 5, a cell of 120 becomes 100 + 20
        // * 1.5 + 5 = 135.
        const double e = EngOf(ReadRaw(CellAddress(c, r), 0));
        block.Add(Scaling(), m_strFormat,
                  request.dPivot + (e - request.dPivot) * request.dMultiply + request.dAdd,
                  Cell(c, r));
    });
    // The copy has to come before WriteBlock to catch the old values, and is made only when the
    // write will happen, so a refused command leaves the clipboard alone.
    if (block.Ok() && request.bCopyBefore) CopyBlock(b.c0, b.c1, b.r0, b.r1, 0);
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::BlendBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs) {
    BlendRequest request;
    // Tells the dialog how many memories are loaded. The count is limited again afterwards, to the
    // slots of the request and the memories present, before it is used as an index.
    request.nImages = m_pMem ? m_pMem->m_nCount : 0;
    if (!dialogs.Blend(request)) return {1, {}};
    // Weights are slider positions 0..100, of the loaded memories only.
    const int nSources = std::min(std::clamp(request.nImages, 0, BlendRequest::kSlots),
                                  m_pMem ? m_pMem->m_nCount : 0);
    int weight[BlendRequest::kSlots] = {};
    int total = 0;
    for (int k = 0; k < nSources; ++k) {
        weight[k] = std::clamp(request.nWeight[k], 0, 100);
        total += weight[k];
    }
    // All weights 0: there is no average to take; nothing is copied or written.
    if (total == 0) return {1, {}};
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {};
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        const int addr = CellAddress(c, r);
        // Each memory's raw value is converted with that memory's own slot, and the weights need
        // not add up to 100: values 10 and 40 with weights 100 and 50 give (1000 + 2000) / 150 =
        // 20.
        double sum = 0.0;
        for (int k = 0; k < nSources; ++k)
            if (weight[k] != 0) sum += ToEng(ReadRaw(addr, k), k) * weight[k];
        block.Add(Scaling(), m_strFormat, sum / total, Cell(c, r));
    });
    if (block.Ok() && request.bCopyBefore) CopyBlock(b.c0, b.c1, b.r0, b.r1, 0);
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::InterpolateBlock(int nC0, int nC1, int nR0, int nR1, Interpolation how) {
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {};
    // Reads the live memory. That is sound because WriteBlock comes after the last cell is
    // computed, so the end cells still hold their old values throughout.
    auto eng = [&](int c, int r) { return EngOf(ReadRaw(CellAddress(c, r), 0)); };
    // Position of i within [i0, i1] as 0..1; 0 when the span is a single cell.
    auto share = [](int i, int i0, int i1) {
        return i1 > i0 ? static_cast<double>(i - i0) / (i1 - i0) : 0.0;
    };
    auto mix = [](double a, double z, double t) { return a + (z - a) * t; };
    const double topLeft = eng(b.c0, b.r0), topRight = eng(b.c1, b.r0);
    const double bottomLeft = eng(b.c0, b.r1), bottomRight = eng(b.c1, b.r1);
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        const double tc = share(c, b.c0, b.c1), tr = share(r, b.r0, b.r1);
        double value = 0.0;
        switch (how) {
        // Each row runs in a straight line between its own first and last cell. A block one column
        // wide has no line to draw and keeps its values.
        case Interpolation::kRows:
            value = b.c1 > b.c0 ? mix(eng(b.c0, r), eng(b.c1, r), tc) : eng(c, r);
            break;
        case Interpolation::kColumns:
            value = b.r1 > b.r0 ? mix(eng(c, b.r0), eng(c, b.r1), tr) : eng(c, r);
            break;
        case Interpolation::kCorners:
            // Blends along the top and bottom edges first, then between the two. With corners 0
            // and 10 above 20 and 30, the middle of a 3 x 3 block is halfway between 5 and 25,
            // which is 15. Whatever lay between the corners is replaced.
            value = mix(mix(topLeft, topRight, tc), mix(bottomLeft, bottomRight, tc), tr);
            break;
        }
        block.Add(Scaling(), m_strFormat, value, Cell(c, r));
    });
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::SmoothBlock(int nC0, int nC1, int nR0, int nR1) {
    // Uses the same weights the dialog starts from.
    return SmoothBlock(nC0, nC1, nR0, nR1, SmoothRequest());
}

ValueWrite CMapRes::SmoothBlock(int nC0, int nC1, int nR0, int nR1, const SmoothRequest& weights) {
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {};
    const int nCols = ShownCols(), nRows = ShownRows();
    // The values around the block are read once, and every mean is taken before anything
    // is written, so no cell sees a smoothed neighbour.
    const int c0 = std::max(b.c0 - 1, 0), c1 = std::min(b.c1 + 1, nCols - 1);
    const int r0 = std::max(b.r0 - 1, 0), r1 = std::min(b.r1 + 1, nRows - 1);
    const int nWidth = c1 - c0 + 1;
    // Holds the block plus one cell on each side where the map has one, since the neighbours of an
    // edge cell lie outside the block but still count.
    std::vector<double> before(static_cast<size_t>(nWidth) * (r1 - r0 + 1));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            before[static_cast<size_t>(c - c0) + static_cast<size_t>(r - r0) * nWidth] =
                EngOf(ReadRaw(CellAddress(c, r), 0));
    auto at = [&](int c, int r) {
        return before[static_cast<size_t>(c - c0) + static_cast<size_t>(r - r0) * nWidth];
    };
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        double sum = 0.0, total = 0.0;
        // Places off the map are left out of both the sum and the total, so edges are not pulled
        // towards 0. With equal weights, a corner cell of 10 with neighbours 20, 30 and 40 becomes
        // 100 / 4 = 25.
        for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, nRows - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, nCols - 1); ++cc) {
                // The middle weight, [1][1], belongs to the cell itself; the first index is the
                // row.
                const double w = weights.dWeight[rr - r + 1][cc - c + 1];
                sum += w * at(cc, rr);
                total += w;
            }
        // Weights that give nothing here (all of them on places off the map) keep the cell.
        block.Add(Scaling(), m_strFormat, total != 0.0 ? sum / total : at(c, r), Cell(c, r));
    });
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::SmoothBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs) {
    SmoothRequest request;
    if (!dialogs.Smooth(request)) return {1, {}};
    return SmoothBlock(nC0, nC1, nR0, nR1, request);
}

ValueWrite CMapRes::ChangeBlock(int nC0, int nC1, int nR0, int nR1, ValueChange change,
                                double dOperand) {
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {};
    CBlockConversion block(*this);
    ForEachCell(b, [&](int c, int r) {
        block.Add(Scaling(), m_strFormat,
                  ChangedValue(change, dOperand, EngOf(ReadRaw(CellAddress(c, r), 0))), Cell(c, r));
    });
    WriteBlock(b, block);
    return block.Outcome();
}

ValueWrite CMapRes::ChangeBlock(int nC0, int nC1, int nR0, int nR1, ValueChange change,
                                ValueDialogs& dialogs) {
    // The block is checked before the dialog opens, so nobody is asked for a value that has
    // nowhere to go.
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    if (b.Empty()) return {1, {}};
    ValueChangeRequest request;
    request.change = change;
    // Set starts from the block's top-left cell, multiply from 100 percent and add from 0.
    request.dValue = change == ValueChange::kSet ? EngOf(ReadRaw(CellAddress(b.c0, b.r0), 0))
                     : change == ValueChange::kMultiplyPercent ? 100.0
                                                               : 0.0;
    // The product fits an int because the block lies within the shown cells, whose number is
    // capped.
    const int nCells = (b.c1 - b.c0 + 1) * (b.r1 - b.r0 + 1);
    const std::string place =
        nCells == 1 ? ", column " + std::to_string(b.c0 + 1) + ", row " + std::to_string(b.r0 + 1)
                    : ", " + std::to_string(nCells) + " cells";
    request.strLabel = ValueLabel(*this, place, m_strUnits, Scaling(), m_strFormat);
    if (!dialogs.ChangeValues(request)) return {1, {}};
    return ChangeBlock(b.c0, b.c1, b.r0, b.r1, change, request.dValue);
}

// Works on raw values and writes as it goes. Unlike the other block commands it converts nothing
// and refuses nothing; StepRaw gets the type along with the old value and the step. An empty block
// needs no test, because the loop then runs over no cells.
void CMapRes::StepBlock(int nC0, int nC1, int nR0, int nR1, long long nDelta) {
    const Block b = ClipBlock(*this, nC0, nC1, nR0, nR1);
    ForEachCell(b, [&](int c, int r) {
        const int addr = CellAddress(c, r);
        WriteRaw(addr, StepRaw(m_nType, ReadRaw(addr, 0), nDelta));
    });
}

double CMapRes::EngOf(int64_t nRaw) const {
    return ToEng(nRaw);
}

// Writes nothing unless every value was converted, which lets callers call it unconditionally and
// return the outcome afterwards. b must be the same block the conversion was filled from, because
// the values are matched to cells only by their order.
void CMapRes::WriteBlock(const Block& b, const CBlockConversion& block) {
    if (!block.Ok()) return;
    size_t k = 0;
    ForEachCell(b, [&](int c, int r) { WriteRaw(CellAddress(c, r), block.Raw(k++)); });
}

void CMapRes::AutoScale() {
    BeginChange();
    double m = 0.0;
    const int nCols = ShownCols(), nRows = ShownRows();
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            m = std::max(m, GetEng(CellAddress(c, r), 0));
    // The range becomes 0 to one and a half times the largest value: 200 gives 0..300. When no
    // value is above 0 the old range stays, but the hint is still sent.
    if (m > 0) {
        m_dMin = 0.0;
        m_dMax = m * 1.5;
    }
    SendHint(HINT_MAP_CHANGED, this);
}

void CMapRes::MarkUsage() const {
    if (!m_pMem) return;
    std::vector<uint8_t>& usage = m_pMem->m_pUsage;
    // Cuts the covered bytes to the usage map, so an address below 0 or a table running past the
    // end marks only the part inside.
    const long long first = std::max<long long>(m_nAddress, 0);
    const long long last = std::min<long long>(static_cast<long long>(m_nAddress) + CoveredBytes(),
                                               static_cast<long long>(usage.size()));
    // The bit is added with OR because other kinds of item keep their own bits in the same byte.
    // Gaps between rows or columns are marked too.
    for (long long p = first; p < last; ++p)
        usage[static_cast<size_t>(p)] |= USAGE_MAP;
}
