// tarvelo-cli patch-item apply|remove NAME -o OUT.bin: a patch of the definition written into
// memory 1, which is then saved.
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "resources/PatchRes.h"

namespace {

// The checks run from cheap to costly: output option, argument count and operation word come first
// as usage errors, then the project is opened, and only then are the image and the item tested as
// input errors.
int RunPatchItem(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 2)
        return CliUsage("patch-item", "patch-item takes apply or remove and one NAME");
    const std::string& op = invocation.positional[0];
    if (op != "apply" && op != "remove")
        return CliUsage("patch-item", "patch-item takes apply or remove");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    const CliItem item = FindCliItem(doc, invocation.positional[1]);
    if (item.pItem == nullptr) return CliInputError("no item '" + invocation.positional[1] + "'");
    // This test must stay ahead of the cast below. static_cast does not check the real type, so
    // treating a map or a parameter as a CPatchRes would be undefined behaviour.
    if (item.kind != ResourceKind::Patch)
        return CliInputError("'" + invocation.positional[1] + "' is no patch");
    auto& patch = static_cast<CPatchRes&>(*item.pItem);
    // A refusal writes nothing, so no output file either.
    const std::string why = op == "apply" ? patch.Apply() : patch.Remove();
    // Apply and Remove return an empty text on success and the reason for a refusal otherwise.
    if (!why.empty()) return CliInputError(why);
    // The patch was written into the document in memory; this call puts the result into a file. It
    // is reached only after a successful change, so OUT.bin never holds a refused patch.
    if (doc.SaveMemory(out) != SAVE_MEMORY_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "patch-item",
    .usage = "apply|remove NAME -o OUT.bin",
    .options = {{"-o", 1, "OUT.bin", "the image file to write (required)"}},
    .run = RunPatchItem,
    .summary = "apply or remove a patch of the definition and save memory 1",
    .description =
        "patch-item apply writes the patch bytes of every entry of the patch NAME (its ID or its "
        "name) into memory 1, patch-item remove its original bytes; memory 1 is then saved to "
        "OUT.bin. A patch with an entry outside the image, or (to be removed) an entry that "
        "gives no original bytes, is refused with the reason on stderr, exit code 2, and "
        "nothing is written. \"tarvelo-cli list --kind patch\" lists the patches with their "
        "state on memory 1.",
});

} // namespace
