// Checksum verdicts and "Correct Checksums": a verdict that ignores the complement, a
// correction that writes into its own range or outside the image, writes after a Cancel,
// or leaves a chain of checksums wrong would each fail here.
#include "../resources/ResourceTestSupport.h"
#include "resources/ChecksumRes.h"

#include <gtest/gtest.h>

namespace {

struct CorrectionDoc : DocFixture {
    CorrectionDoc() { AddImage(0x100); }
    CChecksumRes* Add(int nAddress, int nChkType, int nBegin, int nEnd, int nElem, int nCpl) {
        CChecksumRes* p = doc.AddChecksum();
        p->m_strName = "C" + std::to_string(doc.m_Checksums.size());
        p->m_nAddress = nAddress;
        p->m_nChkType = nChkType;
        p->m_nBegin = nBegin;
        p->m_nEnd = nEnd;
        p->m_nElemType = nElem;
        p->m_nComplement = nCpl;
        return p;
    }
};

struct CorrectionFixture : ::testing::Test, CorrectionDoc {};

TEST(ChecksumVerdict, ExpectedValueAfterTheComplement) {
    struct Case {
        int nChkType, nComplement, nCalc, nExpected;
    } cases[] = {
        {0, 0, 0x88, 0x88},     {0, 1, 0x88, 0x77},     {0, 2, 0x88, 0x78},
        {1, 0, 0x6653, 0x6653}, {1, 1, 0x6653, 0x99AC}, {2, 2, 0x6653, 0x99AD},
        {0, 2, 0x00, 0x00},     {1, 2, 0x0000, 0x0000}, {7, 0, 0x1234, 0x34}, // a byte is stored
    };
    CorrectionDoc f;
    CChecksumRes* p = f.Add(0x20, 0, 0, 0, 0, 0);
    for (const Case& c : cases) {
        p->m_nChkType = c.nChkType;
        p->m_nComplement = c.nComplement;
        p->m_nCalc = c.nCalc;
        EXPECT_EQ(p->ExpectedStored(), c.nExpected) << c.nChkType << " " << c.nComplement;
    }
}

TEST(ChecksumVerdict, StoredInsideTheRangeItSums) {
    struct Case {
        int nAddress, nChkType, nBegin, nEnd, nElem;
        bool bInside;
    } cases[] = {
        {0x20, 0, 0x10, 0x1F, 0, false}, {0x1F, 0, 0x10, 0x1F, 0, true},
        {0x20, 0, 0x10, 0x1F, 1, true}, // the last word reads End + 1
        {0x0F, 1, 0x10, 0x1F, 0, true}, // the stored word's second byte
        {0x0E, 1, 0x10, 0x1F, 0, false}, {0x20, 0, 0x1F, 0x10, 0, false}, // empty range
    };
    CorrectionDoc f;
    for (const Case& c : cases) {
        CChecksumRes* p = f.Add(c.nAddress, c.nChkType, c.nBegin, c.nEnd, c.nElem, 0);
        EXPECT_EQ(p->StoredInsideRange(), c.bInside) << std::hex << c.nAddress;
    }
}

TEST_F(CorrectionFixture, CancelWritesNothingAndOkCorrectsAChainInOneStep) {
    for (int i = 0; i < 16; ++i)
        Poke(0, 0x10 + i, {i + 1});
    // A's stored byte lies in B's range: B must be computed after A is written.
    CChecksumRes* a = Add(0x30, 0, 0x10, 0x1F, 0, 2);
    CChecksumRes* b = Add(0x40, 1, 0x30, 0x3F, 0, 0);
    CChecksumRes* inside = Add(0x18, 0, 0x10, 0x1F, 0, 0);
    const std::vector<uint8_t> before = doc.m_Image[0].m_pData;

    prompts.m_bAnswer = false;
    EXPECT_EQ(doc.CorrectChecksums(), COMMAND_CANCELLED);
    EXPECT_EQ(doc.m_Image[0].m_pData, before);
    EXPECT_NE(prompts.m_strLastQuestion.find("1 checksum does not match"), std::string::npos);
    EXPECT_NE(prompts.m_strLastMessage.find(inside->m_strName), std::string::npos);

    prompts.m_bAnswer = true;
    int nWritten = 0;
    doc.BeginStep("Correct Checksums");
    EXPECT_EQ(doc.CorrectChecksums(&nWritten), COMMAND_DONE);
    doc.EndStep();
    EXPECT_EQ(nWritten, 2);
    EXPECT_EQ(Peek(0, 0x30), 0x78); // two's complement of 0x88
    EXPECT_EQ(Peek(0, 0x40) * 256 + Peek(0, 0x41), 0x0078);
    EXPECT_TRUE(a->Matches());
    EXPECT_TRUE(b->Matches());
    EXPECT_FALSE(inside->Matches());
    EXPECT_EQ(Peek(0, 0x18), before[0x18]); // left alone
    EXPECT_EQ(view.Hints().back(), int(HINT_CHECKSUMS_COMPUTED));
    // The correction is one edit of memory 1, taken back like any other.
    EXPECT_EQ(doc.Journal().UndoName(), "Correct Checksums");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.m_Image[0].m_pData, before);
}

} // namespace
