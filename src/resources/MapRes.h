#pragma once

#include "resources/Resource.h"
#include "resources/ValueDef.h"
#include "resources/ValueWrite.h"

#include <functional>
#include <string>
#include <vector>

class CFuncRes;
class ValueDialogs;
struct SmoothRequest;
enum class ValueChange;

// A two-dimensional table of m_nCols x m_nRows elements with byte strides between
// neighbouring columns and rows; m_nAddress is always the lowest address of the block.
//
// Geometry from a definition file or the dialog can be anything. Every loop runs over
// ShownCols() x ShownRows() cells: a count below 1 or a step of 0 shows no cells at all,
// an axis is cut to kMaxAxisCells and the rows to kMaxCells in all. Cell addresses are
// computed in 64 bits; one outside the int range is -1. Cells past the image read 0 and
// writes there are ignored (CMemorySet's rule), so such a map is shown, never followed
// outside the image.
class CMapRes : public CResource, public CRangedValueDef {
public:
    static constexpr int kMaxAxisCells = 4096;
    static constexpr int kMaxCells = 1 << 20;
    // Bit 0 of the column / row options.
    static constexpr int kOptionLabelSpacing = 0x0001;

    explicit CMapRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then HINT_MAP_CHANGED
    void Reset() override;
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // HINT_MAP_CHANGED on OK
    ResourceKind Kind() const override { return ResourceKind::Map; }
    int SortAddress() const override { return m_nAddress; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CMapRes&) const = default;

    int ShownCols() const;
    int ShownRows() const;
    // |ColStep| x Cols when |RowStep| < |ColStep|, else |RowStep| x Rows (64 bits).
    long long CoveredBytes() const;

    int CellAddress(int nCol, int nRow) const;
    // 0 found, 1 below m_nAddress, 2 row out of range, 3 column out of range (also for a
    // step of 0 or a count below 1). The outer index (along the larger stride) is within
    // ShownCols() / ShownRows(); the inner one is not range-checked.
    int CellFromAddress(int nAddr, int& nCol, int& nRow) const;
    int64_t ReadRaw(int nAddr, int nSlot) const;
    void WriteRaw(int nAddr, int64_t nRaw);
    // The formula's value clamped to [Min - h, Max + h], h = (Max - Min) / 2.
    double GetEng(int nAddr, int nSlot) const;
    // out[c + r * nStride] for every shown cell of memory slot nSlot.
    void FillValues(int nSlot, double* pOut, int nStride) const;
    void FillCell(double* pOut, int nStride, int nCol, int nRow) const;

    // Every command that writes engineering values converts them to the nearest raw value;
    // a block with any value the type cannot hold writes nothing and names the first few
    // cells (ValueWrite). Blocks are clipped to the shown cells.
    //
    // The map's "Enter New Value" preset with the cell of memory 1: 0 written, 1 cancelled
    // (also for a cell outside the map), kValueRefused.
    ValueWrite EnterValue(int nCol, int nRow, ValueDialogs& dialogs);
    // values[c + r * nWidth] into the cell (nC0 + c, nR0 + r) (the map view's Paste Text).
    // A block reaching past the map's edge is refused whole (m_bCutFits set), unless bCut:
    // then the rows and columns that lie on the map are written.
    ValueWrite WriteValues(int nC0, int nR0, const std::vector<double>& values, int nWidth,
                           bool bCut = false);
    // Raw values of the block of memory slot nSlot into the ValueClipboard; -1 when it
    // cannot be sized.
    int CopyBlock(int nC0, int nC1, int nR0, int nR1, int nSlot) const;
    // The clipboard's raw values, refused when one does not fit the map's type, and, as
    // WriteValues, when the clipboard reaches past the map's edge unless bCut.
    ValueWrite PasteBlock(int nC0, int nC1, int nR0, int nR1, bool bCut = false);
    // "Scale Data" over the block; result 0 done, 1 cancelled, kValueRefused. The cells' own values
    // are scaled, not the display limits they are shown within.
    ValueWrite ScaleBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs);
    // "Blend" over the block: the weighted mean of the memories' engineering values; result 0
    // done, 1 cancelled (also when every weight is 0).
    ValueWrite BlendBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs);
    // How Interpolate fills a block: each row between its first and last cell, each column
    // between its top and bottom cell, or every cell bilinearly from the four corners.
    enum class Interpolation { kRows, kColumns, kCorners };
    // Linear fill of the block from its edges, in engineering values of memory 1; result 0
    // done, kValueRefused. A block one cell wide along the chosen direction keeps its values.
    ValueWrite InterpolateBlock(int nC0, int nC1, int nR0, int nR1, Interpolation how);
    // Each cell of the block becomes the mean of the 3 x 3 cells around it (equal weights),
    // taken from the values before the command; neighbours outside the block but on the map
    // count, places off the map do not. Result 0 done, kValueRefused.
    ValueWrite SmoothBlock(int nC0, int nC1, int nR0, int nR1);
    // The same with the given 3 x 3 weights (the weighted mean of the neighbours on the map;
    // a cell whose weights on the map sum to 0 keeps its value), and with the weights asked
    // from the Smooth dialog (1 cancelled).
    ValueWrite SmoothBlock(int nC0, int nC1, int nR0, int nR1, const SmoothRequest& weights);
    ValueWrite SmoothBlock(int nC0, int nC1, int nR0, int nR1, ValueDialogs& dialogs);
    // "Set Value", "Add", "Multiply by %" over the block's engineering values, all or
    // nothing; with the number given, or asked from the dialog (preset with the first
    // cell's value, 0 or 100 %; 1 cancelled).
    ValueWrite ChangeBlock(int nC0, int nC1, int nR0, int nR1, ValueChange change, double dOperand);
    ValueWrite ChangeBlock(int nC0, int nC1, int nR0, int nR1, ValueChange change,
                           ValueDialogs& dialogs);
    // Moves every raw value of the block by nDelta, stopping at the type's limits.
    void StepBlock(int nC0, int nC1, int nR0, int nR1, long long nDelta);
    void FlipCols();
    void FlipRows();
    void ExchangeRowsCols();
    void AutoScale(); // HINT_MAP_CHANGED
    void MarkUsage() const override;
    using CResource::ValueDefs;
    std::vector<ValueDefEntry> ValueDefs() override { return {{"", this}}; }

    using FuncLookup = std::function<const CFuncRes*(const std::string&)>;
    // Rebuilds the row labels, then the column labels, from the linked functions.
    void ResolveLabelLinks(const FuncLookup& lookup);
    // The first nCount labels of "a|b|c" in reverse order; "" stays "".
    static std::string ReverseLabels(const std::string& strLabels, int nCount);
    // Label texts split at "|", exactly nCount entries (missing ones empty).
    static std::vector<std::string> SplitLabels(const std::string& strLabels, int nCount);
    // Graph positions of the columns (bCols) or rows: the labels read as numbers when the
    // axis's Label Spacing bit is set and labels exist, else 0, 1, 2, ...
    std::vector<double> LabelPositions(bool bCols) const;

    int m_nAddress = 0;
    bool m_bBrowse = false;
    int m_nRotateY = 45;
    int m_nCols = 2;
    int m_nColStep = 1;
    std::string m_strColName;
    std::string m_strColUnits;
    std::string m_strColLabels;
    std::string m_strColLink;
    int m_nColOptions = 0;
    int m_nRows = 2;
    int m_nRowStep = 2;
    std::string m_strRowName;
    std::string m_strRowUnits;
    std::string m_strRowLabels;
    std::string m_strRowLink;
    int m_nRowOptions = 0;
    bool m_bExchange = false; // read-time instructions, never written
    bool m_bColFlip = false;
    bool m_bRowFlip = false;

    // A block of cells clipped to the shown ones; empty when nothing of it is shown.
    struct Block {
        int c0, c1, r0, r1;
        bool Empty() const { return c0 > c1 || r0 > r1; }
    };

private:
    double EngOf(int64_t nRaw) const; // the formula, without the display clamp
    // The converted block's raw values into its cells, when none was refused.
    void WriteBlock(const Block& b, const CBlockConversion& block);
};
