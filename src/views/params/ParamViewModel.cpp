/*
 * Does the selection arithmetic and the value changes of the parameter list without touching a
 * window. The row methods check the target against the list, update the stored range and return a
 * Change from which the caller repaints and scrolls. The free functions take an inclusive row
 * range instead, clip it to the list and write to the parameters themselves.
 */
#include "views/params/ParamViewModel.h"

#include "document/ItemList.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <algorithm>

CParamViewModel::Change CParamViewModel::SelectRow(int nRow, int nCount, int nShown) {
    Change change;
    if (nRow < 0 || nRow >= nCount) return change;
    if (m_nSelFirst == nRow && m_nSelLast == nRow && m_nCurrent == nRow) return change;
    nShown = std::max(1, nShown);
    // The list scrolls no further than needed: with top 10 and 5 rows shown, row 15 gives top 11
    // and so becomes the last row shown, while row 9 becomes the top itself. The new top is only
    // proposed here; m_nTopRow stays as it was.
    if (nRow < m_nTopRow || nRow >= m_nTopRow + nShown)
        change.nNewTop = nRow > m_nTopRow ? std::max(0, nRow - nShown + 1) : nRow;
    for (int i = m_nSelFirst; i <= m_nSelLast; ++i)
        if (i >= 0 && i < nCount) change.rows.push_back(i);
    // IsSelected still answers for the old range, so this must run before the fields are
    // overwritten. A row inside that range was already listed by the loop.
    if (!IsSelected(nRow)) change.rows.push_back(nRow);
    m_nCurrent = m_nSelFirst = m_nSelLast = nRow;
    change.bChanged = true;
    return change;
}

// The current row is the fixed end and does not move; the selection becomes the span between it
// and nRow.
CParamViewModel::Change CParamViewModel::ExtendSelection(int nRow, int nCount) {
    Change change;
    if (nRow < 0 || nRow >= nCount) return change;
    const int nFirst = std::min(m_nCurrent, nRow);
    const int nLast = std::max(m_nCurrent, nRow);
    if (nFirst == m_nSelFirst && nLast == m_nSelLast) return change;
    const int nFrom = std::max(0, std::min(nFirst, m_nSelFirst));
    const int nTo = std::min(nCount - 1, std::max(nLast, m_nSelLast));
    // Only rows whose state flips are listed: with current row 5 and selection 5..8, extending to
    // row 3 lists 3, 4, 6, 7 and 8, but not 5.
    for (int i = nFrom; i <= nTo; ++i) {
        const bool bWas = IsSelected(i);
        const bool bIs = i >= nFirst && i <= nLast;
        if (bWas != bIs) change.rows.push_back(i);
    }
    m_nSelFirst = nFirst;
    m_nSelLast = nLast;
    change.bChanged = true;
    return change;
}

CParamViewModel::Change CParamViewModel::ExtendBy(int nDelta, int nCount) {
    // With 3..7 selected and current row 3 the moving end is 7, so +1 extends to 8; with current
    // row 7 it is 3, so +1 shrinks the selection to 4..7.
    const int nOther =
        (m_nSelFirst == m_nSelLast || m_nCurrent == m_nSelFirst) ? m_nSelLast : m_nSelFirst;
    return ExtendSelection(nOther + nDelta, nCount);
}

// An empty list gives an upper bound of -1; taking the maximum with 0 last turns that into 0.
int CParamViewModel::ClampTop(int nRow, int nCount) {
    return std::max(0, std::min(nRow, nCount - 1));
}

int CParamViewModel::RowAt(int nY, int nLineHeight, int nCount) const {
    // A negative y needs its own test, because -5 / 20 truncates to 0 and would hit the top row.
    if (nY < 0 || nLineHeight <= 0) return -1;
    const long long nRow = static_cast<long long>(nY / nLineHeight) + m_nTopRow;
    return nRow < nCount ? static_cast<int>(nRow) : -1;
}

// Stores the index unchecked and reports no rows to repaint, so the caller must pass a valid one.
void CParamViewModel::OpenAt(int nIndex) {
    m_nCurrent = m_nSelFirst = m_nSelLast = m_nTopRow = nIndex;
}

void AdjustSelection(const CKindList<CParamRes>& params, int nFirst, int nLast, int nSteps,
                     bool bAlt) {
    const int nCount = static_cast<int>(params.size());
    // Flags are not filtered out here, unlike in ValueParams.
    for (int i = std::max(0, nFirst); i <= nLast && i < nCount; ++i) {
        CParamRes& p = *params[static_cast<size_t>(i)];
        // 64-bit product; the step stops at the type's limits.
        const long long nStep = bAlt ? p.m_nAltAdjust : p.m_nAdjust;
        p.StepValue(nSteps * nStep);
    }
}

namespace {

// The selected parameters a value change applies to.
std::vector<CParamRes*> ValueParams(const CKindList<CParamRes>& params, int nFirst, int nLast) {
    std::vector<CParamRes*> out;
    const int nCount = static_cast<int>(params.size());
    for (int i = std::max(0, nFirst); i <= nLast && i < nCount; ++i)
        if (CParamRes* p = &*params[static_cast<size_t>(i)]; !p->IsFlag()) out.push_back(p);
    return out;
}

} // namespace

ValueWrite ChangeSelection(const CKindList<CParamRes>& params, int nFirst, int nLast,
                           ValueChange change, double dOperand) {
    const std::vector<CParamRes*> chosen = ValueParams(params, nFirst, nLast);
    std::vector<int> raws;
    for (CParamRes* p : chosen) {
        CBlockConversion block(*p);
        block.Add(p->Scaling(), p->m_strFormat, ChangedValue(change, dOperand, p->GetEng(0)));
        if (!block.Ok()) return block.Outcome();
        raws.push_back(block.Raw(0));
    }
    // Writing starts only after every conversion succeeded, which keeps a refusal from leaving
    // half the selection changed. raws[i] belongs to chosen[i], since the loop above adds exactly
    // one value per parameter.
    for (size_t i = 0; i < chosen.size(); ++i)
        chosen[i]->WriteRaw(raws[i]);
    return {};
}

ValueWrite ChangeSelection(const CKindList<CParamRes>& params, int nFirst, int nLast, int nCurrent,
                           ValueChange change, ValueDialogs& dialogs) {
    const std::vector<CParamRes*> chosen = ValueParams(params, nFirst, nLast);
    if (chosen.empty()) return {1, {}};
    const CParamRes* pFirst = chosen.front();
    // The current row supplies the preset only if it is among the chosen parameters; when it is a
    // flag or lies outside the selection, the first chosen one does.
    for (const CParamRes* p : chosen)
        if (nCurrent >= 0 && nCurrent < static_cast<int>(params.size()) &&
            p == &*params[static_cast<size_t>(nCurrent)])
            pFirst = p;
    ValueChangeRequest request;
    request.change = change;
    request.dValue = change == ValueChange::kSet               ? pFirst->GetEng(0)
                     : change == ValueChange::kMultiplyPercent ? 100.0
                                                               : 0.0;
    request.strLabel =
        chosen.size() == 1
            ? ValueLabel(*pFirst, "", pFirst->m_strUnits, pFirst->Scaling(), pFirst->m_strFormat)
            : std::to_string(chosen.size()) + " parameters, each within what it stores";
    if (!dialogs.ChangeValues(request)) return {1, {}};
    return ChangeSelection(params, nFirst, nLast, change, request.dValue);
}

std::optional<bool> SelectedFlagState(const CKindList<CParamRes>& params, int nFirst, int nLast,
                                      int nCurrent) {
    const int nCount = static_cast<int>(params.size());
    // The result is the state to set, not the present one: a current flag that is on in memory 1
    // gives false. A current row outside the selection is ignored.
    if (nCurrent >= 0 && nCurrent < nCount && nCurrent >= nFirst && nCurrent <= nLast)
        if (const CParamRes& p = *params[static_cast<size_t>(nCurrent)]; p.IsFlag())
            return !p.IsFlagOn(0);
    for (int i = std::max(0, nFirst); i <= nLast && i < nCount; ++i)
        if (const CParamRes& p = *params[static_cast<size_t>(i)]; p.IsFlag()) return !p.IsFlagOn(0);
    return std::nullopt;
}

void ToggleFlags(const CKindList<CParamRes>& params, int nFirst, int nLast, int nCurrent) {
    // Decided once, before any write, so a mixed selection ends up uniform: flags on, off, on with
    // the first one current all go off.
    const std::optional<bool> bOn = SelectedFlagState(params, nFirst, nLast, nCurrent);
    if (!bOn) return;
    const int nCount = static_cast<int>(params.size());
    for (int i = std::max(0, nFirst); i <= nLast && i < nCount; ++i)
        if (CParamRes& p = *params[static_cast<size_t>(i)]; p.IsFlag()) p.SetFlag(*bOn);
}
