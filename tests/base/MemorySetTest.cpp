// Memory images: typed reads and writes, the byte hints, the slot rules and the size rule.
#include "../support/HintRecorder.h"
#include "../support/TempDir.h"
#include "document/OrvelDoc.h"

#include <gtest/gtest.h>

#include "base/AtomicFile.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test gets its own folder, document and recorder, and the recorder is attached as a view, so
// whatever the document announces ends up in recorder.entries in order. The usual course is to
// load an image, clear the entries so that the load's own hint drops out, act, and then compare
// both the bytes and the hints.
struct MemoryFixture : ::testing::Test {
    MemoryFixture() { doc.AttachView(&recorder); }
    // The recorder is declared after doc and so destroyed before it; detaching here, while both
    // still exist, keeps the document from holding a dead view.
    ~MemoryFixture() override { doc.DetachView(&recorder); }

    std::string Image(const std::string& name, size_t size, uint8_t fill = 0) {
        return dir.WriteBytes(name, std::vector<uint8_t>(size, fill));
    }
    // Writes straight into the working image, past WriteValue, so no hints are sent. Nothing is
    // checked: an image must be loaded in slot 0 and offset plus the byte count must stay within
    // it.
    void SetBytes(int offset, std::vector<uint8_t> bytes) {
        for (size_t i = 0; i < bytes.size(); ++i)
            doc.m_Image[0].m_pData[offset + i] = bytes[i];
    }

    TempDir dir;
    COrvelDoc doc;
    HintRecorder recorder;
};

// The cases show how the type's bits act: 0x02 reads a word most significant byte first, 0x20
// reverses the order and 0x10 makes it signed. FF FE is thus 0xFFFE = 65534 as 0x02, 0xFEFF =
// 65279 as 0x22, and -257 as 0x32. Type 0x42 stays unsigned, and types 0x00 and 0x05 read a single
// byte.
TEST_F(MemoryFixture, TypedReadsFollowTheTypeTable) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 64)), 0);
    SetBytes(0, {0xFF, 0xFE});
    SetBytes(4, {0xFE, 0xFF});
    SetBytes(8, {0x80});
    struct Case {
        int offset, type, expected;
    } cases[] = {
        {0, 0x12, -2},  {0, 0x32, -257},  {0, 0x02, 65534}, {0, 0x22, 65279},
        {4, 0x32, -2},  {4, 0x02, 65279}, {8, 0x01, 128},   {8, 0x11, -128},
        {8, 0x05, 128}, {0, 0x42, 65534}, {0, 0x00, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.ReadValue(c.offset, c.type, 0), c.expected)
            << "offset " << c.offset << " type 0x" << std::hex << c.type;
}

// Types 0x44 and 0x64 yield the float's raw bits, not its value: 1.5 comes back as 0x3FC00000, or
// as 0x0000C03F with the bytes reversed. The expected values are 64 bits wide because an unsigned
// long such as 0xFFFFFFFE does not fit an int.
TEST_F(MemoryFixture, LongsAndFloatsReadAndWriteInBothByteOrders) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 64)), 0);
    SetBytes(0, {0xFF, 0xFF, 0xFF, 0xFE});
    SetBytes(4, {0x3F, 0xC0, 0x00, 0x00}); // 1.5 as a float, most significant byte first
    struct Case {
        int offset, type;
        int64_t expected;
    } cases[] = {
        {0, 0x04, 0xFFFFFFFE}, {0, 0x24, 0xFEFFFFFF}, {0, 0x14, -2},
        {0, 0x34, -16777217},  {4, 0x44, 0x3FC00000}, {4, 0x64, 0x0000C03F},
        {4, 0x14, 0x3FC00000}, {61, 0x04, 0}, // straddles the end: inner bytes only
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.ReadValue(c.offset, c.type, 0), c.expected)
            << "offset " << c.offset << " type 0x" << std::hex << c.type;
    for (int type : {0x04, 0x24, 0x14, 0x34, 0x44, 0x64})
        for (int64_t value : {int64_t{0x12345678}, int64_t{0x80000001}}) {
            recorder.entries.clear();
            doc.WriteValue(20, type, value);
            // Signed means bit 0x10 without bit 0x40, which here holds for 0x14 and 0x34 only.
            // With those, 0x80000001 reads back as -2147483647; with the other types it stays
            // positive.
            const bool bSigned = (type & 0x50) == 0x10;
            const int64_t expected = bSigned ? static_cast<int32_t>(value) : value;
            EXPECT_EQ(doc.ReadValue(20, type, 0), expected) << std::hex << type;
            // One hint per byte: four before-hints, then four after-hints.
            EXPECT_EQ(recorder.Hints(), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
        }
    doc.WriteValue(20, 0x24, 0x11223344);
    EXPECT_EQ(doc.m_Image[0].m_pData[20], 0x44);
    EXPECT_EQ(doc.m_Image[0].m_pData[23], 0x11);
    recorder.entries.clear();
    doc.WriteValue(62, 0x04, 0x11223344); // two bytes inside, two ignored
    EXPECT_EQ(doc.m_Image[0].m_pData[62], 0x11);
    EXPECT_EQ(doc.m_Image[0].m_pData[63], 0x22);
    // Only the two bytes that lie in the 64-byte image are announced; 0x33 and 0x44 would fall on
    // offsets 64 and 65.
    EXPECT_EQ(recorder.Hints(), (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(MemoryFixture, ReadsOutsideTheImageOrOfEmptySlotsYieldZero) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 16, 0xAA)), 0);
    EXPECT_EQ(doc.ReadValue(-1, 0x01, 0), 0);
    EXPECT_EQ(doc.ReadValue(16, 0x01, 0), 0);
    EXPECT_EQ(doc.ReadValue(15, 0x02, 0), 0xAA00); // the byte past the end reads 0
    // The word's second byte would lie at 0x80000000, beyond an int, so the range test must not
    // rely on a plain offset + 1.
    EXPECT_EQ(doc.ReadValue(0x7FFFFFFF, 0x02, 0), 0);
    EXPECT_EQ(doc.ReadValue(0, 0x01, 1), 0); // slot 2 is not loaded
    // A slot index outside the array has to yield zero as well, not reach past the records.
    EXPECT_EQ(doc.ReadValue(0, 0x01, -1), 0);
    EXPECT_EQ(doc.ReadValue(0, 0x01, 99), 0);
}

// The hint's value is the offset of the byte concerned. Both before-hints must precede the first
// after-hint; pairs sent byte by byte (1, 2, 1, 2) would fail here.
TEST_F(MemoryFixture, WordWriteSendsBothBeforeHintsThenBothAfterHints) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 64)), 0);
    recorder.entries.clear();
    doc.WriteValue(10, 0x22, 0x1234);
    EXPECT_EQ(doc.m_Image[0].m_pData[10], 0x34);
    EXPECT_EQ(doc.m_Image[0].m_pData[11], 0x12);
    std::vector<HintRecorder::Entry> expected = {
        {1, 10, nullptr}, {1, 11, nullptr}, {2, 10, nullptr}, {2, 11, nullptr}};
    EXPECT_EQ(recorder.entries, expected);

    doc.WriteValue(20, 0x02, 0x1234);
    EXPECT_EQ(doc.m_Image[0].m_pData[20], 0x12);
    EXPECT_EQ(doc.m_Image[0].m_pData[21], 0x34);
}

TEST_F(MemoryFixture, WritesKeepTheLowBitsAndIgnoreOutsideBytes) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 16)), 0);
    ASSERT_EQ(doc.LoadMemory(Image("b.bin", 16)), 0);
    // 300 is 0x12C, and its low byte 0x2C is 44.
    doc.WriteValue(3, 0x01, 300);
    EXPECT_EQ(doc.m_Image[0].m_pData[3], 44);
    doc.WriteValue(4, 0x01, -1);
    EXPECT_EQ(doc.m_Image[0].m_pData[4], 255);
    EXPECT_EQ(doc.m_Image[1].m_pData[3], 0) << "only memory 1 is written";

    recorder.entries.clear();
    doc.WriteValue(16, 0x01, 1);
    // A word at -5 covers offsets -5 and -4, so both bytes lie outside; a write that changes
    // nothing must send no hints either.
    doc.WriteValue(-5, 0x02, 1);
    EXPECT_TRUE(recorder.entries.empty());
    doc.WriteValue(15, 0x02, 0x1234); // straddles the end: only the inner byte is written
    EXPECT_EQ(doc.m_Image[0].m_pData[15], 0x12);
    // One before-hint and one after-hint, both for offset 15.
    EXPECT_EQ(recorder.Hints(), (std::vector<int>{1, 2}));
}

// The step applies to the whole value, not to a single byte: 0x01FF + 1 carries into the high byte
// and gives 0x0200. There is no clamping at the ends, so a byte of 0 stepped by -1 wraps to 255.
TEST_F(MemoryFixture, AdjustValueStepsByTheDelta) {
    ASSERT_EQ(doc.LoadMemory(Image("a.bin", 16)), 0);
    SetBytes(2, {0x01, 0xFF});
    doc.AdjustValue(2, 0x02, 1);
    EXPECT_EQ(doc.ReadValue(2, 0x02, 0), 0x0200);
    doc.AdjustValue(0, 0x01, -1);
    EXPECT_EQ(doc.ReadValue(0, 0x01, 0), 255);
}

// m_nSize comes from the first image, while m_nFileSize keeps each file's own length. A shorter
// later file reads zero past its end, and a longer one is cut to m_nSize.
TEST_F(MemoryFixture, FirstImageFixesTheSizeOfEveryLaterImage) {
    std::vector<uint8_t> big(65536, 0x11), small(32768, 0x22);
    std::string bigPath = dir.WriteBytes("big.bin", big),
                smallPath = dir.WriteBytes("small.bin", small);

    ASSERT_EQ(doc.LoadMemory(bigPath), 0);
    ASSERT_EQ(doc.LoadMemory(smallPath), 0);
    EXPECT_EQ(doc.m_nSize, 65536);
    EXPECT_EQ(doc.m_Image[1].m_nFileSize, 32768);
    EXPECT_EQ(doc.ReadValue(32767, 0x01, 1), 0x22);
    EXPECT_EQ(doc.ReadValue(32768, 0x01, 1), 0);

    // The opposite order needs a fresh document, as the size is already fixed in the first one.
    COrvelDoc other;
    ASSERT_EQ(other.LoadMemory(smallPath), 0);
    ASSERT_EQ(other.LoadMemory(bigPath), 0);
    EXPECT_EQ(other.m_nSize, 32768);
    EXPECT_EQ(other.m_Image[1].m_pData.size(), 32768u);
    EXPECT_EQ(other.m_Image[1].m_nFileSize, 65536);
}

TEST_F(MemoryFixture, LoadMemoryReturnCodes) {
    std::string path = Image("a.bin", 8);
    EXPECT_EQ(doc.LoadMemory(""), -2);
    EXPECT_EQ(doc.LoadMemory(dir.Path("missing.bin")), -3);
    EXPECT_EQ(doc.LoadMemory(dir.Root().string()), -3) << "a folder is not an image";
    // The working image sets every slot's size: an empty file (or a file of the system
    // that reports no size) cannot be it.
    for (const std::string& empty : {Image("empty.bin", 0), std::string("/proc/self/mem")}) {
        EXPECT_EQ(doc.LoadMemory(empty), LOAD_MEMORY_EMPTY) << empty;
        EXPECT_EQ(doc.m_strLastError, empty + ": the file is empty");
        // A failed load must not take up a slot, or the next image would no longer be the one that
        // sets the size.
        EXPECT_EQ(doc.m_nCount, 0);
    }
    EXPECT_TRUE(recorder.entries.empty());
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(doc.LoadMemory(path), 0);
    // Exactly one hint per successful load. The same path may be loaded repeatedly, so it can fill
    // all eight slots, and the ninth load is refused with -1.
    EXPECT_EQ(recorder.Hints(), std::vector<int>(8, HINT_IMAGE_ADDED));
    EXPECT_EQ(doc.LoadMemory(path), -1);
    EXPECT_EQ(doc.m_nCount, 8);
}

TEST_F(MemoryFixture, RemoveMemoryMovesRecordsWhole) {
    for (const char* name : {"one.bin", "two.bin", "three.bin"})
        ASSERT_EQ(doc.LoadMemory(Image(name, 8)), 0);
    // A mark in the third image, to prove below that its bytes move together with its record.
    doc.m_Image[2].m_pData[0] = 3;
    recorder.entries.clear();

    // Slot 0 is the working image and cannot be removed (-1); index 3 equals the number of loaded
    // images, so there is nothing to remove (-2).
    EXPECT_EQ(doc.RemoveMemory(0), -1);
    EXPECT_EQ(doc.RemoveMemory(3), -2);
    EXPECT_TRUE(recorder.entries.empty());

    // three.bin moves down from slot 2 to slot 1 and keeps its red colour, pen style 1 and number
    // 3. The removed record is not lost: it goes to slot 2 without its bytes but with its blue
    // colour, style 2 and number 2, so no two slots ever share a look.
    ASSERT_EQ(doc.RemoveMemory(1), 0);
    EXPECT_EQ(doc.m_nCount, 2);
    const CMemoryImage& moved = doc.m_Image[1];
    EXPECT_EQ(moved.m_strPath, dir.Path("three.bin"));
    EXPECT_EQ(moved.m_crColor, (CRgb{255, 0, 0}));
    EXPECT_EQ(moved.m_nPenStyle, 1);
    EXPECT_EQ(moved.m_nNumber, 3);
    EXPECT_EQ(doc.ReadValue(0, 0x01, 1), 3);
    const CMemoryImage& freed = doc.m_Image[2];
    EXPECT_TRUE(freed.m_pData.empty());
    EXPECT_EQ(freed.m_crColor, (CRgb{0, 0, 255}));
    EXPECT_EQ(freed.m_nPenStyle, 2);
    EXPECT_EQ(freed.m_nNumber, 2);
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].nHint, HINT_IMAGE_REMOVED);
    // The hint carries the index of the removed slot, not the number shown in its record.
    EXPECT_EQ(recorder.entries[0].nValue, 1);

    // The next image loaded takes the freed blue dotted record.
    ASSERT_EQ(doc.LoadMemory(Image("four.bin", 8)), 0);
    EXPECT_EQ(doc.m_Image[2].m_crColor, (CRgb{0, 0, 255}));
    EXPECT_EQ(doc.m_Image[2].m_strPath, dir.Path("four.bin"));
}

// These records are set before any image is loaded. The removal test relies on them: blue with
// style 2 in slot 1, red with style 1 in slot 2.
TEST_F(MemoryFixture, InitialSlotRecords) {
    const CRgb colors[8] = {{0, 0, 0},     {0, 0, 255},   {255, 0, 0},  {0, 255, 0},
                            {255, 0, 255}, {0, 255, 255}, {160, 96, 0}, {96, 96, 96}};
    const int widths[8] = {3, 1, 1, 1, 1, 1, 1, 1}, styles[8] = {0, 2, 1, 3, 4, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(doc.m_Image[i].m_crColor, colors[i]);
        EXPECT_EQ(doc.m_Image[i].m_nPenWidth, widths[i]);
        EXPECT_EQ(doc.m_Image[i].m_nPenStyle, styles[i]);
        EXPECT_EQ(doc.m_Image[i].m_nNumber, i + 1);
    }
}

TEST_F(MemoryFixture, SaveMemoryWritesTheWorkingImageAndSendsHint12) {
    std::vector<uint8_t> bytes(100);
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(doc.LoadMemory(dir.WriteBytes("in.bin", bytes)), 0);
    doc.WriteValue(0, 0x01, 0x55);
    recorder.entries.clear();
    ASSERT_EQ(doc.SaveMemory(dir.Path("out.bin")), 0);
    bytes[0] = 0x55;
    EXPECT_EQ(TempDir::Read(dir.Path("out.bin")), std::string(bytes.begin(), bytes.end()));
    // After a save the image belongs to the new file, so the path follows the target instead of
    // staying at in.bin.
    EXPECT_EQ(doc.m_Image[0].m_strPath, dir.Path("out.bin"));
    EXPECT_EQ(recorder.Hints(), std::vector<int>{HINT_IMAGE_SAVED});
}

TEST_F(MemoryFixture, FailedSaveKeepsTheOldFileThePathAndTheViews) {
    // A write that fails halfway (a full disk, here a file-size limit that binds root too).
    std::string in = Image("in.bin", 4096, 0x33);
    ASSERT_EQ(doc.LoadMemory(in), 0);
    std::string target = dir.Write("old.bin", "old");
    recorder.entries.clear();
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of SIGXFSZ ends the process; when it is ignored, the write that passes
    // the limit fails with an error, which SaveMemory can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. At 100 bytes, the
    // 4096-byte image cannot be written in full.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rc = doc.SaveMemory(target);
    // The limit holds for the whole process, so it is lifted before any check runs and before
    // later tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(TempDir::Read(target), "old");
    EXPECT_EQ(doc.m_Image[0].m_strPath, in);
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_NE(doc.m_strLastError.find("old.bin"), std::string::npos) << doc.m_strLastError;
    // The two entries are in.bin and old.bin; a third would be a leftover of the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file is left behind";
}

TEST_F(MemoryFixture, SaveIntoAMissingFolderFailsWithoutHints) {
    ASSERT_EQ(doc.LoadMemory(Image("in.bin", 16)), 0);
    recorder.entries.clear();
    EXPECT_NE(doc.SaveMemory(dir.Path("no/such/folder/out.bin")), 0);
    EXPECT_EQ(doc.m_Image[0].m_strPath, dir.Path("in.bin"));
    EXPECT_TRUE(recorder.entries.empty());
}

// The size rule on real files: the first image sets 57344 bytes, the 32768-byte second one is
// filled up with zeros and the 262144-byte third one is cut.
TEST(RealImages, SizeRuleOnControlUnitImages) {
    const std::string root = std::string(TARVELO_FIXTURES) + "/images/";
    COrvelDoc doc;
    ASSERT_EQ(doc.LoadMemory(root + "KID2.bin"), 0);
    ASSERT_EQ(doc.LoadMemory(root + "LA3.bin"), 0);
    ASSERT_EQ(doc.LoadMemory(root + "CBR2.bin"), 0);
    EXPECT_EQ(doc.m_nSize, 57344);
    EXPECT_EQ(doc.m_Image[1].m_nFileSize, 32768);
    EXPECT_EQ(doc.m_Image[2].m_nFileSize, 262144);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(doc.m_Image[slot].m_pData.size(), 57344u);
    EXPECT_EQ(doc.ReadValue(40000, 0x01, 1), 0) << "past the 32 KiB file reads zero";

    std::vector<uint8_t> la3;
    ASSERT_TRUE(ReadWholeFile(root + "LA3.bin", la3, 1 << 20));
    // The start, a byte inside and the last byte of the shorter file must come through unchanged.
    for (int o : {0, 100, 32767})
        EXPECT_EQ(doc.ReadValue(o, 0x01, 1), la3[o]);
}

// Stands in for a document with items: it marks one entry of the map and counts how often the map
// is really built.
struct UsageDoc : CMemorySet {
    void MarkItemsUsage() override {
        ++nCalls;
        m_pUsage[1] |= USAGE_MAP;
    }
    int nCalls = 0;
};

TEST(UsageMap, RebuiltOnlyWhenStale) {
    TempDir dir;
    UsageDoc mem;
    ASSERT_EQ(mem.LoadMemory(dir.WriteBytes("a.bin", std::vector<uint8_t>(4))), 0);
    // A leftover mark that the rebuild must clear before MarkItemsUsage adds the new ones.
    mem.m_pUsage[0] = 0xFF;
    mem.BuildUsageMap();
    EXPECT_EQ(mem.m_pUsage[0], 0);
    EXPECT_EQ(mem.m_pUsage[1], USAGE_MAP);
    mem.BuildUsageMap();
    // The second build found the map still valid and did not call MarkItemsUsage again.
    EXPECT_EQ(mem.nCalls, 1);
    for (int hint : {2, 10, 50}) {
        mem.Notify(nullptr, hint, nullptr);
        EXPECT_TRUE(mem.m_bUsageValid) << hint;
    }
    for (int hint : {20, 100, 133, 1000}) {
        // Set again on each turn; otherwise the flag cleared by the first hint would let the
        // remaining ones pass unchecked.
        mem.m_bUsageValid = true;
        mem.Notify(nullptr, hint, nullptr);
        EXPECT_FALSE(mem.m_bUsageValid) << hint;
    }
}

// Counts its updates and, if pOther is set, detaches that view from within the update, which
// changes the list of views while Notify is still at work.
struct ClosingView : CDocView {
    COrvelDoc* pDoc = nullptr;
    CDocView* pOther = nullptr;
    int nCalls = 0;
    void OnUpdate(CDocView*, int, void*) override {
        ++nCalls;
        if (pOther) pDoc->DetachView(pOther);
    }
};

// a is attached before b, so b is still waiting for its turn when a detaches it, and it must not
// be called any more. c stays at zero for another reason: it is the sender.
TEST(Notify, SkipsTheSenderAndViewsDetachedMeanwhile) {
    COrvelDoc doc;
    ClosingView a, b, c;
    a.pDoc = &doc;
    a.pOther = &b; // a closes b while handling the hint
    doc.AttachView(&a);
    doc.AttachView(&b);
    doc.AttachView(&c);
    doc.Notify(&c, 10, nullptr);
    EXPECT_EQ(a.nCalls, 1);
    EXPECT_EQ(b.nCalls, 0);
    EXPECT_EQ(c.nCalls, 0);
}

} // namespace
