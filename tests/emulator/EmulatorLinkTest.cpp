// The emulator link driven end to end: the real serial port class and the real worker
// against a simulated emulator on a pseudo-terminal. Each case would catch a wrong byte on
// the wire, a wrong final status, or memory 1 changed when it must not be.
#include "emulator/EmulatorLink.h"

#include "../support/TempDir.h"
#include "RecordingMemory.h"
#include "SimulatedEmulator.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "emulator/ChangePacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

Bytes Header(uint16_t nAddress, uint8_t nW, uint8_t nMark) {
    return {0x41, 0x41, 0x40, uint8_t(nAddress & 0xFF), nW, uint8_t(nAddress >> 8), nMark};
}
const Bytes kTrailer = {0, 0, 0, 0};
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Repeat(uint8_t b, size_t n) {
    return Bytes(n, b);
}

struct LinkFixture : ::testing::Test {
    LinkFixture() { link.m_strPortDevice = sim.Device(); }
    void SetUp() override { ASSERT_TRUE(sim.IsReady()); }

    // Waits for the transfer to end and its result to be applied, as the panel's timer does.
    int Finish() {
        const auto tEnd = std::chrono::steady_clock::now() + 60s;
        while (link.PollTransfer()) {
            if (std::chrono::steady_clock::now() > tEnd) ADD_FAILURE() << "transfer did not end";
            std::this_thread::sleep_for(1ms);
        }
        return link.Status();
    }
    void MakePair(int nSize) {
        memory.AddImage(nSize);
        memory.AddImage(nSize);
    }
    Bytes& Work() { return memory.m_Image[0].m_pData; }

    CSimulatedEmulator sim;
    CRecordingMemory memory;
    CScriptedPrompts prompts;
    CMemorySettings settings;
    CEmulatorLink link{memory, &prompts, &settings};
};

// The worker alone, on a job of the wire examples.
TEST_F(LinkFixture, WireBytesOfTheTwoByteWriteAndTheBank1ReadHeader) {
    auto run = [this](CTransferJob& job) {
        auto pPort = std::make_unique<CPosixSerialPort>();
        ASSERT_TRUE(pPort->Open(sim.Device())) << pPort->Error();
        job.m_hComPort = std::move(pPort);
        CTransferState state;
        RunTransfer(job, state);
        EXPECT_TRUE(state.m_bFinished.load());
    };
    CTransferJob write;
    write.m_nBlockAddress[0] = 0x0200;
    write.m_nBlockCount[0] = 2;
    write.m_pTransferData = {0xAA, 0xBB};
    run(write);
    EXPECT_EQ(sim.Received(), (Bytes{0x41, 0x41, 0x40, 0x00, 0x80, 0x02, 0x80, 0xAA, 0x80, 0xBB,
                                     0x80, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(sim.Bytes(0, 0x0200, 2), (Bytes{0xAA, 0xBB}));

    sim.ClearRecord();
    sim.SetBytes(1, 0x2000, {1, 2, 3});
    CTransferJob read;
    read.m_nBlockAddress[1] = 0x2000;
    read.m_nBlockCount[1] = 3;
    read.m_pTransferData.assign(3, 0);
    read.m_nTransferMode = MODE_READ;
    run(read);
    EXPECT_EQ(sim.Received(),
              Cat({{0x41, 0x41, 0x40, 0x00, 0x82, 0x20, 0x83}, {0xC3, 0xC3, 0xC3}, kTrailer}));
    EXPECT_EQ(read.m_pTransferData, (Bytes{1, 2, 3}));
    EXPECT_EQ(read.m_nReceived[1], 3u);
}

TEST_F(LinkFixture, ClearSendsTheEmptyPacketAndVerifyOffReadsNothing) {
    link.ToggleVerifyWrites();
    ASSERT_FALSE(link.m_bVerifyWrites);
    ASSERT_EQ(link.ClearCalibration(), LINK_STARTED);
    EXPECT_EQ(link.Total(), 10u);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
    Bytes data;
    for (uint8_t b : Bytes{0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0})
        data.insert(data.end(), {b, 0x80});
    EXPECT_EQ(sim.Received(), Cat({Header(0x0200, 0x80, 0x80), data, kTrailer}));
    EXPECT_EQ(sim.Requests(), 0);
    EXPECT_EQ(link.StatusText(), "Complete");
}

// What the panel sees when it polls: the passes in order, the percentage starting again
// for the verify pass, never more than the total.
TEST_F(LinkFixture, StatusRunsThroughThePassesInOrder) {
    MakePair(0x1000);
    for (int i = 0; i < 30; ++i)
        Work()[i * 7] = 1;
    sim.SetAnswerDelay(1ms); // the verify pass takes a while; writes are not slowed
    ASSERT_EQ(link.WriteCalibration(), LINK_STARTED);
    std::vector<int> seen;
    bool bVerifyStartedLow = false;
    while (link.PollTransfer()) {
        const int s = link.Status();
        if (seen.empty() || seen.back() != s) {
            seen.push_back(s);
            if (s == STATUS_VERIFY) bVerifyStartedLow = link.Progress() < link.Total();
        }
        EXPECT_LE(link.Progress(), link.Total());
        std::this_thread::sleep_for(100us);
    }
    seen.push_back(link.Status());
    const std::vector<int> order = {STATUS_INITIALIZING, STATUS_WRITING, STATUS_VERIFY,
                                    STATUS_COMPLETE};
    size_t k = 0;
    for (int s : seen) {
        while (k < order.size() && order[k] != s)
            ++k;
        ASSERT_LT(k, order.size()) << "status " << s << " out of order";
    }
    EXPECT_EQ(seen.back(), STATUS_COMPLETE);
    EXPECT_NE(std::find(seen.begin(), seen.end(), STATUS_VERIFY), seen.end());
    EXPECT_TRUE(bVerifyStartedLow);
}

TEST_F(LinkFixture, WriteThenReadReproducesMemory1) {
    MakePair(0x10000);
    Work()[0x0010] = 0x5A;
    Work()[0x8000] = 0x01;
    Work()[0xE005] = 0xEE;
    ASSERT_EQ(link.WriteCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
    // Written, then verified with one request per packet byte.
    EXPECT_EQ(sim.Headers(),
              (std::vector<CSimulatedEmulator::Header>{{0, 0x0200, true}, {0, 0x0200, false}}));
    EXPECT_EQ(sim.Requests(), 19);
    EXPECT_EQ(sim.Bytes(0, 0x0200, 4), (Bytes{0x34, 0x12, 0x10 + 0x5A + 0x80 + 0x01, 0}));

    // A second project holding only the reference reads the calibration back.
    CRecordingMemory other;
    other.AddImage(0x10000);
    CEmulatorLink reader(other, &prompts, &settings);
    reader.m_strPortDevice = sim.Device();
    ASSERT_EQ(reader.ReadCalibration(), LINK_STARTED);
    EXPECT_EQ(reader.Total(), 7680u);
    while (reader.PollTransfer())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(reader.Status(), STATUS_COMPLETE);
    EXPECT_EQ(other.m_Image[0].m_pData, Work());
    // The views hear of each applied byte.
    EXPECT_EQ(std::count(other.hints.begin(), other.hints.end(),
                         std::pair{int(HINT_BYTE_CHANGED), 0xE005}),
              1);
}

TEST_F(LinkFixture, VerifyMismatchesAreCountedAndATimeoutDuringVerifyStaysTimeout) {
    MakePair(0x1000);
    Work()[1] = 7;
    sim.SetStuck(0, 0x0203, 0x99);
    sim.SetStuck(0, 0x0205, 0x99);
    ASSERT_EQ(link.WriteCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_VERIFY_ERROR);
    EXPECT_EQ(link.Progress(), 2u);
    EXPECT_EQ(link.StatusText(), "Verify Error (2 bytes)");

    ASSERT_EQ(link.VerifyCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_VERIFY_ERROR);
    EXPECT_EQ(link.Progress(), 2u);

    // The mismatch at 0x0203 is counted before the device falls silent.
    sim.SetAnswerLimit(0, 5);
    ASSERT_EQ(link.VerifyCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_TIMEOUT);
    EXPECT_EQ(link.StatusText(), "Timeout");
}

TEST_F(LinkFixture, ReadRamTimeoutInBank0StillExchangesBank1) {
    link.m_nRamSize = 3; // "112K"
    sim.SetBytes(0, 0x2000, {10, 11, 12, 13, 14});
    sim.SetBytes(1, 0x2000, {20, 21, 22, 23, 24, 25, 26});
    sim.SetAnswerLimit(0, 4);
    sim.SetAnswerLimit(1, 6);
    ASSERT_EQ(link.ReadEmulatorRam(), LINK_STARTED);
    EXPECT_EQ(prompts.m_strLastQuestion, "Calibration must be cleared using the 'Clear "
                                         "Calibration' button to accuratly read the EEC ROM");
    ASSERT_EQ(memory.m_nCount, 1);
    EXPECT_EQ(memory.m_nSize, 114688);
    EXPECT_EQ(memory.m_Image[0].m_strPath, "Kestrom.bin");
    EXPECT_EQ(link.Total(), 114688u);
    EXPECT_EQ(Finish(), STATUS_TIMEOUT);
    EXPECT_EQ(sim.Headers(),
              (std::vector<CSimulatedEmulator::Header>{{0, 0x2000, false}, {1, 0x2000, false}}));
    EXPECT_EQ(sim.Trailers(), 2);
    // A read that did not complete leaves memory 1 as it was added: zero-filled.
    EXPECT_EQ(Work(), Repeat(0, 114688));
    EXPECT_EQ(memory.hints, (std::vector<std::pair<int, int>>{{HINT_IMAGE_ADDED, -1}}));
}

TEST_F(LinkFixture, ReadRamSecondHalfReadsOnlyBank1) {
    link.m_nRamSize = 4; // "56K (2nd)"
    sim.SetBytes(0, 0x2000, {9, 9, 9});
    sim.SetBytes(1, 0x2000, {1, 2, 3});
    sim.SetAnswerLimit(1, 3);
    ASSERT_EQ(link.ReadEmulatorRam(), LINK_STARTED);
    EXPECT_EQ(memory.m_nSize, 57344);
    EXPECT_EQ(link.Total(), 57344u);
    EXPECT_EQ(Finish(), STATUS_TIMEOUT);
    EXPECT_EQ(sim.Headers(), (std::vector<CSimulatedEmulator::Header>{{1, 0x2000, false}}));
    EXPECT_EQ(Bytes(Work().begin(), Work().begin() + 4), (Bytes{0, 0, 0, 0}));
}

// Each "Memory Size" choice: the image added, the bytes asked for and the banks read. The
// device falls silent after two answers per block so that every case ends quickly.
TEST_F(LinkFixture, ReadRamSizesChooseTheBanks) {
    using H = CSimulatedEmulator::Header;
    struct Case {
        int nRamSize;
        int nSize;
        std::vector<H> headers;
    } cases[] = {
        {0, 16384, {{0, 0x2000, false}}}, {1, 32768, {{0, 0x2000, false}}},
        {2, 57344, {{0, 0x2000, false}}}, {3, 114688, {{0, 0x2000, false}, {1, 0x2000, false}}},
        {4, 57344, {{1, 0x2000, false}}},
    };
    sim.SetAnswerLimit(0, 2);
    sim.SetAnswerLimit(1, 2);
    for (const Case& c : cases) {
        CRecordingMemory fresh;
        CEmulatorLink reader(fresh, &prompts, &settings);
        reader.m_strPortDevice = sim.Device();
        reader.m_nRamSize = c.nRamSize;
        sim.ClearRecord();
        ASSERT_EQ(reader.ReadEmulatorRam(), LINK_STARTED) << c.nRamSize;
        EXPECT_EQ(fresh.m_nSize, c.nSize) << c.nRamSize;
        EXPECT_EQ(reader.Total(), unsigned(c.nSize)) << c.nRamSize;
        while (reader.PollTransfer())
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(reader.Status(), STATUS_TIMEOUT) << c.nRamSize;
        EXPECT_EQ(sim.Headers(), c.headers) << c.nRamSize;
        EXPECT_EQ(sim.Requests(), 3 * int(c.headers.size())) << c.nRamSize;
    }
}

TEST_F(LinkFixture, ReadRamRefusalsAndTheCancelledQuestionClosesThePort) {
    CScriptedPrompts cancel(false);
    CEmulatorLink asking(memory, &cancel, &settings);
    asking.m_strPortDevice = sim.Device();
    EXPECT_EQ(asking.ReadEmulatorRam(), LINK_CANCELLED);
    EXPECT_EQ(memory.m_nCount, 0);
    EXPECT_FALSE(asking.IsCommBusy());
    EXPECT_EQ(cancel.m_nMessages, 0);
    EXPECT_TRUE(sim.Received().empty());
    // Closed again: the device opens for the next operation.
    EXPECT_EQ(link.ClearCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);

    memory.AddImage(64);
    EXPECT_EQ(link.ReadEmulatorRam(), LINK_REFUSED);
    EXPECT_EQ(prompts.m_strLastMessage, "Memory already loaded");
    EXPECT_EQ(memory.m_nCount, 1);
}

TEST_F(LinkFixture, DamagedReadBackPacketLeavesMemory1Unchanged) {
    MakePair(0x100);
    const Bytes before = Work();
    // 34 12 | sum | N1 | entries... | sum | N2
    struct Case {
        const char* what;
        Bytes area;
        int nAnswers;
        int expected;
    } cases[] = {
        {"bad section 1 checksum",
         {0x34, 0x12, 0x99, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0},
         -1,
         STATUS_BAD_CHECKSUM},
        {"bad section 2 checksum",
         {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 1, 0, 0, 0},
         -1,
         STATUS_BAD_CHECKSUM},
        {"section 1 count 2557", {0x34, 0x12, 0, 0, 0xFD, 0x09}, -1, STATUS_CORRUPT_CALIBRATION},
        {"both counts 2557",
         {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xFD, 0x09},
         -1,
         STATUS_CORRUPT_CALIBRATION},
        {"cut short by a timeout",
         {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0},
         8,
         STATUS_TIMEOUT},
        // Every byte of a valid packet arrived, then the device fell silent: the read did
        // not complete, so nothing of it is applied.
        {"valid packet, then a timeout",
         {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0},
         13,
         STATUS_TIMEOUT},
        {"valid packet, silent after 20 answers",
         {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0},
         20,
         STATUS_TIMEOUT},
    };
    for (const Case& c : cases) {
        sim.SetBytes(0, 0x0200, Repeat(0, 7680));
        sim.SetBytes(0, 0x0200, c.area);
        sim.SetAnswerLimit(0, c.nAnswers);
        memory.hints.clear();
        ASSERT_EQ(link.ReadCalibration(), LINK_STARTED) << c.what;
        EXPECT_EQ(Finish(), c.expected) << c.what;
        EXPECT_EQ(Work(), before) << c.what;
        EXPECT_TRUE(memory.hints.empty()) << c.what;
    }
    // The same packet with its right checksum is applied.
    sim.SetAnswerLimit(0, -1);
    sim.SetBytes(0, 0x0200, {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0});
    ASSERT_EQ(link.ReadCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
    EXPECT_EQ(Work()[0x10], 0x55);
}

TEST_F(LinkFixture, FirmwareBlockOfAShortFileIsPaddedWithFF) {
    TempDir dir;
    Bytes firmware(100);
    for (size_t i = 0; i < firmware.size(); ++i)
        firmware[i] = uint8_t(i + 1);
    link.m_strFirmwarePath = dir.WriteBytes("kestromfw.bin", firmware);
    link.ToggleVerifyWrites(); // reset verifies all the same
    ASSERT_EQ(link.ResetEmulator(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
    EXPECT_EQ(sim.Requests(), 512);
    EXPECT_EQ(sim.Bytes(0, 0x0000, 512), Cat({firmware, Repeat(0xFF, 412)}));
    EXPECT_EQ(sim.Headers().front(), (CSimulatedEmulator::Header{0, 0x0000, true}));

    ASSERT_EQ(link.TestEmulator(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
    sim.SetBytes(0, 0x01FF, {0x00});
    ASSERT_EQ(link.TestEmulator(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_VERIFY_ERROR);
    EXPECT_EQ(link.Progress(), 1u);

    sim.ClearRecord();
    link.m_strFirmwarePath = dir.Path("missing.bin");
    EXPECT_EQ(link.TestEmulator(), LINK_REFUSED);
    EXPECT_EQ(prompts.m_strLastMessage,
              "Unable to open file " + dir.Path("missing.bin") + ": No such file or directory");
    EXPECT_FALSE(link.IsCommBusy());
    EXPECT_TRUE(sim.Received().empty());
}

TEST_F(LinkFixture, IncompleteSnapshotGoesBesideTheLastGoodOne) {
    TempDir dir;
    // The last good snapshot, from an earlier run (a complete one is written in place: the
    // batch front end's snapshot test).
    const std::string good(131072, '\7');
    link.m_strSnapshotPath = dir.Write("shapshot.bin", good);

    // The device falls silent: what was read goes to shapshot-incomplete.bin and the
    // good snapshot stays.
    sim.SetBytes(0, 0x0000, {9, 9, 9});
    sim.SetAnswerLimit(0, 3);
    sim.SetAnswerLimit(1, 2);
    ASSERT_EQ(link.SnapshotEmulator(), LINK_STARTED);
    EXPECT_EQ(link.Total(), 131072u);
    EXPECT_EQ(Finish(), STATUS_TIMEOUT);
    EXPECT_EQ(TempDir::Read(link.m_strSnapshotPath), good);
    const std::string partial = TempDir::Read(dir.Path("shapshot-incomplete.bin"));
    ASSERT_EQ(partial.size(), 131072u);
    EXPECT_EQ(partial.substr(0, 4), std::string("\11\11\11\0", 4));
    EXPECT_NE(prompts.m_strLastMessage.find("shapshot-incomplete.bin"), std::string::npos);
    EXPECT_EQ(sim.Headers(),
              (std::vector<CSimulatedEmulator::Header>{{0, 0x0000, false}, {1, 0x0000, false}}));

    link.m_strSnapshotPath = dir.Path("no-such-folder/shapshot.bin");
    ASSERT_EQ(link.SnapshotEmulator(), LINK_STARTED);
    Finish();
    EXPECT_NE(prompts.m_strLastMessage.find("Unable to write snapshot file"), std::string::npos);
}

// A device that fails during a write pass, at any point. The block is a whole bank, far
// more than the terminal's buffer holds, so the writer is still sending when the device
// goes whatever the machine's load: never "Complete".
TEST_F(LinkFixture, WriteToADeviceThatHangsUpOrStopsReadingIsATimeout) {
    struct Case {
        const char* what;
        void (CSimulatedEmulator::*pFault)(size_t);
        size_t nBytes;
    } cases[] = {
        {"hangs up before any byte", &CSimulatedEmulator::HangUpAfter, 0},
        {"hangs up after 200 bytes", &CSimulatedEmulator::HangUpAfter, 200},
        {"never reads", &CSimulatedEmulator::StopReadingAfter, 0},
        {"stops reading after 200 bytes", &CSimulatedEmulator::StopReadingAfter, 200},
    };
    for (const Case& c : cases) {
        CSimulatedEmulator device;
        ASSERT_TRUE(device.IsReady());
        auto pPort = std::make_unique<CPosixSerialPort>();
        ASSERT_TRUE(pPort->Open(device.Device())) << pPort->Error();
        (device.*c.pFault)(c.nBytes);
        CTransferJob job;
        job.m_hComPort = std::move(pPort);
        job.m_nBlockCount[0] = 65536;
        job.m_pTransferData.assign(65536, 0x5A);
        CTransferState state;
        RunTransfer(job, state);
        EXPECT_EQ(state.m_nEmulatorStatus.load(), STATUS_TIMEOUT) << c.what;
        EXPECT_LE(device.Received().size(), c.nBytes) << c.what;
    }
    // Through the link: a device that never reads takes no calibration.
    MakePair(0x1000);
    Work()[5] = 1;
    link.ToggleVerifyWrites();
    sim.StopReadingAfter(0);
    ASSERT_EQ(link.WriteCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_TIMEOUT);
    EXPECT_EQ(link.StatusText(), "Timeout");
}

// More bytes than were asked for: the read-back is corrupt, the RAM read and the verify do
// not complete, and memory 1 stays as it was.
TEST_F(LinkFixture, BytesNobodyAskedForAreATransferFault) {
    const Bytes packet = {0x34, 0x12, 0x65, 0x00, 1, 0, 0x10, 0x00, 0x55, 0, 0, 0, 0};
    struct Case {
        const char* what;
        int nExtra;
        Bytes stray;
    } cases[] = {
        {"one extra byte per answer", 1, {}},
        {"two stray bytes after the header", 0, {0xEE, 0xEE}},
        {"one stray byte after the header", 0, {0xEE}},
    };
    for (const Case& c : cases) {
        CSimulatedEmulator device;
        ASSERT_TRUE(device.IsReady());
        device.SetBytes(0, 0x0200, packet);
        device.SetExtraAnswerBytes(c.nExtra, 0xEE);
        device.SetStrayAfterHeader(c.stray);
        CRecordingMemory mem;
        mem.AddImage(0x100);
        mem.AddImage(0x100);
        CEmulatorLink reader(mem, &prompts, &settings);
        reader.m_strPortDevice = device.Device();
        const Bytes before = mem.m_Image[0].m_pData;
        auto finish = [&reader] {
            while (reader.PollTransfer())
                std::this_thread::sleep_for(1ms);
            return reader.Status();
        };
        ASSERT_EQ(reader.ReadCalibration(), LINK_STARTED) << c.what;
        EXPECT_EQ(finish(), STATUS_CORRUPT_CALIBRATION) << c.what;
        EXPECT_EQ(mem.m_Image[0].m_pData, before) << c.what;

        mem.m_Image[0].m_pData[0x10] = 0x55; // what the device holds: only the fault differs
        ASSERT_EQ(reader.VerifyCalibration(), LINK_STARTED) << c.what;
        EXPECT_EQ(finish(), STATUS_TIMEOUT) << c.what;

        CRecordingMemory fresh;
        CEmulatorLink ram(fresh, &prompts, &settings);
        ram.m_strPortDevice = device.Device();
        ram.m_nRamSize = 0;
        device.SetBytes(0, 0x2000, Repeat(0x11, 16384));
        ASSERT_EQ(ram.ReadEmulatorRam(), LINK_STARTED) << c.what;
        while (ram.PollTransfer())
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(ram.Status(), STATUS_TIMEOUT) << c.what;
        EXPECT_EQ(fresh.m_Image[0].m_pData, Repeat(0, 16384)) << c.what;
    }
}

TEST_F(LinkFixture, OneTransferAtATimeAndStoppingIsPrompt) {
    sim.SetAnswerDelay(2ms); // a 7680-byte read now takes over 15 s
    memory.AddImage(0x100);
    const Bytes before = Work();
    auto pLink = std::make_unique<CEmulatorLink>(memory, &prompts, &settings);
    pLink->m_strPortDevice = sim.Device();
    ASSERT_EQ(pLink->ReadCalibration(), LINK_STARTED);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(pLink->IsCommBusy());
    EXPECT_EQ(prompts.m_strLastMessage, "Communication in progress");
    EXPECT_EQ(pLink->ClearCalibration(), LINK_BUSY);
    EXPECT_EQ(pLink->Status(), STATUS_READING);

    // Closing the project mid-transfer.
    const auto t0 = std::chrono::steady_clock::now();
    pLink.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_EQ(Work(), before);
    // The port was closed: the device opens again. A transfer stopped on purpose does not
    // pass for complete.
    ASSERT_EQ(link.ReadCalibration(), LINK_STARTED);
    std::this_thread::sleep_for(20ms);
    link.StopTransfer();
    EXPECT_EQ(link.Status(), STATUS_TIMEOUT);
    EXPECT_FALSE(link.IsCommBusy());
    EXPECT_EQ(Work(), before);
    sim.SetAnswerDelay(0us);
    EXPECT_EQ(link.ClearCalibration(), LINK_STARTED);
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
}

// The document owns its link: closing a project in the middle of a read stops the worker
// before the images go (ASan and TSan would catch a worker outliving them).
// What the emulator brings back is history too: a read-back calibration is one step that
// an undo takes back whole; the emulator RAM replacing memory 1 leaves no history behind.
TEST_F(LinkFixture, ReadBackIsOneStepAndTheRamReadClearsTheHistory) {
    COrvelDoc doc(&prompts, &settings);
    doc.AddImage(0x100);
    doc.AddImage(0x100);
    doc.m_Emulator.m_strPortDevice = sim.Device();
    auto finish = [&doc] {
        while (doc.m_Emulator.PollTransfer())
            std::this_thread::sleep_for(1ms);
        return doc.m_Emulator.Status();
    };
    // Two entries: 0x10 = 0x55, 0x11 = 0x66.
    sim.SetBytes(0, 0x0200,
                 {0x34, 0x12, 0x10 + 0x55 + 0x11 + 0x66, 0x00, 2, 0, 0x10, 0x00, 0x55, 0x11, 0x00,
                  0x66, 0, 0, 0, 0});
    ASSERT_EQ(doc.m_Emulator.ReadCalibration(), LINK_STARTED);
    EXPECT_EQ(finish(), STATUS_COMPLETE);
    EXPECT_EQ(doc.m_Image[0].m_pData[0x11], 0x66);
    EXPECT_EQ(doc.Journal().UndoCount(), 1u);
    EXPECT_EQ(doc.Journal().UndoName(), "Read Calibration");
    EXPECT_TRUE(doc.IsMemoryModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.m_Image[0].m_pData[0x10], 0);
    EXPECT_EQ(doc.m_Image[0].m_pData[0x11], 0);
    EXPECT_FALSE(doc.IsMemoryModified());

    COrvelDoc fresh(&prompts, &settings);
    fresh.m_Emulator.m_strPortDevice = sim.Device();
    fresh.m_Emulator.m_nRamSize = 0;
    sim.SetBytes(0, 0x2000, {1, 2, 3});
    ASSERT_EQ(fresh.m_Emulator.ReadEmulatorRam(), LINK_STARTED);
    fresh.WriteValue(0x40, 0x01, 9); // an edit while the RAM is read: overwritten
    while (fresh.m_Emulator.PollTransfer())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(fresh.m_Emulator.Status(), STATUS_COMPLETE);
    EXPECT_EQ(fresh.m_Image[0].m_pData[0], 1);
    EXPECT_EQ(fresh.m_Image[0].m_pData[0x40], 0);
    EXPECT_FALSE(fresh.Journal().CanUndo());
    EXPECT_FALSE(fresh.IsMemoryModified());
}

TEST_F(LinkFixture, ClosingTheDocumentMidTransferStopsTheWorker) {
    sim.SetAnswerDelay(2ms);
    auto pDoc = std::make_unique<COrvelDoc>(&prompts, &settings);
    pDoc->AddImage(0x100);
    pDoc->m_Emulator.m_strPortDevice = sim.Device();
    ASSERT_EQ(pDoc->m_Emulator.ReadCalibration(), LINK_STARTED);
    std::this_thread::sleep_for(30ms);
    ASSERT_TRUE(pDoc->m_Emulator.IsTransferRunning());
    const auto t0 = std::chrono::steady_clock::now();
    pDoc.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    sim.SetAnswerDelay(0us);
    EXPECT_EQ(link.ClearCalibration(), LINK_STARTED); // the port was closed
    EXPECT_EQ(Finish(), STATUS_COMPLETE);
}

TEST_F(LinkFixture, PortFailuresAndPreconditions) {
    TempDir dir;
    MakePair(0x100);
    Work()[0] = 1;
    link.m_strPortDevice = dir.Path("ttyNone");
    EXPECT_EQ(link.WriteCalibration(), LINK_NO_PORT);
    // The message names the port and the system's reason.
    EXPECT_EQ(prompts.m_strLastMessage, "Unable to open port\n" + link.PortError());
    EXPECT_NE(link.PortError().find("ttyNone"), std::string::npos);
    EXPECT_FALSE(link.IsCommBusy());
    link.m_strPortDevice = dir.Write("plain-file", "x"); // exists, but is no serial device
    EXPECT_EQ(link.ReadCalibration(), LINK_NO_PORT);

    link.m_nReferenceMemory = 1;
    EXPECT_EQ(link.WriteCalibration(), LINK_REFUSED);
    EXPECT_EQ(prompts.m_strLastMessage, "Reference memory does not exist");

    CRecordingMemory empty;
    CEmulatorLink none(empty, &prompts, &settings);
    EXPECT_EQ(none.ReadCalibration(), LINK_REFUSED);
    EXPECT_EQ(prompts.m_strLastMessage, "No memory loaded");
    EXPECT_EQ(none.Status(), STATUS_IDLE);
    EXPECT_EQ(none.StatusText(), "Idle");
}

TEST_F(LinkFixture, RefusedLowLatencyIsReportedOncePerDevice) {
    ASSERT_EQ(link.ClearCalibration(), LINK_STARTED);
    Finish();
    EXPECT_NE(link.PortNotice().find("low-latency"), std::string::npos); // a pty always refuses
    ASSERT_EQ(link.ClearCalibration(), LINK_STARTED);
    Finish();
    EXPECT_TRUE(link.PortNotice().empty());
}

// Only where an emulator is really connected: TARVELO_EMULATOR_PORT names its device.
TEST(RealEmulatorTest, ClearAndVerifyOnTheNamedPort) {
    const char* pDevice = std::getenv("TARVELO_EMULATOR_PORT");
    if (!pDevice || !*pDevice) GTEST_SKIP() << "TARVELO_EMULATOR_PORT names no device";
    CRecordingMemory memory;
    CScriptedPrompts prompts;
    CEmulatorLink link(memory, &prompts, nullptr);
    link.m_strPortDevice = pDevice;
    ASSERT_EQ(link.ClearCalibration(), LINK_STARTED) << link.PortError();
    while (link.PollTransfer())
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(link.StatusText(), "Complete");
}

TEST(ComPortDeviceTest, ChoicesMapThroughTheSettings) {
    CMemorySettings settings;
    EXPECT_EQ(ComPortDevice(&settings, 0), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevice(nullptr, 3), "/dev/ttyUSB3");
    settings.SetText("ComPortDevice2", "/dev/ttyS1");
    EXPECT_EQ(ComPortDevice(&settings, 1), "/dev/ttyS1");
}

} // namespace
