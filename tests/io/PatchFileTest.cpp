// The patch file: the exact text written for the cases users meet, the reading rules, that
// a failed read changes nothing, and that writing then reading reproduces an image.
#include "io/PatchFile.h"
#include "../support/HintRecorder.h"
#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "emulator/ChangePacket.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

// Checks the patch file in both directions: WritePatchFile turns the differences between memory 0,
// the working image, and memory 1, the reference, into text, and ReadPatchFile stores the entries
// of such a text back into memory 0. The fixture tests set up a pair of images, edit them through
// Work and Stock, and compare the text, the image bytes or the reported message. ParsePatchText is
// tested on its own, without a document. The round trips at the end join both directions, and this
// helper supplies the bytes on disk to compare with.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class PatchFileTest : public ::testing::Test {
protected:
    // Working image and reference of nSize bytes, both zero, with paths for the header.
    void Images(int nSize) {
        // The order decides the roles: the first image added becomes memory 0, the working one,
        // and the second becomes memory 1, the reference.
        ASSERT_NE(doc.AddImage(nSize), nullptr);
        ASSERT_NE(doc.AddImage(nSize), nullptr);
        doc.m_Image[0].m_strPath = "tuned.bin";
        doc.m_Image[1].m_strPath = "stock.bin";
        doc.m_strResDefPath = "car.rdt";
    }
    uint8_t& Work(int nOffset) { return doc.m_Image[0].m_pData[nOffset]; }
    uint8_t& Stock(int nOffset) { return doc.m_Image[1].m_pData[nOffset]; }
    // Uses one fixed file name, so a test can read the same file again as cal.eec after calling
    // this.
    std::string Write() {
        const std::string path = dir.Path("cal.eec");
        EXPECT_EQ(WritePatchFile(doc, path, 0), PATCH_DONE);
        return TempDir::Read(path);
    }

    TempDir dir;
    CScriptedPrompts prompts;
    // Holds the address of prompts, so it has to come after it in the class.
    COrvelDoc doc{&prompts};
};

// The part of the header that does not depend on the changes. The file names in it are those set
// by Images, so both must be changed together.
const char* const kHead =
    "ALL\r\n\r\n# Tarvelo generated file\r\n# Tuned file: tuned.bin\r\n"
    "# Stock (reference) file: stock.bin\r\n# Resource Definition file: car.rdt\r\n";

// The image reaches past 0xE000, but without a change in the second section no bank lines are
// written.
TEST_F(PatchFileTest, IdenticalImagesGiveTwoEmptyBlocks) {
    Images(0x10000);
    EXPECT_EQ(Write(),
              std::string(kHead) +
                  "# Checksum: 0x0000\r\n# Patches: 0\r\n#\r\n# Address Data # Stock\r\n\r\n"
                  "# Checksum: 0x0000\r\n# Patches: 0\r\n#\r\n# Address Data # Stock\r\n\r\n"
                  "\r\nEND\r\n");
}

// One change at or above 0xE000 switches the whole file to bank lines and five digits, including
// the entry 0x02010 of the first section. The checksum adds the bytes of the offset within the
// section and the new value, not the stock value: 0x10 + 0x5A = 0x6A, and for 0xE005, 0x05 + 0x33
// = 0x38.
TEST_F(PatchFileTest, SecondSectionEntriesBringBankLinesAndFiveDigits) {
    Images(0x10000);
    Work(0x0010) = 0x5A;
    Stock(0x0010) = 0x01;
    Work(0xE005) = 0x33;
    EXPECT_EQ(Write(), std::string(kHead) +
                           "\r\n# Bank: 8\r\n# Checksum: 0x006A\r\n# Patches: 1\r\n#\r\n"
                           "# Address Data # Stock\r\n\r\n0x02010 0x5A # 0x01\r\n"
                           "\r\n# Bank: 1\r\n# Checksum: 0x0038\r\n# Patches: 1\r\n#\r\n"
                           "# Address Data # Stock\r\n\r\n0x12005 0x33 # 0x00\r\n"
                           "\r\nEND\r\n");
}

// 0xE000 bytes fill just the first section, whose last offset 0xDFFF becomes 0xFFFF and still fits
// four digits. The checksum is 0x10 + 0x5A + 0xDF + 0xFF + 0xFF = 0x347.
TEST_F(PatchFileTest, SmallImageGivesFourDigitEntriesAndAnEmptySecondBlock) {
    Images(0xE000);
    Work(0x0010) = 0x5A;
    Work(0xDFFF) = 0xFF;
    EXPECT_EQ(Write(),
              std::string(kHead) +
                  "# Checksum: 0x0347\r\n# Patches: 2\r\n#\r\n# Address Data # Stock\r\n\r\n"
                  "0x2010 0x5A # 0x00\r\n0xFFFF 0xFF # 0x00\r\n"
                  "# Checksum: 0x0000\r\n# Patches: 0\r\n#\r\n# Address Data # Stock\r\n\r\n"
                  "\r\nEND\r\n");
}

// Each CR or LF in a path becomes a question mark, which keeps the path inside its comment line.
// Written as it is, the middle part would stand on a line of its own and be read as an entry
// setting offset 0x10 to 0x99.
TEST_F(PatchFileTest, PathsWithLineBreaksCannotInjectEntries) {
    Images(0x100);
    doc.m_Image[0].m_strPath = "a\n0x2010 0x99\rb";
    const std::string text = Write();
    EXPECT_NE(text.find("# Tuned file: a?0x2010 0x99?b\r\n"), std::string::npos);
    EXPECT_EQ(ReadPatchFile(doc, dir.Path("cal.eec"), &prompts), PATCH_DONE);
    EXPECT_EQ(Work(0x10), 0);
}

// Both refusals come before the file is created, so no partial patch is left on disk. The first
// call has only a working image; the second has a reference but 3000 differing bytes.
TEST_F(PatchFileTest, MissingReferenceOrTooManyChangesWriteNothing) {
    ASSERT_NE(doc.AddImage(0x4000), nullptr);
    EXPECT_EQ(WritePatchFile(doc, dir.Path("a.eec"), 0), PATCH_NO_PACKET);
    EXPECT_EQ(prompts.m_strLastMessage, "Reference memory does not exist");
    ASSERT_NE(doc.AddImage(0x4000), nullptr);
    for (int i = 0; i < 3000; ++i)
        Work(i) = 1;
    EXPECT_EQ(WritePatchFile(doc, dir.Path("a.eec"), 0), PATCH_NO_PACKET);
    EXPECT_EQ(prompts.m_strLastMessage, TooManyChangesText(3000));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("a.eec")));
}

TEST_F(PatchFileTest, WriteFailureIsReported) {
    Images(0x100);
    EXPECT_EQ(WritePatchFile(doc, dir.Path("no/such/cal.eec"), 0), PATCH_CANNOT_WRITE);
    EXPECT_NE(prompts.m_strLastMessage.find("Unable to write file"), std::string::npos);
}

TEST(PatchParse, ReadingRules) {
    struct Case {
        const char* pText;
        std::vector<std::pair<int, int>> writes;
    };
    // Numbers may be hexadecimal, decimal or octal: 0x2010, 8208 and 020020 are the same address.
    // Values keep their low 8 bits, so 0x1FF and -1 both give 0xFF, and repeated addresses stay
    // separate writes in file order. END stops the reading only when it is alone on its line; a
    // trailing space or comment makes it an ordinary skipped line. A number ends at its first bad
    // character: 0x0G reads as 0, and 0x20x0 as 0x20, which is below 0x2000 and dropped.
    const Case cases[] = {
        {"0x2010 0x5A\n", {{0x10, 0x5A}}},
        {"0x12005 0x5A\r\n", {{0xE005, 0x5A}}},
        {"0x1FFF 0x5A\n0x0 1\n-1 1\n", {}}, // below 0x2000
        {"0x2000 0x1FF\n8208 -1\n020020 07\n", {{0, 0xFF}, {0x10, 0xFF}, {0x10, 7}}},
        {"  0x2001\t 2 trailing words\n", {{1, 2}}},
        {"# 0x2010 1\nALL\n\n0x2011 # 5\n0x2012 3 # c\n", {{0x12, 3}}},
        {"0x2010 1\nEND\n0x2011 2\n", {{0x10, 1}}},
        {"0x2010 1\nEND \nEND # x\n0x2011 2\nEND\r\n0x2012 3\n", {{0x10, 1}, {0x11, 2}}},
        {"0x2010,1\nzz 1\n0x2010\n0x2011 2", {{0x11, 2}}}, // malformed skipped; last line kept
        {"0x2010 0x0G\n0x20x0 5\n", {{0x10, 0}}},
        {"0x100002010 1\n0x12000 4\n0x11FFF 4\n", {{0xE000, 4}, {0xDFFF, 4}}}, // no 32-bit wrap
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const PatchWrite& w : ParsePatchText(c.pText, 0xF000))
            got.emplace_back(w.nOffset, w.nValue);
        EXPECT_EQ(got, c.writes) << c.pText;
    }
    EXPECT_TRUE(ParsePatchText("0x2010 1\n", 0x10).empty()); // offset 0x10 is past the image
    // The length is given because a string built from the literal alone would end at the embedded
    // NUL. With the NUL kept, the line is no valid entry.
    EXPECT_TRUE(ParsePatchText(std::string("0x2010\0 1\n", 10), 0x100).empty());
}

TEST_F(PatchFileTest, ReadStoresThroughWriteValueWithHints) {
    Images(0x100);
    Work(0x11) = 7;
    HintRecorder rec;
    doc.AttachView(&rec);
    const std::string path = dir.Write("in.eec", "0x2010 0x5A\n0x2011 7\n0x20FF 1\n");
    // Starts at -1 so that the check below proves the count was really set.
    int changed = -1;
    EXPECT_EQ(ReadPatchFile(doc, path, &prompts, &changed), PATCH_DONE);
    // The recorder is a local and dies before doc does, so it must be detached here; this also
    // keeps the hints of the Undo below out of its entries.
    doc.DetachView(&rec);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(Work(0x10), 0x5A);
    EXPECT_EQ(Work(0xFF), 1);
    const std::vector<HintRecorder::Entry> want = {{HINT_BYTE_CHANGING, 0x10, nullptr},
                                                   {HINT_BYTE_CHANGED, 0x10, nullptr},
                                                   {HINT_BYTE_CHANGING, 0xFF, nullptr},
                                                   {HINT_BYTE_CHANGED, 0xFF, nullptr}};
    EXPECT_EQ(rec.entries, want); // the unchanged byte 0x11 announces nothing
    EXPECT_EQ(prompts.m_nMessages, 0);
    // The whole read is one step of memory 1's history.
    EXPECT_EQ(doc.Journal().UndoCount(), 1u);
    EXPECT_EQ(doc.Journal().UndoName(), "Read Patch File");
    // A single Undo takes back both stored bytes, as the read was journalled as one step.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Work(0x10), 0);
    EXPECT_EQ(Work(0xFF), 0);
}

// Covers three causes: a missing file, a directory in place of a file, and a document with no
// image, where even a valid entry has nowhere to go.
TEST_F(PatchFileTest, FileThatCannotBeReadChangesNothingAndIsReported) {
    Images(0x100);
    EXPECT_EQ(ReadPatchFile(doc, dir.Path("missing.eec"), &prompts), PATCH_CANNOT_READ);
    EXPECT_NE(prompts.m_strLastMessage.find("Unable to read file"), std::string::npos);
    EXPECT_NE(prompts.m_strLastMessage.find("missing.eec"), std::string::npos);
    std::filesystem::create_directory(dir.Path("folder.eec"));
    EXPECT_EQ(ReadPatchFile(doc, dir.Path("folder.eec"), &prompts), PATCH_CANNOT_READ);
    EXPECT_EQ(Work(0), 0);
    CScriptedPrompts none;
    COrvelDoc empty(&none);
    EXPECT_EQ(ReadPatchFile(empty, dir.Write("x.eec", "0x2000 1\n"), &none), PATCH_NO_MEMORY);
    EXPECT_EQ(none.m_strLastMessage, "No memory loaded");
}

TEST_F(PatchFileTest, WriteThenReadReproducesTheWorkingImage) {
    Images(0x1C000 + 0x100);
    // The fixed seed makes each run edit the same bytes. Offsets can repeat and values can be
    // zero, so at most 2556 bytes differ, which is still few enough to be written.
    std::mt19937 rng(7);
    for (int i = 0; i < 2556; ++i)
        Work(static_cast<int>(rng() % 0x1C000)) = static_cast<uint8_t>(rng());
    // The patch covers only offsets below 0x1C000. The tail must be equal in both images, because
    // the final check compares whole images and the patch could not restore a difference there.
    for (int i = 0x1C000; i < 0x1C100; ++i)
        Work(i) = Stock(i) = 0x44; // never compared
    const std::vector<uint8_t> want = doc.m_Image[0].m_pData;
    const std::string path = dir.Path("cal.eec");
    ASSERT_EQ(WritePatchFile(doc, path, 0), PATCH_DONE);
    // Resets the working image to stock, so whatever matches afterwards came from the file.
    doc.m_Image[0].m_pData = doc.m_Image[1].m_pData;
    ASSERT_EQ(ReadPatchFile(doc, path, &prompts), PATCH_DONE);
    EXPECT_TRUE(doc.m_Image[0].m_pData == want);
}

TEST_F(PatchFileTest, RealImagePairRoundTrip) {
    const std::string reference = TARVELO_FIXTURES "/images/KID2.bin";
    const std::string working = TARVELO_FIXTURES "/images/KID2patchedNew.bin";
    ASSERT_EQ(doc.LoadMemory(working), 0);
    ASSERT_EQ(doc.LoadMemory(reference), 0);
    const std::string path = dir.Path("kid2.eec");
    ASSERT_EQ(WritePatchFile(doc, path, 0), PATCH_DONE);
    const std::string text = TempDir::Read(path);
    size_t lines = 0;
    // Counts entries by their 0x at the start of a line; the checksum lines also hold 0x, but
    // after a number sign.
    for (size_t p = text.find("\n0x"); p != std::string::npos; p = text.find("\n0x", p + 1))
        ++lines;
    EXPECT_EQ(lines, 933u);

    CScriptedPrompts prompts2;
    // A second document with only the stock image shows that reading a patch needs no reference in
    // memory 1.
    COrvelDoc copy(&prompts2);
    ASSERT_EQ(copy.LoadMemory(reference), 0);
    ASSERT_EQ(ReadPatchFile(copy, path, &prompts2), PATCH_DONE);
    EXPECT_TRUE(copy.m_Image[0].m_pData == ReadBytes(working));
}

} // namespace
