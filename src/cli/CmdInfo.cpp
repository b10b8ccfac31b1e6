// tarvelo-cli info: what the project sources loaded.
#include "cli/CliSession.h"
#include "resources/ItemKinds.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// An empty project is not an error here: with m_nCount at 0 the slot loop prints nothing, and the
// definition lines and item counts still follow.
int RunInfo(const CliInvocation& invocation) {
    if (!invocation.positional.empty()) return CliUsage("info", "info takes no arguments");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    const COrvelDoc& doc = *session.doc;
    // Slots are counted from 0 in the document and from 1 in the output. The size comes from the
    // document, not from the image, so each slot line shows the same number.
    for (int i = 0; i < doc.m_nCount; ++i)
        std::printf("slot %d: %s (%d bytes)\n", i + 1, doc.m_Image[i].m_strPath.c_str(),
                    doc.m_nSize);
    std::printf("definition: %s\n",
                doc.m_strResDefPath.empty() ? "none" : doc.m_strResDefPath.c_str());
    std::printf("version: %s\n", doc.m_strVersion.c_str());
    std::printf("copyright: %s\n", doc.m_strCopyright.c_str());
    for (ResourceKind kind : kResourceKinds) {
        // The plural is copied into a string so that it can be lower-cased in place. The cast to
        // unsigned char is needed because tolower is undefined for a negative char.
        std::string strPlural(KindTraits(kind).strPlural);
        for (char& c : strPlural)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::printf("%s: %zu\n", strPlural.c_str(), doc.ItemCount(kind));
    }
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "info",
    .usage = "",
    .options = {},
    .run = RunInfo,
    .summary = "print the loaded images, the definition and its number of items",
    .description =
        "Prints one line per loaded slot (slot N: PATH (SIZE bytes)), then the definition "
        "(definition: PATH, or definition: none), its version and copyright texts, and the "
        "number of parameters, maps, functions and checksums.",
});

} // namespace
