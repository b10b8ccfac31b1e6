// tarvelo-cli patch write -o OUT.eec [--reference 2|3|4] / patch read FILE.eec -o OUT.bin:
// the emulator panel's "Write *.eec File..." and "Read *.eec File...".
#include "cli/CliSession.h"
#include "io/PatchFile.h"

namespace {

// The operation word is itself positional[0], so a size of 1 means that no file was named.
// RunPatch has already checked that out is given.
int RunPatchWrite(const CliInvocation& invocation, const std::string& out) {
    if (invocation.positional.size() != 1)
        return CliUsage("patch", "patch write takes no file argument");
    int reference = 0;
    if (invocation.Has("--reference")) {
        const std::string text = invocation.Value("--reference");
        if (text != "2" && text != "3" && text != "4")
            return CliUsage("patch", "--reference takes 2, 3 or 4");
        // WritePatchFile takes the reference counted from memory 2: "2" gives 0, "3" gives 1 and
        // "4" gives 2. The starting value 0 is therefore the documented default, memory 2. The
        // check above admits only these three texts, which keeps the subtraction in range.
        reference = text[0] - '2';
    }
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    // The packet builder's and the writer's messages reach stderr through the prompts.
    return WritePatchFile(*session.doc, out, reference) == PATCH_DONE ? kExitOk : kExitInput;
}

// Here the positional arguments are the word read and the patch file, hence a size of 2 and the
// file at index 1.
int RunPatchRead(const CliInvocation& invocation, const std::string& out) {
    if (invocation.positional.size() != 2)
        return CliUsage("patch", "patch read takes one FILE.eec");
    if (invocation.Has("--reference"))
        return CliUsage("patch", "--reference applies to patch write only");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // The patch bytes go into the opened document first, and OUT.bin is written only when that
    // succeeded. After a failed read the output file is left as it was.
    if (ReadPatchFile(doc, invocation.positional[1], &session.prompts) != PATCH_DONE)
        return kExitInput;
    if (doc.SaveMemory(out) != SAVE_MEMORY_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

// Checks -o for both operations, then hands over to the one named. A call without arguments leaves
// op empty and ends in the same usage error as an unknown word, but a missing -o is reported
// before either.
int RunPatch(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    const std::string op = invocation.positional.empty() ? std::string() : invocation.positional[0];
    if (op == "write") return RunPatchWrite(invocation, out);
    if (op == "read") return RunPatchRead(invocation, out);
    return CliUsage("patch", "patch takes write or read");
}

const bool s_registered = RegisterCliCommand({
    .name = "patch",
    .usage = "write -o OUT.eec [--reference 2|3|4] | read FILE.eec -o OUT.bin",
    .options = {{"-o", 1, "OUT", "the patch file (write) or image file (read) to write (required)"},
                {"--reference", 1, "2|3|4", "write only: the reference memory (default 2)"}},
    .run = RunPatch,
    .summary = "write memory 1's changes as an .eec patch file, or read one",
    .description =
        "patch write saves every byte in which memory 1 differs from the reference memory, with "
        "its new and its reference value, as the patch file OUT.eec; the packet builder's "
        "messages (\"Reference memory does not exist\", \"Too many changes\") go to stderr.\n\n"
        "patch read stores the bytes of the patch file FILE.eec into memory 1, then saves memory 1 "
        "to OUT.bin.",
});

} // namespace
