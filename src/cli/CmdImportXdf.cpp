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

const bool s_registered =
    RegisterCliCommand({"import-xdf", "FILE.xdf -o OUT.rdt", {{"-o", 1}}, RunImportXdf});

} // namespace
