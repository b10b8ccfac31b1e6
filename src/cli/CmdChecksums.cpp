// tarvelo-cli checksums: "Update Checksums" and the computed beside the stored values.
#include "cli/CliSession.h"
#include "resources/ChecksumRes.h"

#include <cstdio>

namespace {

int RunChecksums(const CliInvocation& invocation) {
    if (!invocation.positional.empty())
        return CliUsage("checksums", "checksums takes no arguments");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    doc.UpdateChecksums();
    for (const auto& c : doc.m_Checksums) {
        const int stored = c->ReadStored();
        std::printf("%s\t%s\t0x%04X\t0x%04X\t%s\n", c->m_strId.c_str(), c->m_strName.c_str(),
                    static_cast<unsigned>(c->m_nCalc), static_cast<unsigned>(stored),
                    c->m_nCalc == stored ? "ok" : "MISMATCH");
    }
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({"checksums", "", {}, RunChecksums});

} // namespace
