// tarvelo-cli remove-memory SLOT -o OUT.tvp: removes an image, then "Save Project As...".
#include "cli/CliSession.h"

#include <string>

namespace {

// Works on the opened document and stores the result under the -o name once the removal has
// succeeded.
int RunRemoveMemory(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 1)
        return CliUsage("remove-memory", "remove-memory takes one SLOT");
    const std::string& text = invocation.positional[0];
    // Exactly one character from 1 to 8 is accepted, so "12", "+2" and "02" are usage errors. This
    // also makes the single-digit conversion below exact.
    if (text.size() != 1 || text[0] < '1' || text[0] > '8')
        return CliUsage("remove-memory", "SLOT is a number 1..8");
    const int slot = text[0] - '0';
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // RemoveMemory counts from 0, so SLOT 3 becomes index 2. The rc of the line above ends with
    // its if statement, so this is a new variable.
    const int rc = doc.RemoveMemory(slot - 1);
    if (rc == REMOVE_MEMORY_WORKING_IMAGE)
        return CliInputError("slot 1 holds the working image and cannot be removed");
    // Any result other than done or the working-image refusal is reported as an empty slot.
    if (rc != REMOVE_MEMORY_DONE) return CliInputError("slot " + text + " holds no image");
    if (doc.StoreProject(out) != PROJECT_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "remove-memory",
    .usage = "SLOT -o OUT.tvp",
    .options = {{"-o", 1, "OUT.tvp", "the project file to write (required)"}},
    .run = RunRemoveMemory,
    .summary = "remove one image from the project, then save the project",
    .description = "Removes the image in SLOT (counted from 1) from the project, then saves the "
                   "project to OUT.tvp. Slot 1, the working image, cannot be removed.",
});

} // namespace
