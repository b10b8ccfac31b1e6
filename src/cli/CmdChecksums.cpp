// tarvelo-cli checksums [--correct -o OUT.bin]: "Update Checksums" and the computed beside
// the stored values with their verdicts; with --correct, "Correct Checksums" and the
// corrected image saved, unless a checksum would still not hold (exit 2, no output).
#include "cli/CliSession.h"
#include "resources/ChecksumRes.h"

#include <algorithm>
#include <cstdio>

namespace {

void PrintChecksumLines(const COrvelDoc& doc) {
    for (const auto& c : doc.m_Checksums) {
        const int stored = c->ReadStored();
        std::printf("%s\t%s\t0x%04X\t0x%04X\t%s\n", c->m_strId.c_str(), c->m_strName.c_str(),
                    static_cast<unsigned>(c->m_nCalc), static_cast<unsigned>(stored),
                    c->Matches() ? "ok" : "MISMATCH");
    }
}

int RunChecksums(const CliInvocation& invocation) {
    if (!invocation.positional.empty())
        return CliUsage("checksums", "checksums takes no arguments");
    const bool bCorrect = invocation.Has("--correct");
    std::string out;
    if (bCorrect && !RequireOutput(invocation, out)) return kExitUsage;
    if (!bCorrect && invocation.Has("-o")) return CliUsage("checksums", "-o needs --correct");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    if (!bCorrect) {
        doc.UpdateChecksums();
        PrintChecksumLines(doc);
        return kExitOk;
    }
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    // The lines show the image as it was. A correction that leaves any checksum not holding
    // writes nothing: each such checksum is named on stderr.
    const COrvelDoc::ChecksumPlan plan = doc.PlanChecksumCorrection();
    PrintChecksumLines(doc);
    for (const auto& problem : plan.notHolding)
        std::fprintf(stderr, "not corrected %s \"%s\": %s\n", problem.pChecksum->m_strId.c_str(),
                     problem.pChecksum->m_strName.c_str(), problem.strReason.c_str());
    if (!plan.notHolding.empty()) return kExitInput;
    doc.CorrectChecksums(nullptr, false); // the confirmation is answered OK

    if (doc.SaveMemory(out) != SAVE_MEMORY_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand(
    {"checksums", "[--correct -o OUT.bin]", {{"--correct", 0}, {"-o", 1}}, RunChecksums});

} // namespace
