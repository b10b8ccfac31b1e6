// Checksum verdicts and "Correct Checksums": a verdict that ignores the complement, a
// correction that writes into its own range, into an item or another checksum's stored
// bytes, writes after a Cancel, leaves a chain of checksums wrong or keeps quiet about one
// that still does not hold would each fail here.
#include "../resources/ResourceTestSupport.h"
#include "resources/ChecksumRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <algorithm>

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
    // Every value to be written is listed before anything is, with the one left as it is.
    const std::string& q = prompts.m_strLastQuestion;
    EXPECT_NE(q.find("2 checksums will be written"), std::string::npos) << q;
    EXPECT_NE(q.find("0x0030 C1: 0x00 -> 0x78"), std::string::npos) << q;
    EXPECT_NE(q.find("0x0040 C2: 0x0000 -> 0x0078"), std::string::npos) << q;
    EXPECT_NE(q.find("C3: its stored value lies inside the range it sums"), std::string::npos) << q;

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

// Stored bytes that belong to an item or to another checksum are never written; the one
// refused is named with what it would overwrite. A parameter that is exactly the stored value
// only shows it.
TEST_F(CorrectionFixture, StoredBytesOfOtherItemsAreNotWritten) {
    Poke(0, 0x00, {5});
    CMapRes* m = doc.AddMap(); // 2 x 2 bytes
    m->m_strName = "Spark";
    m->m_nAddress = 0x80;
    CParamRes* p = doc.AddParam(); // one byte
    p->m_strName = "Idle";
    p->m_nAddress = 0x90;
    CParamRes* shown = doc.AddParam();
    shown->m_strName = "Sum shown";
    shown->m_nAddress = 0xB0;
    Add(0x82, 0, 0x00, 0x0F, 0, 0); // C1 inside the map
    Add(0x8F, 1, 0x00, 0x0F, 0, 0); // C2's second byte is the parameter
    Add(0xA0, 0, 0x00, 0x0F, 0, 0); // C3 and C4 store at the same byte
    Add(0xA0, 0, 0x00, 0x07, 0, 0); //
    CChecksumRes* ok = Add(0xB0, 0, 0x00, 0x0F, 0, 0);
    const COrvelDoc::ChecksumPlan plan = doc.PlanChecksumCorrection();
    ASSERT_EQ(plan.writes.size(), 1u);
    EXPECT_EQ(plan.writes[0].pChecksum, ok);
    EXPECT_EQ(plan.writes[0].nNew, 5);
    std::vector<std::string> reasons;
    for (const auto& problem : plan.notHolding)
        reasons.push_back(problem.pChecksum->m_strName + ": " + problem.strReason);
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "C1: its stored bytes lie inside map \"Spark\"",
                           "C2: its stored bytes lie inside parameter \"Idle\"",
                           "C3: its stored bytes lie inside the stored bytes of checksum \"C4\"",
                           "C4: its stored bytes lie inside the stored bytes of checksum \"C3\"",
                       }));
    const std::vector<uint8_t> before = doc.m_Image[0].m_pData;
    EXPECT_EQ(doc.CorrectChecksums(), COMMAND_DONE);
    for (int i = 0; i < 0x100; ++i)
        EXPECT_EQ(Peek(0, i), i == 0xB0 ? 5 : before[i]) << i;
    EXPECT_NE(prompts.m_strLastQuestion.find("These checksums will still not hold"),
              std::string::npos);
}

// Chains settle within the passes whatever their order; a cycle, or a chain longer than the
// passes listed against its order, does not, and is named.
TEST(ChecksumCorrection, ChainsAndCyclesAfterThePasses) {
    struct Case {
        int nLinks;
        bool bCycle;
        std::vector<std::string> notHolding;
    } cases[] = {
        {8, false, {}},
        {9, false, {"L8"}},
        {2, true, {"L1"}}, // the one computed first is stale again after the pass
    };
    for (const Case& k : cases) {
        CorrectionDoc f;
        f.Poke(0, 0x00, {1});
        // Link i sums [0x10 i, 0x10 i + 0xF] and stores at 0x10 (i + 1): the next link's range.
        // Listed last link first, each pass settles one more link.
        for (int i = k.nLinks - 1; i >= 0; --i) {
            CChecksumRes* c = f.Add(0x10 * (i + 1), 0, 0x10 * i, 0x10 * i + 0xF, 0, 0);
            c->m_strName = "L" + std::to_string(i);
        }
        if (k.bCycle) f.doc.m_Checksums.front()->m_nAddress = 0x05; // back into the first range
        const COrvelDoc::ChecksumPlan plan = f.doc.PlanChecksumCorrection();
        std::vector<std::string> names;
        for (const auto& problem : plan.notHolding)
            names.push_back(problem.pChecksum->m_strName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, k.notHolding) << k.nLinks;
        if (!k.notHolding.empty()) {
            EXPECT_NE(plan.notHolding[0].strReason.find("does not hold after 8 passes"),
                      std::string::npos);
        }
    }
}

TEST_F(CorrectionFixture, TheConfirmationListsTwentyWritesThenCounts) {
    for (int i = 0; i < 25; ++i) {
        Poke(0, i, {i + 1});
        Add(0x80 + i, 0, i, i, 0, 0);
    }
    prompts.m_bAnswer = false;
    EXPECT_EQ(doc.CorrectChecksums(), COMMAND_CANCELLED);
    const std::string& q = prompts.m_strLastQuestion;
    EXPECT_NE(q.find("25 checksums will be written"), std::string::npos);
    EXPECT_NE(q.find("0x0093 C20: 0x00 -> 0x14"), std::string::npos) << q;
    EXPECT_EQ(q.find("C21:"), std::string::npos) << q;
    EXPECT_NE(q.find("and 5 more"), std::string::npos) << q;
}

// A balancing word sum stored at its range's start is written; nothing else changes.
TEST_F(CorrectionFixture, BalancingSumChangesOnlyItsStoredWord) {
    for (int i = 0; i < 0x40; ++i)
        Poke(0, 0x40 + i, {i * 7 + 3});
    CChecksumRes* c = Add(0x40, 2, 0x40, 0x7F, 2, 0);
    c->m_bStepWords = true;
    c->m_bBalance = true;
    const std::vector<uint8_t> before = doc.m_Image[0].m_pData;
    EXPECT_EQ(doc.CorrectChecksums(), COMMAND_DONE);
    EXPECT_TRUE(c->Matches());
    EXPECT_NE(doc.m_Image[0].m_pData, before);
    for (int i = 0; i < 0x100; ++i)
        if (i != 0x40 && i != 0x41) {
            EXPECT_EQ(Peek(0, i), before[i]) << i;
        }
}

} // namespace
