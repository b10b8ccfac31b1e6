// tarvelo-cli emulator OP --port DEVICE: one emulator operation, with the panel's status
// line on stderr while it runs.
#include "cli/CliSession.h"
#include "emulator/EmulatorLink.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct EmulatorOp {
    const char* pName;
    int (CEmulatorLink::*pRun)();
    bool bSavesMemory;
};

constexpr EmulatorOp kOps[] = {
    {"write", &CEmulatorLink::WriteCalibration, false},
    {"read", &CEmulatorLink::ReadCalibration, true},
    {"verify", &CEmulatorLink::VerifyCalibration, false},
    {"clear", &CEmulatorLink::ClearCalibration, false},
    {"read-ram", &CEmulatorLink::ReadEmulatorRam, true},
    {"reset", &CEmulatorLink::ResetEmulator, false},
    {"test", &CEmulatorLink::TestEmulator, false},
    {"snapshot", &CEmulatorLink::SnapshotEmulator, false},
};

constexpr const char* kSizeWords[5] = {"16K", "32K", "56K", "112K", "56K2"};

void PrintLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Runs the started transfer to its end, printing the status text whenever it changes (at
// most every 250 ms) and the final status last.
int FollowTransfer(CEmulatorLink& link, CCliPrompts& prompts) {
    if (!link.PortNotice().empty()) PrintLine(link.PortNotice());
    std::string strShown;
    int nMessagesShown = prompts.m_nMessages;
    auto tShown = Clock::now() - std::chrono::seconds(1);
    while (link.PollTransfer()) {
        const std::string text = link.StatusText();
        if (text != strShown && Clock::now() - tShown >= std::chrono::milliseconds(250)) {
            PrintLine(text);
            strShown = text;
            nMessagesShown = prompts.m_nMessages;
            tShown = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The final status is the last line, unless it is already (a completion may have
    // printed a message after it).
    if (link.StatusText() != strShown || prompts.m_nMessages != nMessagesShown)
        PrintLine(link.StatusText());
    return link.Status();
}

int RunEmulator(const CliInvocation& invocation) {
    if (invocation.positional.size() != 1) return CliUsage("emulator", "give one operation");
    const EmulatorOp* pOp = nullptr;
    for (const EmulatorOp& op : kOps)
        if (invocation.positional[0] == op.pName) pOp = &op;
    if (!pOp) return CliUsage("emulator", "unknown operation '" + invocation.positional[0] + "'");
    const std::string strPort = invocation.Value("--port");
    if (strPort.empty()) return CliUsage("emulator", "missing --port DEVICE");
    std::string strOut;
    if (pOp->bSavesMemory && !RequireOutput(invocation, strOut)) return kExitUsage;
    if (!pOp->bSavesMemory && invocation.Has("-o"))
        return CliUsage("emulator", "-o applies to read and read-ram only");

    int nReference = 0;
    if (invocation.Has("--reference")) {
        const std::string text = invocation.Value("--reference");
        if (text != "2" && text != "3" && text != "4")
            return CliUsage("emulator", "--reference takes 2, 3 or 4");
        nReference = text[0] - '2';
    }
    int nSize = 2;
    if (invocation.Has("--size")) {
        nSize = -1;
        for (int i = 0; i < 5; ++i)
            if (invocation.Value("--size") == kSizeWords[i]) nSize = i;
        if (nSize < 0) return CliUsage("emulator", "--size takes 16K, 32K, 56K, 112K or 56K2");
    }

    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    CEmulatorLink& link = session.doc->m_Emulator;
    link.m_strPortDevice = strPort;
    link.m_nReferenceMemory = nReference;
    link.m_nRamSize = nSize;
    link.m_bVerifyWrites = !invocation.Has("--no-verify");

    const int rc = (link.*pOp->pRun)();
    // "Unable to open port" with the device and the reason went to stderr already.
    if (rc == LINK_NO_PORT) return kExitEmulator;
    if (rc != LINK_STARTED) return kExitInput; // the operation's own message was printed
    if (FollowTransfer(link, session.prompts) != STATUS_COMPLETE) return kExitEmulator;
    // A complete snapshot that could not be saved: its message names the file.
    if (!link.CompletionError().empty()) return kExitInput;
    // Only a complete read is saved: a timed-out one would pass off a partial image.
    if (pOp->bSavesMemory && session.doc->SaveMemory(strOut) != SAVE_MEMORY_DONE)
        return CliWriteError(session.doc->m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "emulator",
    .usage = "OP --port DEVICE [--reference 2|3|4] [--size 16K|32K|56K|112K|56K2] [--no-verify] "
             "[-o OUT.bin]",
    .options = {{"--port", 1, "DEVICE",
                 "the serial device of the emulator, such as /dev/ttyUSB0 "
                 "(required)"},
                {"--reference", 1, "2|3|4",
                 "the reference memory whose differences from memory 1 write sends (default 2)"},
                {"--size", 1, "16K|32K|56K|112K|56K2", "the emulator's memory size (default 56K)"},
                {"--no-verify", 0, "", "do not read written blocks back to compare them"},
                {"-o", 1, "OUT.bin", "the image file read and read-ram save (required for them)"}},
    .run = RunEmulator,
    .summary = "run one memory emulator operation over a serial port",
    .description =
        "Runs the emulator operation OP on the memory emulator at the serial device DEVICE. OP is "
        "write, read, verify, clear, read-ram, reset, test or snapshot. read and read-ram then "
        "save memory 1 to OUT.bin; read-ram answers \"Calibration must be cleared...\" with OK.\n\n"
        "While it runs, the status line of the emulator panel goes to stderr whenever it changes "
        "(at most every 250 ms); the final status is the last line.",
    .exits = {{0, "done: the final status is \"Complete\""},
              {3, "the port could not be opened, or the transfer ended with any status other "
                  "than \"Complete\"; the status is the last line on stderr"}},
});

} // namespace
