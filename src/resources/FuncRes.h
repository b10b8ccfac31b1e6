#pragma once

#include "resources/Resource.h"
#include "resources/ValueDef.h"
#include "resources/ValueWrite.h"

#include <string>

class ValueDialogs;
struct SmoothRequest;
enum class ValueChange;

// One axis of a function: where its table lies, and its scaling.
struct FuncAxis : CRangedValueDef {
    FuncAxis() { m_dMax = 100.0; }

    std::string m_strLabel;
    int m_nAddress = 0;
    int m_nStep = 1;

    bool operator==(const FuncAxis&) const = default;
};

// A breakpoint table of m_nSize x/y points stored as two (possibly interleaved) tables.
//
// Geometry from a definition file or the dialog can be anything. Every loop runs over
// PointCount() points: m_nSize clamped to 0..kMaxPoints (a Size below 1 shows no points).
// Point addresses are computed in 64 bits; one outside the int range is -1, which reads
// 0 and is never written (points past the image read 0 and writes there are ignored).
// A step of 0 puts every point of that axis at the axis address.
class CFuncRes : public CResource {
public:
    static constexpr int kMaxPoints = 4096;
    enum Axis : int { kAxisX = 0, kAxisY = 1 };

    explicit CFuncRes(CMemorySet* pMem);

    void SetLevel(int nLevel) override; // then HINT_FUNC_CHANGED
    void Reset() override;
    void ReadDef(CTokenFile& file) override;
    void WriteDef(CTokenFile& file) const override;
    int EditDefinition(DefinitionDialogs& dialogs) override; // HINT_FUNC_CHANGED on OK
    ResourceKind Kind() const override { return ResourceKind::Func; }
    int SortAddress() const override { return m_X.m_nAddress; }
    std::unique_ptr<CResource> Clone() const override { return CloneOf(*this); }
    bool SameAs(const CResource& other) const override { return SameItems(*this, other); }
    void TakeFrom(const CResource& other) override { TakeItem(*this, other); }
    bool operator==(const CFuncRes&) const = default;

    int PointCount() const;
    const FuncAxis& AxisOf(int nAxis) const { return nAxis == kAxisY ? m_Y : m_X; }
    FuncAxis& AxisOf(int nAxis) { return nAxis == kAxisY ? m_Y : m_X; }

    int PointAddress(int nIndex, int nAxis) const;
    // 0 found, 1 below both tables, 3 beyond the Y table (past its last element, or between
    // the tables), 4 inside the Y table but between its elements. X is tried first. A
    // found index is below PointCount().
    int PointFromAddress(int nAddr, int& nIndex, int& nAxis) const;
    int64_t ReadRaw(int nIndex, int nAxis, int nSlot) const;
    void WriteRaw(int nIndex, int nAxis, int64_t nRaw);
    double GetEng(int nAddr, int nAxis, int nSlot) const; // not clamped
    // x and y must hold PointCount() values each.
    void FillValues(double* pX, double* pY, int nSlot) const;

    // Every command that writes engineering values converts them to the nearest raw value;
    // a command with any value the axis's type cannot hold writes nothing and names the
    // first few points (ValueWrite).
    ValueWrite SetEng(int nIndex, int nAxis, double dEng);
    // The point's "Enter New Value" (Y and X) preset with point nIndex of memory 1: -1 index >=
    // Size, -2 index < 0, 1 cancelled, 0 written (x first, then y), kValueRefused (neither
    // written).
    ValueWrite EnterValue(int nIndex, ValueDialogs& dialogs);
    // Points nFirst, nFirst + 1, ... from the values (the function view's Paste Text): pX
    // may be null (y only); points past the last are left out.
    ValueWrite WritePoints(int nFirst, const double* pX, const double* pY, int nCount);
    // Two clipboard columns (raw x, raw y) per point of memory slot nSlot; -1 when the
    // clipboard cannot be sized.
    int CopyPoints(int nFirst, int nLast, int nSlot) const;
    // The clipboard's raw values, refused when one does not fit its axis's type.
    ValueWrite PastePoints(int nFirst, int nLast);
    // Scale dialog (copy-before unchecked, and ignored); scales the y values only.
    ValueWrite ScaleY(int nFirst, int nLast, ValueDialogs& dialogs);
    // The block tools over points nFirst..nLast, on y only, in engineering values of memory
    // 1, all or nothing (result 0 done, 1 cancelled, kValueRefused):
    // Interpolate: each y on the straight line between the first and the last point, by x
    // where the points' x rise or fall throughout, else by their place in the table.
    ValueWrite InterpolateY(int nFirst, int nLast);
    // Smooth: each y the weighted mean of its own and its neighbours' y (the weights' middle
    // row: before, itself, after), from the values before the command; neighbours outside
    // the range but in the table count, places past the table do not.
    ValueWrite SmoothY(int nFirst, int nLast, const SmoothRequest& weights);
    ValueWrite SmoothY(int nFirst, int nLast, ValueDialogs& dialogs);
    // "Set Value", "Add", "Multiply by %" of the y values; asked from the dialog preset with
    // the first point's y, 0 or 100 %.
    ValueWrite ChangeY(int nFirst, int nLast, ValueChange change, double dOperand);
    ValueWrite ChangeY(int nFirst, int nLast, ValueChange change, ValueDialogs& dialogs);
    // Moves the raw x and y of the points by dx and dy, stopping at the types' limits.
    void StepPoints(int nFirst, int nLast, long long dx, long long dy);
    void Normalize(); // HINT_FUNC_CHANGED
    void AutoScale(); // HINT_FUNC_CHANGED
    void MarkUsage() const override;
    using CResource::ValueDefs;
    std::vector<ValueDefEntry> ValueDefs() override { return {{"X", &m_X}, {"Y", &m_Y}}; }

    int m_nSize = 2;
    FuncAxis m_X;
    FuncAxis m_Y;
    bool m_bXFlip = false; // read-time instructions, never written
    bool m_bYFlip = false;
};
