/*
 * Computes the texts and new values behind the value dialogs, and answers those dialogs from
 * queued answers where no window is shown. Each scripted call counts itself, and all but Smooth
 * note the preset before Take moves the next answer from the front of the matching queue into the
 * caller's argument. An empty queue leaves that argument as it was and returns false, so answers
 * must be queued before the call that uses them.
 */
#include "resources/ResourceDialogs.h"

#include <cstdio>

std::vector<std::string> BlendShareTexts(const int nWeight[BlendRequest::kSlots]) {
    long long total = 0;
    for (int k = 0; k < BlendRequest::kSlots; ++k)
        total += nWeight[k];
    std::vector<std::string> texts;
    for (int k = 0; k < BlendRequest::kSlots; ++k) {
        // A total of 0 cannot be divided by, so slot 0 then gets 100. The division drops
        // fractions, so the shares can add up to less than 100: weights 30, 30, 30 and zeros show
        // 33 % three times.
        const long long share = total == 0 ? (k == 0 ? 100 : 0) : nWeight[k] * 100LL / total;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld %%", share);
        texts.emplace_back(buf);
    }
    return texts;
}

namespace {

// Pops the next scripted answer into out; false (Cancel) when none is left.
template <typename T> bool Take(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

} // namespace

double ChangedValue(ValueChange change, double dOperand, double dOld) {
    switch (change) {
    case ValueChange::kSet:
        return dOperand;
    case ValueChange::kAdd:
        return dOld + dOperand;
    case ValueChange::kMultiplyPercent:
        // The operand is a percentage of the old value: 80 on 50 gives 40, and 100 changes
        // nothing.
        return dOld * dOperand / 100.0;
    }
    return dOld;
}

const char* ValueChangeTitle(ValueChange change) {
    switch (change) {
    case ValueChange::kSet:
        return "Set Value";
    case ValueChange::kAdd:
        return "Add";
    case ValueChange::kMultiplyPercent:
        return "Multiply by %";
    }
    return "";
}

bool CScriptedValueDialogs::EnterValue(int nDialogId, double& dValue, const std::string& strLabel) {
    ++m_nCalls;
    m_strLastLabel = strLabel;
    m_nLastDialogId = nDialogId;
    m_dLastPreset = dValue;
    return Take(m_Values, dValue);
}

bool CScriptedValueDialogs::EnterPoint(double& dX, double& dY, const std::string& strLabel) {
    ++m_nCalls;
    m_strLastLabel = strLabel;
    m_LastPoint = {dX, dY};
    // Taken into a local first, so that X and Y change together or, on Cancel, not at all.
    Point p{};
    if (!Take(m_Points, p)) return false;
    dX = p.dX;
    dY = p.dY;
    return true;
}

bool CScriptedValueDialogs::Scale(ScaleRequest& request) {
    ++m_nCalls;
    m_LastScale = request;
    return Take(m_Scales, request);
}

bool CScriptedValueDialogs::Blend(BlendRequest& request) {
    ++m_nCalls;
    // Must come before the request is overwritten below, or the answer would be recorded as the
    // preset.
    m_LastBlend = request;
    BlendRequest answer;
    if (!Take(m_Blends, answer)) return false;
    // The image count stays the caller's, and the sum is added up from the scripted weights, so a
    // script's own nImages and nSum have no effect.
    answer.nImages = request.nImages;
    answer.nSum = 0;
    for (int k = 0; k < BlendRequest::kSlots; ++k)
        answer.nSum += answer.nWeight[k];
    request = answer;
    return true;
}

bool CScriptedValueDialogs::CopyFrom(CopyFromRequest& request) {
    ++m_nCalls;
    m_LastCopyFrom = request;
    CopyFromRequest answer;
    if (!Take(m_CopyFroms, answer)) return false;
    answer.nImages = request.nImages;
    request = answer;
    return true;
}

bool CScriptedValueDialogs::Smooth(SmoothRequest& request) {
    ++m_nCalls;
    return Take(m_Smooths, request);
}

bool CScriptedValueDialogs::ChangeValues(ValueChangeRequest& request) {
    ++m_nCalls;
    m_LastChange = request;
    m_strLastLabel = request.strLabel;
    // Only the number is replaced; the kind of change and the label stay as the caller set them.
    return Take(m_Changes, request.dValue);
}
