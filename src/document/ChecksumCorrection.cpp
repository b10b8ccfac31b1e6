// "Correct Checksums": the one command that writes checksums into memory 1. It is worked out
// on a copy first, so the confirmation can list every value it writes and name every
// checksum that would still not hold.
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Checksums stored in each other's ranges settle within a few passes; a cycle never does.
constexpr int kMaxCorrectionPasses = 8;
// The confirmation lists this many writes, then counts the rest.
constexpr size_t kListedWrites = 20;

// Both ends are inclusive: 4..5 and 5..8 overlap, 4..5 and 6..8 do not.
bool Overlap(long long nFirst, long long nLast, long long nOtherFirst, long long nOtherLast) {
    return nFirst <= nOtherLast && nOtherFirst <= nLast;
}

// Inclusive, so two bytes stored at 100 end at 101. The address is widened before the addition to
// keep the sum from overflowing an int.
long long LastStored(const CChecksumRes& c) {
    return static_cast<long long>(c.m_nAddress) + c.StoredBytes() - 1;
}

// The item of the definition whose bytes the checksum's stored bytes would overwrite, as
// "parameter "NAME"", or empty. A parameter that is exactly the stored value shows it.
std::string ItemUnder(const COrvelDoc& doc, const CChecksumRes& c) {
    const long long first = c.m_nAddress, last = LastStored(c);
    for (const auto& p : doc.m_Params) {
        const long long n = DataTypeCodes::AccessWidth(p->m_nType);
        // Only the same address and the same width pass. A one-byte parameter at 101 still blocks
        // a two-byte checksum stored at 100.
        if (p->m_nAddress == first && n == c.StoredBytes()) continue;
        if (Overlap(first, last, p->m_nAddress, p->m_nAddress + n - 1))
            return "parameter \"" + p->m_strName + "\"";
    }
    for (const auto& m : doc.m_Maps)
        if (m->CoveredBytes() > 0 &&
            Overlap(first, last, m->m_nAddress, m->m_nAddress + m->CoveredBytes() - 1))
            return "map \"" + m->m_strName + "\"";
    for (const auto& f : doc.m_Funcs) {
        const int nPoints = f->PointCount();
        for (const FuncAxis* axis : {&f->m_X, &f->m_Y}) {
            const long long n = DataTypeCodes::AccessWidth(axis->m_nType);
            for (int i = 0; i < nPoints; ++i) {
                // Each point is tested by itself, so gaps between points do not count: with
                // address 200, step 4 and width 2, point 1 covers 204..205, and this axis leaves
                // 202..203 free.
                const long long a = axis->m_nAddress + static_cast<long long>(i) * axis->m_nStep;
                if (Overlap(first, last, a, a + n - 1)) return "function \"" + f->m_strName + "\"";
            }
        }
    }
    return {};
}

// Why the checksum's stored value may not be written, or empty when it may.
std::string WhyNotWritten(const COrvelDoc& doc, const CChecksumRes& c) {
    // The first reason found is the one reported. ItemUnder comes last because it walks the
    // parameters, maps and functions.
    if (!c.StoredInsideImage()) return "its stored value lies outside the image";
    // Storing such a value would change the very sum it was worked out from. A balancing checksum
    // is exempt, since its stored value has to be an element of that sum.
    if (!c.m_bBalance && c.StoredInsideRange())
        return "its stored value lies inside the range it sums";
    if (c.m_bBalance && !c.StoredIsOneElement())
        return "its stored value is not one element of the sum it balances";
    // The test is symmetric, so neither of two overlapping checksums is written; otherwise each
    // would keep overwriting the other.
    for (const auto& other : doc.m_Checksums)
        if (other.get() != &c &&
            Overlap(c.m_nAddress, LastStored(c), other->m_nAddress, LastStored(*other)))
            return "its stored bytes lie inside the stored bytes of checksum \"" +
                   other->m_strName + "\"";
    const std::string strItem = ItemUnder(doc, c);
    if (!strItem.empty()) return "its stored bytes lie inside " + strItem;
    return {};
}

std::string Hex(int nValue, int nBytes) {
    char text[16];
    std::snprintf(text, sizeof text, nBytes == 2 ? "0x%04X" : "0x%02X",
                  static_cast<unsigned>(nValue));
    return text;
}

std::string ProblemLines(const std::vector<COrvelDoc::ChecksumProblem>& problems) {
    std::string text;
    for (const auto& p : problems)
        text += "\n" + p.pChecksum->m_strName + ": " + p.strReason;
    return text;
}

} // namespace

// Changes only a copy of memory 1, though Compute refreshes the checksum objects. The plan holds
// plain pointers into m_Checksums, so it must be used before that list changes.
COrvelDoc::ChecksumPlan COrvelDoc::PlanChecksumCorrection() {
    ChecksumPlan plan;
    for (const auto& p : m_Checksums)
        p->Compute();
    // Without an image there is no m_Image[0] to read, and the plan stays empty.
    if (m_nCount < 1) return plan;
    const std::vector<uint8_t>& original = m_Image[0].m_pData;
    std::vector<uint8_t> image = original;
    // Why a checksum may not be written is worked out only for one that needs writing or
    // does not hold: most of a long list already holds.
    std::vector<std::optional<std::string>> reasons(m_Checksums.size());
    auto reason = [&](size_t i) -> const std::string& {
        // The reason does not depend on the copy being corrected, so one result serves every pass.
        if (!reasons[i]) reasons[i] = WhyNotWritten(*this, *m_Checksums[i]);
        return *reasons[i];
    };
    std::vector<bool> written(m_Checksums.size(), false);
    // Say A sums over B's stored bytes and comes first. Pass 1 stores A, then B, which upsets A;
    // pass 2 stores A again; pass 3 changes nothing and ends the loop.
    for (int nPass = 0; nPass < kMaxCorrectionPasses; ++nPass) {
        bool bChanged = false;
        for (size_t i = 0; i < m_Checksums.size(); ++i) {
            const CChecksumRes& c = *m_Checksums[i];
            const int nCalc = c.ComputeOver(image.data(), image.size());
            if (c.HoldsOver(image.data(), image.size(), nCalc) || !reason(i).empty()) continue;
            c.StoreInto(image.data(), image.size(), c.StoredValueFor(nCalc));
            written[i] = true;
            bChanged = true;
        }
        if (!bChanged) break;
    }
    for (size_t i = 0; i < m_Checksums.size(); ++i) {
        CChecksumRes* c = m_Checksums[i].get();
        if (written[i]) {
            // Compares the first and the final bytes, so a checksum stored in several passes
            // yields one write, or none if it came back to its old value.
            const int nOld = c->ReadStoredFrom(original.data(), original.size());
            const int nNew = c->ReadStoredFrom(image.data(), image.size());
            if (nOld != nNew) plan.writes.push_back({c, nOld, nNew});
        }
        // Checked again over the finished copy, because a later store may have upset an earlier
        // checksum. If one fails without a reason, the last pass was still changing values: a pass
        // without changes leaves only checksums that hold or have a reason.
        if (c->HoldsOver(image.data(), image.size(), c->ComputeOver(image.data(), image.size())))
            continue;
        plan.notHolding.push_back(
            {c, !reason(i).empty()
                    ? reason(i)
                    : "it does not hold after " + std::to_string(kMaxCorrectionPasses) +
                          " passes (checksums that depend on each other in a cycle, or a chain "
                          "longer than the passes)"});
    }
    return plan;
}

int COrvelDoc::CorrectChecksums(int* pnWritten, bool bReport) {
    if (pnWritten) *pnWritten = 0;
    const ChecksumPlan plan = PlanChecksumCorrection();
    // Without bReport or a prompts object, the values are written with no question asked.
    const bool bAsk = bReport && m_pPrompts;
    if (plan.writes.empty()) {
        if (bAsk)
            m_pPrompts->ShowMessage(plan.notHolding.empty()
                                        ? "Every checksum matches."
                                        : "These checksums do not hold and cannot be corrected:" +
                                              ProblemLines(plan.notHolding));
        // The plan has recomputed the checksums, so the views are told even though nothing is
        // written.
        Notify(nullptr, HINT_CHECKSUMS_COMPUTED, nullptr);
        return COMMAND_DONE;
    }
    if (bAsk) {
        const size_t n = plan.writes.size();
        std::string strQuestion = std::to_string(n) + (n == 1 ? " checksum" : " checksums") +
                                  " will be written into memory 1 (address: old -> new):";
        for (size_t i = 0; i < n && i < kListedWrites; ++i) {
            const ChecksumWrite& w = plan.writes[i];
            const int nBytes = w.pChecksum->StoredBytes();
            strQuestion += "\n" + Hex(static_cast<int>(ShownAddress(w.pChecksum->m_nAddress)), 2) +
                           " " + w.pChecksum->m_strName + ": " + Hex(w.nOld, nBytes) + " -> " +
                           Hex(w.nNew, nBytes);
        }
        if (n > kListedWrites)
            strQuestion += "\nand " + std::to_string(n - kListedWrites) + " more";
        if (!plan.notHolding.empty())
            strQuestion +=
                "\n\nThese checksums will still not hold:" + ProblemLines(plan.notHolding);
        strQuestion += "\n\nCorrect Checksums ?";
        // Nothing has been written yet, so cancelling leaves memory 1 as it was and *pnWritten at
        // 0.
        if (!m_pPrompts->AskOkCancel(strQuestion)) return COMMAND_CANCELLED;
    }
    // These are the settled values, and WhyNotWritten has ruled out overlapping stored bytes, so
    // the order of the writes does not matter. Going through WriteValue lets the history record
    // them.
    for (const ChecksumWrite& w : plan.writes)
        WriteValue(w.pChecksum->m_nAddress, w.pChecksum->StoredDataType(), w.nNew);
    if (pnWritten) *pnWritten = static_cast<int>(plan.writes.size());
    UpdateChecksums();
    return COMMAND_DONE;
}
