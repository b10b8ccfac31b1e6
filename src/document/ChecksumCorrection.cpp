// "Correct Checksums": the one command that writes checksums into memory 1.
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"

#include <string>

namespace {
// Checksums whose stored values lie in each other's ranges may never settle.
constexpr int kMaxCorrectionPasses = 8;
} // namespace

COrvelDoc::ChecksumPlan COrvelDoc::PlanChecksumCorrection() {
    ChecksumPlan plan;
    for (const auto& p : m_Checksums)
        p->Compute();
    for (const auto& p : m_Checksums) {
        if (p->Matches()) continue;
        // A value stored inside its own range changes the sum it is checked against: it needs
        // a correction word elsewhere in the range, which a definition cannot describe.
        if (p->StoredInsideRange() || !p->StoredInsideImage())
            plan.leftAlone.push_back(p.get());
        else
            plan.toCorrect.push_back(p.get());
    }
    return plan;
}

int COrvelDoc::CorrectChecksums(int* pnWritten, bool bReport) {
    if (pnWritten) *pnWritten = 0;
    const ChecksumPlan plan = PlanChecksumCorrection();
    if (bReport && !plan.leftAlone.empty() && m_pPrompts) {
        std::string strNames;
        for (const CChecksumRes* p : plan.leftAlone)
            strNames += (strNames.empty() ? "" : ", ") + p->m_strName;
        m_pPrompts->ShowMessage(
            "These checksums do not match and are left alone, because their stored value lies "
            "inside the range they sum (or outside the image): " +
            strNames);
    }
    if (plan.toCorrect.empty()) {
        if (bReport && plan.leftAlone.empty() && m_pPrompts)
            m_pPrompts->ShowMessage("Every checksum matches.");
        Notify(nullptr, HINT_CHECKSUMS_COMPUTED, nullptr);
        return COMMAND_DONE;
    }
    const size_t n = plan.toCorrect.size();
    const std::string strQuestion =
        std::to_string(n) + (n == 1 ? " checksum does" : " checksums do") +
        " not match and will be written into memory 1. Correct Checksums ?";
    if (m_pPrompts && !m_pPrompts->AskOkCancel(strQuestion)) return COMMAND_CANCELLED;
    // A correction may lie in another checksum's range, so every checksum that can be written
    // is computed anew just before its turn; passes repeat (a few at most) until nothing
    // changes, so a chain settles whatever the list order.
    int nWritten = 0;
    for (int nPass = 0; nPass < kMaxCorrectionPasses; ++nPass) {
        bool bChanged = false;
        for (const auto& p : m_Checksums) {
            if (p->StoredInsideRange() || !p->StoredInsideImage()) continue;
            p->Compute();
            if (p->Matches()) continue;
            p->WriteExpected();
            ++nWritten;
            bChanged = true;
        }
        if (!bChanged) break;
    }
    if (pnWritten) *pnWritten = nWritten;
    UpdateChecksums();
    return COMMAND_DONE;
}
