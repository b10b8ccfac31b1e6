// tarvelo-cli save-rdt -o OUT.rdt: writes the definition file.
#include "cli/CliSession.h"

namespace {

// Passes the opened definition straight to SaveResDef without checking for an image or for a named
// definition. A failure is reported with the text the document keeps in m_strLastError.
int RunSaveRdt(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (!invocation.positional.empty()) return CliUsage("save-rdt", "unexpected argument");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    if (session.doc->SaveResDef(out) != RESDEF_DONE)
        return CliWriteError(session.doc->m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "save-rdt",
    .usage = "-o OUT.rdt",
    .options = {{"-o", 1, "OUT.rdt", "the definition file to write (required)"}},
    .run = RunSaveRdt,
    .summary = "save the definition",
    .description = "Saves the definition to OUT.rdt.",
});

} // namespace
