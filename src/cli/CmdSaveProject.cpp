// tarvelo-cli save-project -o OUT.tvp: "Save Project As...".
#include "cli/CliSession.h"

namespace {

// Stores the project as opened, with no change in between. The number of images is not tested
// here, unlike in the commands that write memory 1, so a project without images goes on to
// StoreProject.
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

const bool s_registered = RegisterCliCommand({
    .name = "save-project",
    .usage = "-o OUT.tvp",
    .options = {{"-o", 1, "OUT.tvp", "the project file to write (required)"}},
    .run = RunSaveProject,
    .summary = "save the project file",
    .description = "Saves the project (its images and its definition, by name) to OUT.tvp.",
});

} // namespace
