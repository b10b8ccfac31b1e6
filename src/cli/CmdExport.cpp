// tarvelo-cli export csv|asm|c -o OUT [--labels] [--range START END]: File > Export.
#include "cli/CliSession.h"
#include "io/TextExport.h"

namespace {

// Translates the format word and the asm options into what ExportDocument takes, and finishes
// these checks before the project is opened.
int RunExport(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 1)
        return CliUsage("export", "export takes one format: csv, asm or c");
    const std::string& kind = invocation.positional[0];
    int format;
    if (kind == "csv")
        format = EXPORT_CSV;
    else if (kind == "asm")
        format = EXPORT_ASSEMBLY;
    else if (kind == "c")
        format = EXPORT_C;
    else
        return CliUsage("export", "unknown export format '" + kind + "'");
    // The asm options are refused for csv and c, so the user learns that they would have no effect
    // there.
    if (format != EXPORT_ASSEMBLY && (invocation.Has("--labels") || invocation.Has("--range")))
        return CliUsage("export", "--labels and --range apply to the asm export only");

    AsmExportSettings settings;
    settings.bGenerateLabels = invocation.Has("--labels");
    if (invocation.Has("--range")) {
        // Values are a flat list with two words for each --range. Given twice, as A B and C D, it
        // has four entries, and indexes 2 and 3 are taken, so the last range wins. The bounds are
        // passed on as text.
        const std::vector<std::string>& range = invocation.Values("--range");
        settings.bRange = true;
        settings.strStart = range[range.size() - 2];
        settings.strEnd = range.back();
    }
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    // Failures are reported through the prompts, which print them on stderr.
    return ExportDocument(*session.doc, out, format, settings) == EXPORT_DONE ? kExitOk
                                                                              : kExitInput;
}

// The 2 in the --range entry is the number of words the option takes. RunExport relies on it: with
// fewer than two values, size() - 2 would wrap around and index outside the list.
const bool s_registered = RegisterCliCommand({
    .name = "export",
    .usage = "csv|asm|c -o OUT [--labels] [--range START END]",
    .options = {{"-o", 1, "OUT", "the file to write (required)"},
                {"--labels", 0, "", "asm only: generate labels"},
                {"--range", 2, "START END",
                 "asm only: export the range of addresses from START to END, as typed into the "
                 "export dialog"}},
    .run = RunExport,
    .summary = "export the calibration as CSV, assembly or C",
    .description = "Writes the File > Export of that format to OUT: csv (comma-separated values "
                   "for a spreadsheet), asm (assembly) or c (C source).",
});

} // namespace
