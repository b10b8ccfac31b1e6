// tarvelo-cli emulator against the simulated device: the status lines on stderr, the final
// status last, the exit codes of the batch contract and the saved memory of a read.
#include "../support/TempDir.h"
#include "SimulatedEmulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

struct CliRun {
    int nExit;
    std::string strErr;
    std::string LastLine() const {
        std::string s = strErr;
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
    }
};

struct CliFixture : ::testing::Test {
    CliRun Run(const std::string& strArgs) {
        const std::string err = dir.Path("stderr.txt");
        const std::string cmd =
            "cd '" + dir.Root().string() + "' && '" TARVELO_CLI "' " + strArgs + " 2>'" + err + "'";
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(err)};
    }
    std::string Image(const std::string& name, std::vector<uint8_t> bytes) {
        return dir.WriteBytes(name, bytes);
    }

    TempDir dir;
    CSimulatedEmulator sim;
};

TEST_F(CliFixture, WriteThenReadThroughTheBatchFrontEnd) {
    std::vector<uint8_t> ref(0x100, 0), work(0x100, 0);
    work[0x10] = 0x42;
    const std::string sources =
        "--image '" + Image("work.bin", work) + "' --image '" + Image("ref.bin", ref) + "'";
    CliRun write = Run("emulator write --port " + sim.Device() + " " + sources);
    EXPECT_EQ(write.nExit, 0) << write.strErr;
    EXPECT_EQ(write.LastLine(), "Complete");
    EXPECT_NE(write.strErr.find("low-latency"), std::string::npos); // said once, for the pty

    CliRun read = Run("emulator read --port " + sim.Device() + " --image '" + dir.Path("ref.bin") +
                      "' -o out.bin");
    EXPECT_EQ(read.nExit, 0) << read.strErr;
    EXPECT_EQ(read.LastLine(), "Complete");
    EXPECT_EQ(TempDir::Read(dir.Path("out.bin")), std::string(work.begin(), work.end()));
}

TEST_F(CliFixture, WriteToADeviceThatHangsUpOrNeverReadsExits3) {
    std::vector<uint8_t> ref(0x1000, 0), work(0x1000, 0);
    // Enough changes that the writer is still sending when the device goes.
    for (int i = 0; i < 2500; ++i)
        work[i] = uint8_t(i % 255 + 1);
    const std::string sources =
        "--image '" + Image("work.bin", work) + "' --image '" + Image("ref.bin", ref) + "'";
    sim.HangUpAfter(50);
    CliRun write = Run("emulator write --no-verify --port " + sim.Device() + " " + sources);
    EXPECT_EQ(write.nExit, 3) << write.strErr;
    EXPECT_EQ(write.LastLine(), "Timeout");

    CSimulatedEmulator deaf;
    deaf.StopReadingAfter(0);
    CliRun none = Run("emulator write --no-verify --port " + deaf.Device() + " " + sources);
    EXPECT_EQ(none.nExit, 3) << none.strErr;
    EXPECT_EQ(none.LastLine(), "Timeout");
}

// One extra byte per answer would give an image of 00 ee 00 ee ...: no image is saved.
TEST_F(CliFixture, ReadRamWithExtraBytesExits3AndSavesNothing) {
    sim.SetExtraAnswerBytes(1, 0xEE);
    CliRun r = Run("emulator read-ram --size 16K --port " + sim.Device() + " -o ram.bin");
    EXPECT_EQ(r.nExit, 3) << r.strErr;
    EXPECT_EQ(r.LastLine(), "Timeout");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("ram.bin")));
}

TEST_F(CliFixture, ExitCodesOfTheContract) {
    struct Case {
        std::string args;
        int nExit;
        std::string last;
    } cases[] = {
        {"emulator clear --no-verify --port " + sim.Device(), 0, "Complete"},
        {"emulator clear --port /nonexistent/tty", 3, ""},
        {"emulator read --port " + sim.Device() + " -o out.bin", 2, "No memory loaded"},
        {"emulator clear", 1, ""},
        {"emulator frobnicate --port " + sim.Device(), 1, ""},
        {"emulator read --port " + sim.Device(), 1, ""},
        {"emulator clear --port " + sim.Device() + " --size 48K", 1, ""},
    };
    for (const Case& c : cases) {
        CliRun r = Run(c.args);
        EXPECT_EQ(r.nExit, c.nExit) << c.args << "\n" << r.strErr;
        if (!c.last.empty()) {
            EXPECT_EQ(r.LastLine(), c.last) << c.args;
        }
    }
    CliRun none = Run("emulator clear --port /nonexistent/tty");
    EXPECT_NE(none.strErr.find("Unable to open port"), std::string::npos);
}

TEST_F(CliFixture, FirmwareAndSnapshotFilesLiveInTheCurrentDirectory) {
    CliRun missing = Run("emulator reset --port " + sim.Device());
    EXPECT_EQ(missing.nExit, 2);
    EXPECT_EQ(missing.LastLine(), "Unable to open file kestromfw.bin: No such file or directory");

    Image("kestromfw.bin", std::vector<uint8_t>(600, 0x11)); // only the first 512 bytes count
    CliRun reset = Run("emulator reset --port " + sim.Device());
    EXPECT_EQ(reset.nExit, 0) << reset.strErr;
    EXPECT_EQ(sim.Bytes(0, 0, 513), [] {
        std::vector<uint8_t> v(512, 0x11);
        v.push_back(0);
        return v;
    }());
    EXPECT_EQ(Run("emulator test --port " + sim.Device()).nExit, 0);

    sim.SetAnswerLimit(0, 1);
    sim.SetAnswerLimit(1, 1);
    CliRun snap = Run("emulator snapshot --port " + sim.Device());
    EXPECT_EQ(snap.nExit, 3);
    EXPECT_EQ(snap.LastLine(), "Timeout");
    // Not complete: written beside where a good snapshot would be, and said so.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("shapshot.bin")));
    EXPECT_EQ(std::filesystem::file_size(dir.Path("shapshot-incomplete.bin")), 131072u);
    EXPECT_NE(snap.strErr.find("Snapshot incomplete"), std::string::npos) << snap.strErr;
}

// A snapshot that was read completely but could not be saved is no success: the script
// must not go on believing the file is there.
TEST_F(CliFixture, SnapshotThatCannotBeWrittenIsAnInputError) {
    std::filesystem::create_directory(dir.Path("shapshot.bin")); // the rename onto it fails
    CliRun r = Run("emulator snapshot --port " + sim.Device());
    EXPECT_EQ(r.nExit, 2) << r.strErr;
    EXPECT_NE(r.strErr.find("Unable to write snapshot file"), std::string::npos) << r.strErr;
    EXPECT_EQ(sim.Requests(), 131072);
}

TEST_F(CliFixture, TimeoutEndsWithExit3AndSavesNothing) {
    sim.SetAnswerLimit(1, 2);
    CliRun r = Run("emulator read-ram --size 56K2 --port " + sim.Device() + " -o ram.bin");
    EXPECT_EQ(r.nExit, 3) << r.strErr;
    EXPECT_EQ(r.LastLine(), "Timeout");
    // The low-latency notice, a running status ("Initializing" or "Reading 0%"), the final one.
    EXPECT_TRUE(r.strErr.find("\nInitializing\nTimeout\n") != std::string::npos ||
                r.strErr.find("\nReading 0%\nTimeout\n") != std::string::npos)
        << r.strErr;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("ram.bin")));
}

} // namespace
