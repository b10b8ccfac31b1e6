#pragma once

#include "base/MemorySet.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CParamRes;
class CMapRes;
class CFuncRes;
class CChecksumRes;
class CPatchRes;

// How resources reach their windows. The desktop program implements both interfaces with
// Qt dialogs; tests and tarvelo-cli use the scripted implementations below. The calls
// take and return plain values: the resource computes, the dialog only asks.

// Definition dialogs 137, 130, 135 and 141. Each call gets a copy of the item: the dialog
// shows its fields, writes the edited values into that copy and returns true for OK. The
// item takes the copy back on OK and sends its "changed" hint; on Cancel nothing changes.
class DefinitionDialogs {
public:
    virtual ~DefinitionDialogs() = default;
    virtual bool EditParamDefinition(CParamRes& item) = 0;
    virtual bool EditMapDefinition(CMapRes& item) = 0;
    virtual bool EditFuncDefinition(CFuncRes& item) = 0;
    virtual bool EditChecksumDefinition(CChecksumRes& item) = 0;
    virtual bool EditPatchDefinition(CPatchRes& item) = 0;
};

// "Scale Data" fields, preset by the caller.
struct ScaleRequest {
    double dMultiply = 1.0;
    double dAdd = 0.0;
    double dPivot = 0.0;
    bool bCopyBefore = true;
};

// "Blend": the caller sets nImages and bCopyBefore; the dialog returns a weight for every
// slot (slider positions 0..100 of memories 1..8; those of slots not loaded stay 0) and
// their sum.
struct BlendRequest {
    static constexpr int kSlots = CMemorySet::kMaxImages;
    int nImages = 1;
    bool bCopyBefore = true;
    int nWeight[kSlots] = {100};
    int nSum = 100;
};

// "Copy From": the caller sets nImages; the dialog returns the source index (0 .. 6 =
// memory 2 .. 8) and the paste flag.
struct CopyFromRequest {
    int nImages = 1;
    int nSource = 0;
    bool bPaste = true;
};

// "Smooth": the weights of the 3 x 3 cells around each smoothed cell, [row][column] with the
// cell itself in the middle; equal weights unless the tuner gives others. A function's points
// take the middle row: the point before, the point itself, the point after.
struct SmoothRequest {
    double dWeight[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
};

// "Set Value", "Add", "Multiply by %": one number applied to every selected value.
enum class ValueChange { kSet, kAdd, kMultiplyPercent };
struct ValueChangeRequest {
    ValueChange change = ValueChange::kSet;
    double dValue = 0.0;  // preset by the caller, the answer on OK
    std::string strLabel; // what the values are: the item, the selection, units, range
};
// The new value of dOld: dOperand itself, dOld + dOperand, or dOld x dOperand / 100.
double ChangedValue(ValueChange change, double dOperand, double dOld);
// The dialog's title and field name of a change ("Set Value", "Add", "Multiply by %").
const char* ValueChangeTitle(ValueChange change);

// Value dialogs 170/169, 168, 175, 176 and 178. Each returns true for OK; the in/out
// arguments hold the preset on entry and the answer on OK (unchanged on Cancel).
class ValueDialogs {
public:
    static constexpr int kParamValueDialog = 170;
    static constexpr int kMapValueDialog = 169;

    virtual ~ValueDialogs() = default;
    // "Enter New Value", one number; nDialogId is 170 (parameter) or 169 (map). The label
    // names the item, the cell, the units and the values it can store (ValueLabel).
    virtual bool EnterValue(int nDialogId, double& dValue, const std::string& strLabel) = 0;
    // "Enter New Value" of a function point (dialog 168): Y and X, with the point's label.
    virtual bool EnterPoint(double& dX, double& dY, const std::string& strLabel) = 0;
    virtual bool Scale(ScaleRequest& request) = 0;
    virtual bool Blend(BlendRequest& request) = 0;
    virtual bool CopyFrom(CopyFromRequest& request) = 0;
    // The Smooth weights; the desktop program presets them with the last ones given.
    virtual bool Smooth(SmoothRequest& request) = 0;
    // The number of "Set Value", "Add" or "Multiply by %".
    virtual bool ChangeValues(ValueChangeRequest& request) = 0;
};

// Share texts of the Blend dialog, one per slot: "%i %%" of w * 100 / W; memory 1 100 %
// when W is 0.
std::vector<std::string> BlendShareTexts(const int nWeight[BlendRequest::kSlots]);

// Answers each value dialog from a queue of scripted answers (an empty queue cancels) and
// records what each dialog was preset with.
class CScriptedValueDialogs : public ValueDialogs {
public:
    bool EnterValue(int nDialogId, double& dValue, const std::string& strLabel) override;
    bool EnterPoint(double& dX, double& dY, const std::string& strLabel) override;
    bool Scale(ScaleRequest& request) override;
    bool Blend(BlendRequest& request) override;
    bool CopyFrom(CopyFromRequest& request) override;
    bool Smooth(SmoothRequest& request) override;
    bool ChangeValues(ValueChangeRequest& request) override;

    struct Point {
        double dX, dY;
    };
    std::deque<double> m_Values; // answers of EnterValue
    std::deque<Point> m_Points;  // answers of EnterPoint
    std::deque<ScaleRequest> m_Scales;
    std::deque<BlendRequest> m_Blends; // the weights are taken; nImages comes from the caller
    std::deque<CopyFromRequest> m_CopyFroms;
    std::deque<SmoothRequest> m_Smooths;
    std::deque<double> m_Changes; // answers of ChangeValues

    // What the last call of each kind was preset with.
    int m_nLastDialogId = 0;
    double m_dLastPreset = 0.0;
    Point m_LastPoint{0.0, 0.0};
    ScaleRequest m_LastScale;
    BlendRequest m_LastBlend;
    CopyFromRequest m_LastCopyFrom;
    ValueChangeRequest m_LastChange;
    std::string m_strLastLabel; // of EnterValue, EnterPoint and ChangeValues
    int m_nCalls = 0;
};

// Definition dialogs as callbacks; an unset callback answers Cancel.
class CScriptedDefinitionDialogs : public DefinitionDialogs {
public:
    bool EditParamDefinition(CParamRes& item) override { return m_EditParam && m_EditParam(item); }
    bool EditMapDefinition(CMapRes& item) override { return m_EditMap && m_EditMap(item); }
    bool EditFuncDefinition(CFuncRes& item) override { return m_EditFunc && m_EditFunc(item); }
    bool EditChecksumDefinition(CChecksumRes& item) override {
        return m_EditChecksum && m_EditChecksum(item);
    }
    bool EditPatchDefinition(CPatchRes& item) override { return m_EditPatch && m_EditPatch(item); }

    std::function<bool(CParamRes&)> m_EditParam;
    std::function<bool(CMapRes&)> m_EditMap;
    std::function<bool(CFuncRes&)> m_EditFunc;
    std::function<bool(CChecksumRes&)> m_EditChecksum;
    std::function<bool(CPatchRes&)> m_EditPatch;
};
