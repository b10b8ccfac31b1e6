// tarvelo-cli list [--kind param|map|func|checksum|patch]: the items the level shows.
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/PatchRes.h"
#include "resources/Resource.h"

#include <cstdio>

namespace {

// Prints the items of one kind in the order the document holds them. An item is shown when its
// level is at most nLevel, so level 2 shows items of levels 0, 1 and 2 and skips one of level 3.
void PrintList(const COrvelDoc& doc, ResourceKind kind, int nLevel) {
    for (size_t i = 0; i < doc.ItemCount(kind); ++i) {
        const CResource* p = doc.ItemAt(kind, i);
        if (p->m_nLevel > nLevel) continue;
        std::printf("%s\t%s\t%d\t0x%04X\t%s", CliKindWord(kind), p->m_strId.c_str(), p->m_nLevel,
                    static_cast<unsigned>(doc.ShownAddress(p->SortAddress())),
                    p->m_strName.c_str());
        // A patch adds its state on memory 1.
        if (kind == ResourceKind::Patch)
            std::printf("\t%s", CPatchRes::StateText(static_cast<const CPatchRes*>(p)->StateIn(0)));
        // The line end is printed apart from the columns because a patch row has a sixth column
        // and the other kinds stop at the name.
        std::printf("\n");
    }
}

int RunList(const CliInvocation& invocation) {
    if (!invocation.positional.empty()) return CliUsage("list", "list takes no arguments");
    const std::string kind = invocation.Value("--kind");
    // The kind word is checked before the project is opened, so a mistyped one fails without
    // loading anything. The parsed k serves this check only; the loop below compares the words
    // again.
    if (ResourceKind k{}; invocation.Has("--kind") && !KindOfCliWord(kind, k))
        return CliUsage("list", "--kind takes param, map, func, checksum or patch");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    const COrvelDoc& doc = *session.doc;
    // Without --kind the text is empty, which selects every kind in kResourceKinds.
    const bool bAll = kind.empty();
    // Checksums are listed as the overview lists them: by their own level, like the rest.
    for (ResourceKind k : kResourceKinds)
        if (bAll || kind == CliKindWord(k)) PrintList(doc, k, doc.m_nLevel);
    return kExitOk;
}

// The initialiser of this constant is what registers the command, as nothing here calls RunList
// directly. If this object went into a static library with no symbol of it referenced, the linker
// could drop it and the command would be missing.
const bool s_registered = RegisterCliCommand({
    .name = "list",
    .usage = "[--kind param|map|func|checksum|patch]",
    .options = {{"--kind", 1, "param|map|func|checksum|patch", "list the items of this kind only"}},
    .run = RunList,
    .summary = "list the items the user level shows",
    .description =
        "Prints one line per item whose level is at most the user level, in list order "
        "(parameters, maps, functions, checksums, patches): kind, ID, level, address (0x%04X, as "
        "the unit sees it when the definition gives its address base; a function's X "
        "address, a checksum's stored value, a patch's first entry) and name, separated by "
        "tabs; a patch adds its state on memory 1: applied, not applied or indeterminate.",
});

} // namespace
