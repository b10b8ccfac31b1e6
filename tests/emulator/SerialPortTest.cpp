// The POSIX serial port on a pseudo-terminal: the line settings, exclusive use and the time
// limits that keep a silent or stalled device from blocking the worker.
#include "emulator/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct PtyFixture : ::testing::Test {
    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        device = name;
    }
    void TearDown() override {
        port.Close();
        close(master);
        close(slave);
    }
    int master = -1, slave = -1;
    std::string device;
    CPosixSerialPort port;
};

TEST_F(PtyFixture, OpensRaw57600EightNoneOneWithoutFlowControl) {
    ASSERT_TRUE(port.Open(device)) << port.Error();
    termios tio{};
    ASSERT_EQ(tcgetattr(slave, &tio), 0);
    EXPECT_EQ(cfgetispeed(&tio), B57600);
    EXPECT_EQ(cfgetospeed(&tio), B57600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK | ISTRIP), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_FALSE(port.IsLowLatency()); // a pseudo-terminal has no such mode

    // Every byte value passes unchanged both ways (no CR/LF or XON/XOFF processing).
    uint8_t all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(port.Write(all, sizeof all), sizeof all);
    uint8_t got[256] = {};
    size_t n = 0;
    while (n < sizeof got) {
        ssize_t r = read(master, got + n, sizeof got - n);
        ASSERT_GT(r, 0);
        n += static_cast<size_t>(r);
    }
    EXPECT_EQ(0, memcmp(all, got, sizeof all));
    ASSERT_EQ(write(master, all, sizeof all), 256);
    uint8_t back[256] = {};
    EXPECT_EQ(port.Read(back, sizeof back), sizeof back);
    EXPECT_EQ(0, memcmp(all, back, sizeof all));
}

TEST_F(PtyFixture, UseIsExclusiveAndOnlyExistingTerminalsOpen) {
    ASSERT_TRUE(port.Open(device));
    CPosixSerialPort second;
    EXPECT_FALSE(second.Open(device));
    EXPECT_FALSE(second.Error().empty());
    port.Close();
    EXPECT_TRUE(second.Open(device)) << second.Error();

    CPosixSerialPort other;
    EXPECT_FALSE(other.Open("/nonexistent/ttyX"));
    EXPECT_NE(other.Error().find("/nonexistent/ttyX"), std::string::npos);
    EXPECT_FALSE(other.Open("/dev/null")); // exists, but is no terminal
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(PtyFixture, ReadsGiveUpAfter100MsPerByteAndStalledWritesGiveUp) {
    // A second writer, opened before the port takes exclusive use, to fill the line later.
    int extra = open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(extra, 0);
    ASSERT_TRUE(port.Open(device));
    uint8_t b = 0;
    auto t0 = Clock::now();
    EXPECT_EQ(port.Read(&b, 1), 0u);
    auto waited = Clock::now() - t0;
    EXPECT_GE(waited, 95ms);
    EXPECT_LT(waited, 1s);

    // One byte of three arrives: the rest is given up on after the interval limit.
    ASSERT_EQ(write(master, "\x5A", 1), 1);
    uint8_t three[3] = {};
    EXPECT_EQ(port.Read(three, 3), 1u);
    EXPECT_EQ(three[0], 0x5A);

    // Nobody reads the far end: fill the line, then a write must still come back.
    uint8_t block[4096] = {};
    // The pseudo-terminal moves queued bytes on in the background: full means that no
    // room appears for a while.
    for (int nRefused = 0; nRefused < 10;) {
        if (write(extra, block, sizeof block) > 0) {
            nRefused = 0;
        } else {
            ++nRefused;
            usleep(10000);
        }
    }
    close(extra);
    t0 = Clock::now();
    EXPECT_EQ(port.Write(&b, 1), 0u);
    EXPECT_LT(Clock::now() - t0, 1s);
    t0 = Clock::now();
    port.Close();
    EXPECT_LT(Clock::now() - t0, 3s);
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
