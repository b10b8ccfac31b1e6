// tarvelo-cli import-xdf FILE.xdf -o OUT.rdt: File > Import > "XDF Definition...", then
// "Save ResDef...". The summary goes to stdout, one line per item not converted or kept raw
// (and each notice) to stderr.
#include "cli/CliSession.h"
#include "io/XdfImport.h"

#include <cstdio>

namespace {

int RunImportXdf(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 1)
        return CliUsage("import-xdf", "import-xdf takes one FILE.xdf");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // The desktop command is enabled only with an image and no definition named.
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    if (!doc.CanLoadResDef())
        return CliInputError("a definition file is already named: " + doc.m_strResDefPath);
    XdfImportReport report;
    if (ImportXdf(doc, invocation.positional[0], report) != XDF_IMPORTED)
        return CliInputError(report.strError);
    for (const std::string& line : report.lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (doc.SaveResDef(out) != 0) return CliInputError(doc.m_strLastError);
    std::printf("%s\n", report.SummaryLine().c_str());
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "import-xdf",
    .usage = "FILE.xdf -o OUT.rdt",
    .options = {{"-o", 1, "OUT.rdt", "the definition file to write (required)"}},
    .run = RunImportXdf,
    .summary = "import an XDF definition and save it as a definition file",
    .description =
        "Imports the XDF definition FILE.xdf over the loaded image (an image must be loaded, as "
        "for any definition), then saves the definition to OUT.rdt. Prints one summary line: "
        "\"imported: P parameters, M maps, F functions, C checksums; skipped: S; raw: R\". On "
        "stderr goes one line per item that was not converted (skipped KIND \"TITLE\": REASON) "
        "and per item shown raw because no formula expresses its equation exactly (raw KIND "
        "\"TITLE\": EQUATION).",
});

} // namespace
