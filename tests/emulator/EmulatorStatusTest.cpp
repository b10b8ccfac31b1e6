// The status line the emulator panel shows for each code: the label alone, the truncated
// percentage of a running pass, or the mismatch count of a verify error.
#include "emulator/EmulatorStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(EmulatorStatusTest, StatusLineForEveryCode) {
    struct Case {
        int nStatus;
        unsigned nProgress, nTotal;
        const char* expected;
    } cases[] = {
        {STATUS_IDLE, 0, 1, "Idle"},
        {STATUS_COMPLETE, 7, 10, "Complete"},
        {STATUS_VERIFY_ERROR, 3, 10, "Verify Error (3 bytes)"},
        {STATUS_CORRUPT_CALIBRATION, 7, 10, "Corrupt Calibration"},
        {STATUS_BAD_CHECKSUM, 7, 10, "Bad Checksum"},
        {STATUS_TIMEOUT, 7, 10, "Timeout"},
        {6, 0, 1, ""},
        {7, 0, 1, ""},
        {8, 0, 1, ""},
        {9, 0, 1, ""},
        {STATUS_INITIALIZING, 0, 10, "Initializing"},
        {STATUS_READING, 0, 7680, "Reading 0%"},
        {STATUS_READING, 1, 3, "Reading 33%"}, // truncated, not rounded
        {STATUS_WRITING, 2, 3, "Writing 66%"},
        {STATUS_WRITING, 42, 100, "Writing 42%"},
        {STATUS_VERIFY, 7677, 7678, "Verify 99%"},
        {STATUS_VERIFY, 131072, 131072, "Verify 100%"},
        {14, 0, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatEmulatorStatus(c.nStatus, c.nProgress, c.nTotal), c.expected)
            << c.nStatus << " " << c.nProgress << "/" << c.nTotal;
}

} // namespace
