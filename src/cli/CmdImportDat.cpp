// tarvelo-cli import-dat FILE.dat -o OUT.rdt: File > Import > "GUI Kestrom *.dat", then
// "Save ResDef...".
#include "cli/CliSession.h"
#include "io/TunerImport.h"

namespace {

int RunImportDat(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 1)
        return CliUsage("import-dat", "import-dat takes one FILE.dat");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    // The desktop command is enabled only with an image and no definition named.
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    if (!doc.CanLoadResDef())
        return CliInputError("a definition file is already named: " + doc.m_strResDefPath);
    // Open and parse failures are reported through the prompts (stderr).
    if (ImportTunerConfig(doc, invocation.positional[0]) != TUNER_IMPORTED) return kExitInput;
    if (doc.SaveResDef(out) != RESDEF_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "import-dat",
    .usage = "FILE.dat -o OUT.rdt",
    .options = {{"-o", 1, "OUT.rdt", "the definition file to write (required)"}},
    .run = RunImportDat,
    .summary = "import an emulator tool's .dat item list as a definition",
    .description = "Imports the items of FILE.dat as File > Import > \"GUI Kestrom *.dat\" does, "
                   "then saves the definition to OUT.rdt.",
});

} // namespace
