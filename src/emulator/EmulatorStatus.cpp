/*
 * Turns a status code and the two progress counters into panel text, taking the label from a table
 * and adding a percentage or mismatch count.
 */
#include "emulator/EmulatorStatus.h"

#include <cstdio>

const char* EmulatorStatusText(int nStatus) {
    // Indexed by the enum value itself: the four empty entries for 6..9 keep "Initializing" at 10.
    static const char* const kTexts[] = {
        "Idle",
        "Complete",
        "Verify Error",
        "Corrupt Calibration",
        "Bad Checksum",
        "Timeout",
        "",
        "",
        "",
        "",
        "Initializing",
        "Reading",
        "Writing",
        "Verify",
    };
    if (nStatus < 0 || nStatus >= static_cast<int>(sizeof kTexts / sizeof kTexts[0])) return "";
    return kTexts[nStatus];
}

std::string FormatEmulatorStatus(int nStatus, unsigned nProgress, unsigned nTotal) {
    const char* pLabel = EmulatorStatusText(nStatus);
    char text[64];
    if (nStatus >= STATUS_READING && nStatus <= STATUS_VERIFY) {
        // A 64-bit product, so that no total can overflow the multiplication.
        unsigned long long pct =
            nTotal ? static_cast<unsigned long long>(nProgress) * 100 / nTotal : 0;
        // The division truncates, so 199 of 200 shows 99%.
        std::snprintf(text, sizeof text, "%s %llu%%", pLabel, pct);
        return text;
    }
    // RunTransfer has by now replaced the progress with the number of differing bytes.
    if (nStatus == STATUS_VERIFY_ERROR) {
        std::snprintf(text, sizeof text, "%s (%u bytes)", pLabel, nProgress);
        return text;
    }
    return pLabel;
}
