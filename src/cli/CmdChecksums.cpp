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

const bool s_registered = RegisterCliCommand({
    .name = "checksums",
    .usage = "[--correct -o OUT.bin]",
    .options = {{"--correct", 0, "", "correct the mismatching checksums and save memory 1"},
                {"-o", 1, "OUT.bin", "the image file to write (with --correct only)"}},
    .run = RunChecksums,
    .summary = "print every checksum, computed beside stored, or correct them",
    .description =
        "Updates every checksum and prints one line per checksum: ID, name, the computed value "
        "(0x%04X), the stored value (0x%04X) and \"ok\" or \"MISMATCH\", separated by tabs. A "
        "checksum matches when the stored value equals the sum after the checksum's complement "
        "setting.\n\n"
        "With --correct, corrects every mismatching checksum in memory 1 as \"Correct "
        "Checksums\" does, then saves memory 1 to OUT.bin. The lines show the checksums as they "
        "were before the correction. When any checksum would still not hold afterwards, nothing "
        "is written: each such checksum is named on stderr with the reason, and the exit code "
        "is 2.",
});

} // namespace
