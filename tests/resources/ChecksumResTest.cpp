// Checksums: the overlapping and the stepping sum, balancing sums, the masks, the stored
// value and the section.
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

// Words that step by their size, as the units sum their images.
TEST(ChecksumRes, SteppingWordSums) {
    struct Case {
        int begin, end, elem;
        int expected;
    };
    const Case cases[] = {
        {2, 5, 1, 0x0102 + 0x03AA},
        {2, 5, 2, 0x0201 + 0xAA03},
        {2, 6, 1, (0x0102 + 0x03AA + 0xFFFF) & 0xFFFF}, // an odd range: the last word reads End + 1
        {7, 7, 2, 0x00FF},                    // the last word's high byte lies past the image
        {-3, 3, 1, 0x0001 + 0x0203},          // -3, -1, 1, 3: -3 lies wholly before
        {2, 5, 0, 0x01 + 0x02 + 0x03 + 0xAA}, // bytes step by one either way
    };
    DocFixture f;
    f.AddImage(8);
    f.Poke(0, 2, {1, 2, 3, 0xAA, 0xFF, 0xFF});
    CChecksumRes& c = *f.doc.AddChecksum();
    c.m_bStepWords = true;
    c.m_nChkType = CChecksumRes::kChkMotorolaWord;
    for (const Case& k : cases) {
        c.m_nBegin = k.begin;
        c.m_nEnd = k.end;
        c.m_nElemType = k.elem;
        c.Compute();
        EXPECT_EQ(c.m_nCalc, k.expected) << k.begin << ".." << k.end << " elem " << k.elem;
    }
}

// A balancing word sum: the value written makes the words of the whole range sum to the
// target, whichever word of the range stores it, and nothing else changes.
TEST(ChecksumRes, BalancingWordSumsHoldAfterTheirValueIsStored) {
    struct Case {
        int nTarget, nElem, nAddress;
    } cases[] = {
        {0x0000, 1, 0x10}, {0x0000, 1, 0x18}, {0x0000, 1, 0x2E}, {0xFFFF, 1, 0x10},
        {0xFFFF, 1, 0x1A}, {0xFFFF, 1, 0x2E}, {0x0000, 2, 0x10}, {0x0000, 2, 0x22},
        {0x0000, 2, 0x2E}, {0xFFFF, 2, 0x10}, {0xFFFF, 2, 0x14}, {0xFFFF, 2, 0x2E},
    };
    for (const Case& k : cases) {
        DocFixture f;
        uint8_t* p = f.AddImage(0x40);
        for (int i = 0; i < 0x40; ++i)
            p[i] = static_cast<uint8_t>(i * 37 + 11);
        CChecksumRes& c = *f.doc.AddChecksum();
        c.m_nBegin = 0x10;
        c.m_nEnd = 0x2F;
        c.m_nElemType = k.nElem;
        c.m_nChkType = k.nElem; // the stored word has the elements' byte order
        c.m_bStepWords = true;
        c.m_bBalance = true;
        c.m_nTarget = k.nTarget;
        c.m_nAddress = k.nAddress;
        ASSERT_TRUE(c.StoredIsOneElement());
        c.Compute();
        ASSERT_FALSE(c.Matches()) << std::hex << k.nAddress;
        const std::vector<uint8_t> before = f.doc.m_Image[0].m_pData;
        c.WriteExpected();
        uint32_t sum = 0;
        for (int i = 0x10; i < 0x30; i += 2)
            sum += k.nElem == 1 ? p[i] * 256u + p[i + 1] : p[i + 1] * 256u + p[i];
        EXPECT_EQ(sum & 0xFFFF, static_cast<uint32_t>(k.nTarget)) << std::hex << k.nAddress;
        for (int i = 0; i < 0x40; ++i)
            if (i != k.nAddress && i != k.nAddress + 1) {
                EXPECT_EQ(p[i], before[i]) << i;
            }
        c.Compute(); // its own stored word is left out: the value comes out the same
        EXPECT_EQ(c.ReadStored(), c.m_nCalc);
        EXPECT_TRUE(c.Matches());
    }
}

TEST(ChecksumRes, BalancingNeedsTheStoredValueToBeOneElement) {
    struct Case {
        int nAddress, nChkType, nElem;
        bool bStep, bOne;
    } cases[] = {
        {0x10, 1, 1, true, true},   {0x11, 1, 1, true, false}, // off the words' grid
        {0x10, 2, 1, true, false},                             // other byte order
        {0x10, 1, 1, false, false},                            // overlapping words
        {0x0E, 1, 1, true, false},  {0x30, 1, 1, true, false}, // outside the range
        {0x15, 0, 0, false, true},  {0x14, 1, 0, false, false},
    };
    DocFixture f;
    f.AddImage(0x40);
    CChecksumRes& c = *f.doc.AddChecksum();
    c.m_nBegin = 0x10;
    c.m_nEnd = 0x2F;
    c.m_bBalance = true;
    for (const Case& k : cases) {
        c.m_nAddress = k.nAddress;
        c.m_nChkType = k.nChkType;
        c.m_nElemType = k.nElem;
        c.m_bStepWords = k.bStep;
        EXPECT_EQ(c.StoredIsOneElement(), k.bOne) << std::hex << k.nAddress;
    }
}

TEST(ChecksumRes, BalancingKeysAreWrittenOnlyWhenSet) {
    DocFixture f;
    CChecksumRes& c = ReadSectionText(*f.doc.AddChecksum(),
                                      " \"Sum\"\nADDRESS 0xA\nCHKTYPE 2\nBEGIN_ADR 0x0\nEND_ADR "
                                      "0x9FFF\nTYPE 2\nSTEP 1\nBALANCE 1\nTARGET 0xFFFF\nEND \n");
    EXPECT_TRUE(c.m_bStepWords);
    EXPECT_TRUE(c.m_bBalance);
    EXPECT_EQ(c.m_nTarget, 0xFFFF);
    EXPECT_EQ(WrittenSection(c),
              "BEGIN CHECKSUM \"Sum\"\r\nID \"CK_000A\"\r\nADDRESS 0xA\r\nCHKTYPE 0x2\r\n"
              "BEGIN_ADR 0x0\r\nEND_ADR 0x9FFF\r\nTYPE 0x2\r\nOPERATION 0\r\nCOMPLIMENT 0\r\n"
              "STEP 1\r\nBALANCE 1\r\nTARGET 0xFFFF\r\nEND \r\n\r\n");
    c.Reset();
    EXPECT_FALSE(c.m_bStepWords || c.m_bBalance || c.m_nTarget != 0);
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
    const int a[BlendRequest::kSlots] = {100, 50, 0, 0, 0, 0, 0, 50};
    EXPECT_EQ(BlendShareTexts(a), (std::vector<std::string>{"50 %", "25 %", "0 %", "0 %", "0 %",
                                                            "0 %", "0 %", "25 %"}));
    const int zero[BlendRequest::kSlots] = {};
    EXPECT_EQ(BlendShareTexts(zero),
              (std::vector<std::string>{"100 %", "0 %", "0 %", "0 %", "0 %", "0 %", "0 %", "0 %"}));
}

} // namespace
