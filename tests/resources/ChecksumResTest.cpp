// Checksums: the overlapping sum, the masks, the stored value and the section.
#include "resources/ChecksumRes.h"
#include "ResourceTestSupport.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(ChecksumRes, ComputeTable) {
    struct Case {
        int begin, end, elem, chk;
        int expected;
    };
    const Case cases[] = {
        {2, 4, 0, 0, 0x06},
        {2, 4, 1, 1, (0x0102 + 0x0203 + 0x03AA) & 0xFFFF}, // the last word reads byte 5
        {2, 4, 2, 2, (0x0201 + 0x0302 + 0xAA03) & 0xFFFF},
        {2, 4, 3, 0, 0},                                       // no such element: nothing added
        {4, 2, 0, 0, 0},                                       // end below begin
        {0, 7, 0, 3, 0x01 + 0x02 + 0x03 + 0xAA + 0xFF + 0xFF}, // other CHKTYPE: all 32 bits
        {6, 7, 0, 0, 0xFE},                                    // 0x1FE keeps the low byte
        {6, 7, 0, 1, 0x1FE},
        {7, 7, 1, 1, 0xFF00},   // the last word reads past the image as 0
        {-1, -1, 2, 2, 0x0000}, // a word at -1 reads byte 0 as its high byte
        {-5, 2147483647, 0, 3, 0x01 + 0x02 + 0x03 + 0xAA + 0xFF + 0xFF},
    };
    DocFixture f;
    f.AddImage(8);
    f.Poke(0, 2, {1, 2, 3, 0xAA, 0xFF, 0xFF});
    CChecksumRes& c = *f.doc.AddChecksum();
    for (const Case& k : cases) {
        c.m_nBegin = k.begin;
        c.m_nEnd = k.end;
        c.m_nElemType = k.elem;
        c.m_nChkType = k.chk;
        c.Compute();
        EXPECT_EQ(c.m_nCalc, k.expected) << k.begin << ".." << k.end << " elem " << k.elem;
    }
    EXPECT_TRUE(f.view.entries.empty()); // Compute sends no hint
}

TEST(ChecksumRes, ComplementDoesNotEnterTheSum) {
    DocFixture f;
    f.AddImage(8);
    f.Poke(0, 2, {1, 2, 3});
    CChecksumRes& c = *f.doc.AddChecksum();
    c.m_nEnd = 4;
    c.m_nComplement = 2;
    c.Compute();
    EXPECT_EQ(c.m_nCalc, 6);
    EXPECT_STREQ(CChecksumRes::ComplementText(c.m_nComplement), "Twos");
}

TEST(ChecksumRes, ReadStoredByType) {
    DocFixture f;
    f.AddImage(8);
    f.Poke(0, 6, {0x12, 0x34});
    CChecksumRes& c = *f.doc.AddChecksum();
    c.m_nAddress = 6;
    for (auto [type, value] :
         {std::pair{0, 0x12}, std::pair{1, 0x1234}, std::pair{2, 0x3412}, std::pair{9, 0x12}}) {
        c.m_nChkType = type;
        EXPECT_EQ(c.ReadStored(), value) << type;
    }
}

TEST(ChecksumRes, SectionDefaultsAndWrittenForm) {
    DocFixture f;
    CChecksumRes& c =
        ReadSectionText(*f.doc.AddChecksum(), " \"Sum\"\nADDRESS 0x7FFE\nKESTROM 1\nEND \n");
    EXPECT_EQ(c.m_nBegin, 2);
    EXPECT_EQ(c.m_nEnd, 3);
    EXPECT_EQ(c.m_strId, "CK_7FFE");
    EXPECT_FALSE(c.m_bKestrom); // checksums do not know the key
    c.m_nLevel = 1;
    EXPECT_EQ(
        WrittenSection(c),
        "BEGIN CHECKSUM \"Sum\"\r\nID \"CK_7FFE\"\r\nLEVEL 1\r\nADDRESS 0x7FFE\r\nCHKTYPE 0x0\r\n"
        "BEGIN_ADR 0x2\r\nEND_ADR 0x3\r\nTYPE 0x0\r\nOPERATION 0\r\nCOMPLIMENT 0\r\nEND \r\n\r\n");
}

TEST(ChecksumRes, DefinitionDialogAndLevelHints) {
    DocFixture f;
    CChecksumRes& c = *f.doc.AddChecksum();
    CScriptedDefinitionDialogs dialogs;
    dialogs.m_EditChecksum = [](CChecksumRes& copy) {
        copy.m_nEnd = 0x100;
        return true;
    };
    EXPECT_EQ(c.EditDefinition(dialogs), kDialogOk);
    EXPECT_EQ(c.m_nEnd, 0x100);
    c.SetLevel(2);
    EXPECT_EQ(f.view.Hints(), (std::vector<int>{131, 131}));
}

TEST(ResourceDialogs, BlendShareTexts) {
    const int a[4] = {100, 50, 0, 0};
    EXPECT_EQ(BlendShareTexts(a), (std::vector<std::string>{"66 %", "33 %", "0 %", "0 %"}));
    const int zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(BlendShareTexts(zero), (std::vector<std::string>{"100 %", "0 %", "0 %", "0 %"}));
}

} // namespace
