#pragma once

#include <cstdint>
#include <string>

// The transfer status the emulator panel polls, with the codes the link reports.
enum EmulatorStatus : uint8_t {
    STATUS_IDLE = 0,
    STATUS_COMPLETE = 1,
    STATUS_VERIFY_ERROR = 2,
    STATUS_CORRUPT_CALIBRATION = 3,
    STATUS_BAD_CHECKSUM = 4,
    STATUS_TIMEOUT = 5,
    STATUS_INITIALIZING = 10,
    STATUS_READING = 11,
    STATUS_WRITING = 12,
    STATUS_VERIFY = 13,
};

// "Idle", "Complete", ... ; empty for the unused codes 6..9 and anything unknown.
const char* EmulatorStatusText(int nStatus);

// The panel's status line: "Writing 42%" while a pass runs, "Verify Error (3 bytes)" after
// mismatches, otherwise the label alone. The percentage is nProgress * 100 / nTotal in
// unsigned arithmetic (0 when the total is 0).
std::string FormatEmulatorStatus(int nStatus, unsigned nProgress, unsigned nTotal);
