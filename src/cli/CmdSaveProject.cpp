// tarvelo-cli save-project -o OUT.tvp: "Save Project As...".
#include "cli/CliSession.h"

namespace {

int RunSaveProject(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (!invocation.positional.empty()) return CliUsage("save-project", "unexpected argument");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    if (session.doc->StoreProject(out) != PROJECT_DONE)
        return CliWriteError(session.doc->m_strLastError);
    return kExitOk;
}

const bool s_registered =
    RegisterCliCommand({"save-project", "-o OUT.tvp", {{"-o", 1}}, RunSaveProject});

} // namespace
