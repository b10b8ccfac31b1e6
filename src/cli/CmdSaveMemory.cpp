// tarvelo-cli save-memory -o OUT.bin: writes memory 1.
#include "cli/CliSession.h"

namespace {

// Takes only the -o option; a stray argument is refused before the project is opened.
int RunSaveMemory(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (!invocation.positional.empty()) return CliUsage("save-memory", "unexpected argument");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // Stops before the save when there is no image, so a project without one gives an input error
    // and SaveMemory is not called.
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    if (doc.SaveMemory(out) != SAVE_MEMORY_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "save-memory",
    .usage = "-o OUT.bin",
    .options = {{"-o", 1, "OUT.bin", "the image file to write (required)"}},
    .run = RunSaveMemory,
    .summary = "save memory 1, the working image",
    .description = "Saves memory 1, the working image, to OUT.bin.",
});

} // namespace
