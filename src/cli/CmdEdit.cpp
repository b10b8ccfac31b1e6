// tarvelo-cli edit OP... -o OUT.rdt: project-wide operations, then "Save ResDef...".
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "resources/Resource.h"

#include <vector>

namespace {

// Works in two passes: the first turns the words into ops, the second applies them in the order
// given to the loaded document, which is saved once at the end.
int RunEdit(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    const std::vector<std::string>& words = invocation.positional;
    if (words.empty()) return CliUsage("edit", "edit needs at least one OP");
    // Every operation is checked before the project is opened, so a typo runs nothing.
    struct Op {
        // The ID and the level are filled only for the level operation and stay empty and 0 for
        // the others.
        std::string name;
        std::string id;
        int nLevel = 0;
    };
    std::vector<Op> ops;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "sort-name" || w == "sort-address" || w == "delete-duplicates" ||
            w == "normalize-all" || w == "autoscale-all") {
            ops.push_back({w, {}, 0});
        } else if (w == "level") {
            // The ID and N must both follow: for the words level K1 2 the index i + 2 is 2, below
            // the size 3, while level K1 gives 2 against a size of 2 and is refused.
            if (i + 2 >= words.size()) return CliUsage("edit", "level takes ID and N");
            const std::string& n = words[i + 2];
            if (n.size() != 1 || n[0] < '0' || n[0] > '3')
                return CliUsage("edit", "the level N is 0, 1, 2 or 3");
            ops.push_back({w, words[i + 1], n[0] - '0'});
            // Steps over the ID and N, so an item whose ID is also an operation word, such as
            // sort-name, is not taken as an operation.
            i += 2;
        } else {
            return CliUsage("edit", "unknown operation '" + w + "'");
        }
    }
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // The last branch takes whatever is not named before it as level, so a new operation needs a
    // branch here as well as in the check above.
    for (const Op& op : ops) {
        if (op.name == "sort-name")
            doc.SortByName();
        else if (op.name == "sort-address")
            doc.CommandSortByAddress();
        else if (op.name == "delete-duplicates")
            doc.CommandDeleteDuplicates();
        else if (op.name == "normalize-all")
            doc.CommandNormalizeAll();
        else if (op.name == "autoscale-all")
            doc.AutoScaleAll();
        else {
            // The item is looked up when its turn comes, so the search sees the result of earlier
            // operations such as delete-duplicates. If it finds no single item, the command ends
            // before SaveResDef and the changes already made stay in memory only.
            const CliItem item = FindCliItem(doc, op.id);
            if (item.pItem == nullptr) return CliInputError(item.strError);
            item.pItem->SetLevel(op.nLevel);
        }
    }
    if (doc.SaveResDef(out) != RESDEF_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "edit",
    .usage = "OP... -o OUT.rdt",
    .options = {{"-o", 1, "OUT.rdt", "the definition file to write (required)"}},
    .run = RunEdit,
    .summary = "run definition-wide operations, then save the definition",
    .description =
        "Runs the operations in the order given, then saves the definition to OUT.rdt. OP is "
        "sort-name (sort the items by name), sort-address (by address), delete-duplicates, "
        "normalize-all, autoscale-all, or level ID N (set the user level of item ID to N, 0 to "
        "3). Every operation is checked before the project is opened, so a mistyped one runs "
        "nothing.",
});

} // namespace
