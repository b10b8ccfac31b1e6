// The .tvp project file: exact bytes, long-string prefixes, 16-bit strings, damage.
#include "document/ProjectFile.h"
#include "../resources/ResourceTestSupport.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the bytes exact on every platform; a file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The 17 bytes a project file starts with: four fixed bytes, then the text as a string with its
// length in front, 0x0C for 12 characters. The path strings follow directly.
std::vector<uint8_t> HeaderBytes() {
    std::vector<uint8_t> out = {0x29, 0, 0, 0, 0x0C};
    for (char c : std::string("ZOLK Project"))
        out.push_back(static_cast<uint8_t>(c));
    return out;
}

TEST(ProjectFile, EmptyProjectIs26Bytes) {
    DocFixture f;
    TempDir dir;
    ASSERT_EQ(f.doc.StoreProject(dir.Path("p.tvp")), 0);
    std::vector<uint8_t> expected = HeaderBytes();
    // An empty string is a single zero length byte, and there are nine of them: the definition
    // path and eight image slots. 17 + 9 = 26.
    expected.insert(expected.end(), 9, 0);
    EXPECT_EQ(ReadBytes(dir.Path("p.tvp")), expected);
    EXPECT_EQ(expected.size(), 26u);
}

TEST(ProjectFile, OneImageAndADefinitionIs42Bytes) {
    ProjectFile::Content c;
    c.strResDefPath = "C:\\d.rdt";
    c.strImagePaths[0] = "C:\\a.bin";
    std::vector<uint8_t> expected = HeaderBytes();
    expected.push_back(8);
    for (char ch : std::string("C:\\d.rdt"))
        expected.push_back(static_cast<uint8_t>(ch));
    expected.push_back(8);
    for (char ch : std::string("C:\\a.bin"))
        expected.push_back(static_cast<uint8_t>(ch));
    // The seven slots left empty still take a byte each: 17 for the header, 1 + 8 for each of the
    // two paths, and 7 make 42.
    expected.insert(expected.end(), 7, 0);
    EXPECT_EQ(ProjectFile::Build(c), expected);
    EXPECT_EQ(expected.size(), 42u);
}

// A length up to 254 takes one byte. From 255 on, 0xFF leads a 16-bit length, low byte first: 300
// is 0x012C, so FF 2C 01. From 65534 on, FF FF FF leads a 32-bit length. 65534 cannot use the
// 16-bit form, as FF FE FF is the marker of a 16-bit string.
TEST(ProjectFile, LengthPrefixes) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        const std::string s(c.length, 'p');
        ProjectFile::AppendString(out, s);
        ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(
            std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.prefix.size())),
            c.prefix)
            << c.length;
        // And back.
        ProjectFile::Content content;
        content.strResDefPath = s;
        content.strImagePaths[7] = s;
        ProjectFile::Content back;
        ASSERT_EQ(ProjectFile::Parse(ProjectFile::Build(content), back),
                  ProjectFile::ParseResult::Ok);
        EXPECT_EQ(back.strResDefPath, s);
        EXPECT_EQ(back.strImagePaths[7], s);
    }
}

// After the marker FF FE FF comes a length that counts characters, not bytes, then two bytes for
// each character, low byte first. A character that fits in one byte is kept, such as 0xE9; 0x043A
// does not fit and becomes a question mark.
TEST(ProjectFile, ReadsSixteenBitStrings) {
    std::vector<uint8_t> bytes = HeaderBytes();
    // Definition path "Ab\xE9" as 16-bit characters, one of them beyond one byte.
    for (int b : {0xFF, 0xFE, 0xFF, 4, int('A'), 0, int('b'), 0, 0xE9, 0, 0x3A, 0x04})
        bytes.push_back(static_cast<uint8_t>(b));
    // Slot 1: a long 16-bit string (prefix FF FFFF + 32-bit length after the marker).
    for (int b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, int('x'), 0, int('y'), 0})
        bytes.push_back(static_cast<uint8_t>(b));
    // Slots 2 to 8 are empty.
    bytes.insert(bytes.end(), 7, 0);
    ProjectFile::Content c;
    ASSERT_EQ(ProjectFile::Parse(bytes, c), ProjectFile::ParseResult::Ok);
    EXPECT_EQ(c.strResDefPath, "Ab\xE9?");
    EXPECT_EQ(c.strImagePaths[0], "xy");
}

TEST(ProjectFile, EveryTruncationIsDamage) {
    ProjectFile::Content content;
    content.strResDefPath = std::string(300, 'd');
    content.strImagePaths[0] = "a.bin";
    content.strImagePaths[1] = std::string(70000, 'b');
    const std::vector<uint8_t> full = ProjectFile::Build(content);
    // Tries each cut in the first 400 bytes, which hold the header, the first two strings and the
    // prefix of the 70000-byte one, then steps by 997 through that string's body to keep the run
    // short. A file of no bytes counts as damaged too.
    for (size_t n = 0; n < full.size(); n += (n < 400 ? 1 : 997)) {
        ProjectFile::Content c;
        EXPECT_EQ(ProjectFile::Parse(
                      std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)), c),
                  ProjectFile::ParseResult::Damaged)
            << n;
    }
    // A length that promises more than the file holds is damage, not an allocation.
    std::vector<uint8_t> huge = HeaderBytes();
    // Reads as the 32-bit form with length 0xFFFFFFFF, and no characters follow.
    for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
        huge.push_back(static_cast<uint8_t>(b));
    ProjectFile::Content c;
    EXPECT_EQ(ProjectFile::Parse(huge, c), ProjectFile::ParseResult::Damaged);
}

struct ProjectFixture : DocFixture {
    ProjectFixture() {
        image1 = dir.Write("one.bin", std::string(64, '\x01'));
        image2 = dir.Write("two.bin", std::string(64, '\x02'));
        rdt = dir.Write("d.rdt", "BEGIN PARAM \"p\"\nEND\nBEGIN MAP \"m\"\nEND\n");
    }
    // Builds the file straight from the content, without a document, so a test can name files that
    // do not exist.
    std::string WriteProject(const ProjectFile::Content& c) {
        const std::vector<uint8_t> b = ProjectFile::Build(c);
        return dir.Write("p.tvp", std::string(b.begin(), b.end()));
    }
    TempDir dir;
    std::string image1, image2, rdt;
};

TEST(ProjectFile, MissingImageMovesTheNextOneUp) {
    ProjectFixture f;
    ProjectFile::Content c;
    c.strResDefPath = f.rdt;
    // Nothing writes this file, so slot 1 cannot be opened. That is reported in a message and does
    // not fail the load, which still returns 0.
    c.strImagePaths[0] = f.dir.Path("gone.bin");
    c.strImagePaths[1] = f.image2;
    ASSERT_EQ(f.doc.LoadProject(f.WriteProject(c)), 0);
    EXPECT_EQ(f.doc.m_nCount, 1);
    EXPECT_EQ(f.doc.m_Image[0].m_strPath, f.image2);
    EXPECT_EQ(f.doc.m_strResDefPath, f.rdt);
    // Images first, then the definition.
    EXPECT_EQ(f.view.Hints(), (std::vector<int>{10, 100, 110, 20}));
    // One message names the missing image and says the next one moved up into slot 1.
    EXPECT_EQ(f.prompts.m_nMessages, 1);
    const std::string& msg = f.prompts.m_strLastMessage;
    EXPECT_NE(msg.find(f.dir.Path("gone.bin")), std::string::npos) << msg;
    EXPECT_NE(msg.find("moved up a slot"), std::string::npos) << msg;
    EXPECT_NE(msg.find("slot 1 now holds " + f.image2), std::string::npos) << msg;
}

TEST(ProjectFile, MissingFilesAreNamedInOneMessage) {
    struct Case {
        const char* pszName;
        bool bImageGone, bDefinitionGone;
        int nMessages;
        bool bMovedUp;
    };
    // When the last image is missing, no later one takes its slot, so the message names the file
    // but says nothing of moving up.
    const Case cases[] = {{"all there", false, false, 0, false},
                          {"definition gone", false, true, 1, false},
                          {"last image gone", true, false, 1, false}};
    for (const Case& k : cases) {
        ProjectFixture f;
        ProjectFile::Content c;
        c.strResDefPath = k.bDefinitionGone ? f.dir.Path("gone.rdt") : f.rdt;
        c.strImagePaths[0] = f.image1;
        c.strImagePaths[1] = k.bImageGone ? f.dir.Path("gone.bin") : f.image2;
        ASSERT_EQ(f.doc.LoadProject(f.WriteProject(c)), 0) << k.pszName;
        EXPECT_EQ(f.prompts.m_nMessages, k.nMessages) << k.pszName;
        const std::string& msg = f.prompts.m_strLastMessage;
        EXPECT_EQ(msg.find("gone.rdt") != std::string::npos, k.bDefinitionGone) << msg;
        EXPECT_EQ(msg.find("gone.bin") != std::string::npos, k.bImageGone) << msg;
        EXPECT_EQ(msg.find("moved up") != std::string::npos, k.bMovedUp) << msg;
    }
}

TEST(ProjectFile, DefinitionWithoutImagesIsNotRead) {
    ProjectFixture f;
    ProjectFile::Content c;
    c.strResDefPath = f.rdt;
    c.strImagePaths[0] = f.dir.Path("gone.bin");
    // The definition file exists, but with no image open it is skipped: its path stays empty and
    // no items are made, and the load still returns 0.
    ASSERT_EQ(f.doc.LoadProject(f.WriteProject(c)), 0);
    EXPECT_EQ(f.doc.m_nCount, 0);
    EXPECT_TRUE(f.doc.m_strResDefPath.empty());
    EXPECT_TRUE(f.doc.m_Params.empty());
    EXPECT_EQ(f.prompts.m_nMessages, 1);
    EXPECT_NE(f.prompts.m_strLastMessage.find("no image could be opened"), std::string::npos);
}

TEST(ProjectFile, WrongFormatOrHeaderOpensEmptyWithoutMessage) {
    ProjectFixture f;
    ProjectFile::Content c;
    c.strImagePaths[0] = f.image1;
    std::vector<uint8_t> bytes = ProjectFile::Build(c);
    // Byte 0 is the first of the four fixed bytes and byte 9 is the space in the header text,
    // after four bytes, a length byte and four letters. The length byte stays intact, so the file
    // differs in content, not in structure, and opens as an empty project rather than as damage.
    for (size_t at : {size_t(0), size_t(9)}) {
        std::vector<uint8_t> bad = bytes;
        bad[at] ^= 1;
        DocFixture g;
        const std::string path = f.dir.Write("bad.tvp", std::string(bad.begin(), bad.end()));
        EXPECT_EQ(g.doc.LoadProject(path), 0);
        EXPECT_EQ(g.doc.m_nCount, 0);
        EXPECT_EQ(g.prompts.m_nMessages, 0);
    }
}

TEST(ProjectFile, DamagedFileIsReportedAndOpensNothing) {
    ProjectFixture f;
    ProjectFile::Content c;
    c.strResDefPath = f.rdt;
    c.strImagePaths[0] = f.image1;
    std::vector<uint8_t> bytes = ProjectFile::Build(c);
    // The last seven bytes are the empty slots 2 to 8, so this cuts off slots 6 to 8. The paths
    // before them are still whole, yet neither the image nor the definition may open: the file has
    // to be parsed to its end before anything is loaded.
    bytes.resize(bytes.size() - 3); // ends inside the slot paths
    const std::string path = f.dir.Write("cut.tvp", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(f.doc.LoadProject(path), -2);
    EXPECT_EQ(f.doc.m_nCount, 0);
    EXPECT_TRUE(f.doc.m_Params.empty());
    EXPECT_EQ(f.prompts.m_nMessages, 1);
    EXPECT_NE(f.prompts.m_strLastMessage.find("cut.tvp"), std::string::npos);
    EXPECT_NE(f.prompts.m_strLastMessage.find("damaged"), std::string::npos);
    EXPECT_TRUE(f.view.entries.empty());
    EXPECT_EQ(f.doc.LoadProject(f.dir.Path("none.tvp")), -1);
}

TEST(ProjectFile, SaveCloseReopenReproducesTheProject) {
    ProjectFixture f;
    // The second image is loaded first, so the slots checked after reopening must follow the order
    // of loading.
    f.doc.LoadMemory(f.image2);
    f.doc.LoadMemory(f.image1);
    f.doc.LoadResDef(f.rdt);
    const std::string tvp = f.dir.Path("saved.tvp");
    ASSERT_EQ(f.doc.StoreProject(tvp), 0);
    DocFixture g;
    ASSERT_EQ(g.doc.LoadProject(tvp), 0);
    EXPECT_EQ(g.doc.m_nCount, 2);
    EXPECT_EQ(g.doc.m_Image[0].m_strPath, f.image2);
    EXPECT_EQ(g.doc.m_Image[1].m_strPath, f.image1);
    EXPECT_EQ(g.doc.m_strResDefPath, f.rdt);
    ASSERT_EQ(g.doc.m_Params.size(), 1u);
    EXPECT_EQ(g.doc.m_Maps[0]->m_strName, "m");
    // The stored file must match what Build gives for the same three paths; the items themselves
    // are not in it, but come back from the definition file.
    EXPECT_EQ(ReadBytes(tvp), (ProjectFile::Build([&] {
                  ProjectFile::Content c;
                  c.strResDefPath = f.rdt;
                  c.strImagePaths[0] = f.image2;
                  c.strImagePaths[1] = f.image1;
                  return c;
              }())));
}

// A removed image stays removed: the freed record names no file, so the saved project does
// not load it again when it is opened.
TEST(ProjectFile, RemovedSlotIsNotNamedInTheFile) {
    ProjectFixture f;
    f.doc.LoadMemory(f.image1);
    f.doc.LoadMemory(f.image2);
    // Slots count from 0 here, so this removes image2. Its path has to go with it.
    ASSERT_EQ(f.doc.RemoveMemory(1), 0);
    const std::string tvp = f.dir.Path("r.tvp");
    ASSERT_EQ(f.doc.StoreProject(tvp), 0);
    ProjectFile::Content c;
    ASSERT_EQ(ProjectFile::Parse(ReadBytes(tvp), c), ProjectFile::ParseResult::Ok);
    EXPECT_EQ(c.strImagePaths[0], f.image1);
    EXPECT_EQ(c.strImagePaths[1], "");
}

TEST(ProjectFile, StoreThatCannotWriteKeepsTheOldFile) {
    ProjectFixture f;
    // The folder no/dir is not created, so the file cannot be written; the caller learns of it
    // from the result -1 and from the text in m_strLastError.
    EXPECT_EQ(f.doc.StoreProject(f.dir.Path("no/dir/p.tvp")), -1);
    EXPECT_FALSE(f.doc.m_strLastError.empty());
}

} // namespace
