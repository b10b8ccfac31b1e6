// tarvelo-cli export-xdf -o OUT.xdf: writes the project's definition as an XDF definition
// file. The number of items written goes to stdout, each item or field the format cannot hold
// to stderr.
#include "cli/CliSession.h"
#include "io/XdfExport.h"

#include <cstdio>

namespace {

int RunExportXdf(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (!invocation.positional.empty()) return CliUsage("export-xdf", "unexpected argument");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    XdfExportReport report;
    if (!ExportXdf(*session.doc, out, report)) return CliWriteError(report.strError);
    for (const std::string& line : report.lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("exported: %d items; not written or changed: %zu\n", report.nWritten,
                report.lines.size());
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "export-xdf",
    .usage = "-o OUT.xdf",
    .options = {{"-o", 1, "OUT.xdf", "the XDF definition file to write (required)"}},
    .run = RunExportXdf,
    .summary = "export the definition as an XDF definition file",
    .description =
        "Writes the definition's parameters, maps, functions and checksums to OUT.xdf (UTF-8), "
        "addresses as the control unit sees them (with the definition's base offset), each formula "
        "as its equation in X. Prints \"exported: N "
        "items; not written or changed: M\"; on stderr goes one line per item or field the "
        "format cannot hold (KIND \"NAME\": WHAT).",
});

} // namespace
