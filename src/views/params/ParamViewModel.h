#pragma once

#include "resources/ValueWrite.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class CParamRes;
class ValueDialogs;
enum class ValueChange;
template <typename T> class CKindList;

// The selection and scroll state of the parameter list, apart from the widget: which rows
// are selected, which row is on top, and which rows a selection change must repaint.
// Indexes are positions in the document's parameter list.
class CParamViewModel {
public:
    // What a selection change asks of the window: the rows to repaint and, when the
    // selection left the rows shown, the new top row (-1: no scrolling).
    struct Change {
        bool bChanged = false;
        int nNewTop = -1;
        std::vector<int> rows;
    };

    bool IsSelected(int nIndex) const { return nIndex >= m_nSelFirst && nIndex <= m_nSelLast; }
    // nCount: parameters in the list; nShown: rows that fit in the window.
    Change SelectRow(int nRow, int nCount, int nShown);
    Change ExtendSelection(int nRow, int nCount);
    // Up / Down arrows: the row above or below the current one.
    Change SelectPrevious(int nCount, int nShown) {
        return SelectRow(m_nCurrent - 1, nCount, nShown);
    }
    Change SelectNext(int nCount, int nShown) { return SelectRow(m_nCurrent + 1, nCount, nShown); }
    // Shift+Up / Shift+Down: moves the end of the selection that is not the current row.
    Change ExtendBy(int nDelta, int nCount);
    // The top row after clamping to 0 .. count - 1.
    static int ClampTop(int nRow, int nCount);
    // The row at client y for a line height; -1 above the window or beyond the list.
    int RowAt(int nY, int nLineHeight, int nCount) const;
    // Opening on the parameter the document named: current, selection and top become it.
    void OpenAt(int nIndex);

    int m_nCurrent = 0;
    int m_nSelFirst = 0;
    int m_nSelLast = 0;
    int m_nTopRow = 0;
    int m_nEndRow = 1;
};

// Inc / Dec Data and the right-button drag: every selected parameter that is in the list
// gets raw value + nSteps x Adjust (AltAdjust when bAlt) in memory 1. The write keeps the
// low 8 or 16 bits; each byte written sends hints 1 and 2.
void AdjustSelection(const CKindList<CParamRes>& params, int nFirst, int nLast, int nSteps,
                     bool bAlt);

// Set Value, Add, Multiply by % over the selected parameters that are values (flags keep
// their bits), each through its own scaling: every new value is converted first, and one
// that a parameter cannot store writes nothing at all (the refusal names the first such
// parameter). With the dialog: preset with the current row's value (Set), 0 or 100 %;
// result 1 when cancelled or nothing is selected.
ValueWrite ChangeSelection(const CKindList<CParamRes>& params, int nFirst, int nLast,
                           ValueChange change, double dOperand);
ValueWrite ChangeSelection(const CKindList<CParamRes>& params, int nFirst, int nLast, int nCurrent,
                           ValueChange change, ValueDialogs& dialogs);

// Toggle Flag (the space bar): the state the selected flags take, the opposite of the
// current row's when it is a flag, else of the first selected flag's; none when no flag is
// selected.
std::optional<bool> SelectedFlagState(const CKindList<CParamRes>& params, int nFirst, int nLast,
                                      int nCurrent);
// Sets every selected flag to that state (only its masked bits change); other parameters
// stay as they are.
void ToggleFlags(const CKindList<CParamRes>& params, int nFirst, int nLast, int nCurrent);
