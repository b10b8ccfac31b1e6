// tarvelo-cli info: what the project sources loaded.
#include "cli/CliSession.h"

#include <cstdio>

namespace {

int RunInfo(const CliInvocation& invocation) {
    if (!invocation.positional.empty()) return CliUsage("info", "info takes no arguments");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    const COrvelDoc& doc = *session.doc;
    for (int i = 0; i < doc.m_nCount; ++i)
        std::printf("slot %d: %s (%d bytes)\n", i + 1, doc.m_Image[i].m_strPath.c_str(),
                    doc.m_nSize);
    std::printf("definition: %s\n",
                doc.m_strResDefPath.empty() ? "none" : doc.m_strResDefPath.c_str());
    std::printf("version: %s\n", doc.m_strVersion.c_str());
    std::printf("copyright: %s\n", doc.m_strCopyright.c_str());
    std::printf("parameters: %zu\nmaps: %zu\nfunctions: %zu\nchecksums: %zu\n", doc.m_Params.size(),
                doc.m_Maps.size(), doc.m_Funcs.size(), doc.m_Checksums.size());
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "info",
    .usage = "",
    .options = {},
    .run = RunInfo,
    .summary = "print the loaded images, the definition and its number of items",
    .description =
        "Prints one line per loaded slot (slot N: PATH (SIZE bytes)), then the definition "
        "(definition: PATH, or definition: none), its version and copyright texts, and the "
        "number of parameters, maps, functions and checksums.",
});

} // namespace
