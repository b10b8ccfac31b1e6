// tarvelo-cli list [--kind param|map|func|checksum]: the items the level shows.
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/Resource.h"

#include <cstdio>

namespace {

void PrintList(const COrvelDoc& doc, ResourceKind kind, int nLevel) {
    for (size_t i = 0; i < doc.ItemCount(kind); ++i) {
        const CResource* p = doc.ItemAt(kind, i);
        if (p->m_nLevel > nLevel) continue;
        std::printf("%s\t%s\t%d\t0x%04X\t%s\n", CliKindWord(kind), p->m_strId.c_str(), p->m_nLevel,
                    static_cast<unsigned>(p->SortAddress()), p->m_strName.c_str());
    }
}

int RunList(const CliInvocation& invocation) {
    if (!invocation.positional.empty()) return CliUsage("list", "list takes no arguments");
    const std::string kind = invocation.Value("--kind");
    if (ResourceKind k{}; invocation.Has("--kind") && !KindOfCliWord(kind, k))
        return CliUsage("list", "--kind takes param, map, func or checksum");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    const COrvelDoc& doc = *session.doc;
    const bool bAll = kind.empty();
    // Checksums are listed as the overview lists them: by their own level, like the rest.
    for (ResourceKind k : kResourceKinds)
        if (bAll || kind == CliKindWord(k)) PrintList(doc, k, doc.m_nLevel);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "list",
    .usage = "[--kind param|map|func|checksum]",
    .options = {{"--kind", 1, "param|map|func|checksum", "list the items of this kind only"}},
    .run = RunList,
    .summary = "list the items the user level shows",
    .description = "Prints one line per item whose level is at most the user level, in list order "
                   "(parameters, maps, functions, checksums): kind, ID, level, address (0x%04X; a "
                   "function's X address, a checksum's stored value) and name, separated by tabs.",
});

} // namespace
