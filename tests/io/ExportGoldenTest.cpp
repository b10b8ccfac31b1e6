// The text exports of a 100 000-item project, byte for byte: a faster or streaming export
// that wrote one character differently (a digit, a line end, a fallback format, an item
// past the image, a chunk boundary) changes a digest below, each taken from the export that
// built the whole text with printf-style formatting of every byte.
#include "../support/LargeDefinition.h"
#include "../support/TempDir.h"
#include "base/AtomicFile.h"
#include "base/UserPrompts.h"
#include "io/TextExport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

// FNV-1a of the text.
uint64_t Digest(const std::string& text) {
    uint64_t n = 1469598103934665603ULL;
    for (unsigned char c : text)
        n = (n ^ c) * 1099511628211ULL;
    return n;
}

struct GoldenCase {
    const char* pName;
    int nFormat;
    AsmExportSettings settings;
    size_t nSize;
    uint64_t nDigest;
};

AsmExportSettings Asm(bool bLabels, bool bRange = false, const char* pStart = "0x9000",
                      const char* pEnd = "0xB000") {
    AsmExportSettings s;
    s.bGenerateLabels = bLabels;
    s.bRange = bRange;
    s.strStart = pStart;
    s.strEnd = pEnd;
    return s;
}

const GoldenCase kCases[] = {
    {"asm", EXPORT_ASSEMBLY, Asm(false), 13486782, 0xe7309c94f524669dULL},
    {"asm labels", EXPORT_ASSEMBLY, Asm(true), 14137784, 0xe371368f5d898aa7ULL},
    {"asm range labels", EXPORT_ASSEMBLY, Asm(true, true, "0", "0x1BFFF"), 1881580,
     0x086f3133a57dac24ULL},
    {"asm range", EXPORT_ASSEMBLY, Asm(false, true, "0x9000", "0xB000"), 131088,
     0xed1488ff497257cfULL},
    {"c", EXPORT_C, {}, 7190276, 0xe30da68df6f5abe4ULL},
    {"csv", EXPORT_CSV, {}, 16434895, 0x71ebce909c256bcbULL},
};

class ExportGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pDoc = new COrvelDoc(&s_prompts);
        LargeDefinition::Fill(*s_pDoc);
    }
    static void TearDownTestSuite() {
        delete s_pDoc;
        s_pDoc = nullptr;
    }
    static CScriptedPrompts s_prompts;
    static COrvelDoc* s_pDoc;
};
CScriptedPrompts ExportGolden::s_prompts;
COrvelDoc* ExportGolden::s_pDoc = nullptr;

TEST_F(ExportGolden, TextsMatchTheirDigests) {
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.pName);
        std::string text;
        ASSERT_EQ(BuildExportText(*s_pDoc, c.nFormat, c.settings, text), EXPORT_DONE);
        EXPECT_EQ(text.size(), c.nSize);
        EXPECT_EQ(Digest(text), c.nDigest)
            << std::hex << "0x" << Digest(text) << std::dec << " size " << text.size();
    }
}

// The file is the text: written in pieces, it must still be the same bytes.
TEST_F(ExportGolden, FilesMatchTheirDigests) {
    TempDir dir;
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.pName);
        const std::string path = dir.Path("export.txt");
        ASSERT_EQ(ExportDocument(*s_pDoc, path, c.nFormat, c.settings), EXPORT_DONE);
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text, 1u << 30));
        EXPECT_EQ(text.size(), c.nSize);
        EXPECT_EQ(Digest(text), c.nDigest);
    }
}

// A write that fails part-way (a full disk) ends the export, reported with the reason.
TEST_F(ExportGolden, AWriteThatFailsPartWayIsReported) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    const int nBefore = s_prompts.m_nMessages;
    EXPECT_EQ(ExportDocument(*s_pDoc, "/dev/full", EXPORT_CSV), EXPORT_CANNOT_WRITE);
    EXPECT_EQ(s_prompts.m_nMessages, nBefore + 1);
    EXPECT_EQ(s_prompts.m_strLastMessage.rfind("Unable to write file ", 0), 0u)
        << s_prompts.m_strLastMessage;
}

} // namespace
