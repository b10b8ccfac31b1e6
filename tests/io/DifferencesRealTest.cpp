// A real tune against its stock image: the differing bytes that no item of the definition
// covers must come out as unowned ranges, every one of them and nothing else, whether the
// definition is a large imported XDF or a small hand-written one.
#include "XdfTestKit.h"
#include "document/Differences.h"

#include <gtest/gtest.h>

namespace {

int DifferingBytes(const COrvelDoc& doc) {
    int n = 0;
    for (int o = 0; o < doc.m_nSize; ++o)
        n += doc.ReadByte(o, 0) != doc.ReadByte(o, 1);
    return n;
}

// Every byte of an unowned range differs and lies outside every item's usage; every
// differing byte outside every item's usage lies in one of the ranges.
void ExpectRangesCoverTheUnusedDifferences(COrvelDoc& doc, CDifferences& diff) {
    doc.BuildUsageMap();
    std::vector<uint8_t> inRange(static_cast<size_t>(doc.m_nSize), 0);
    for (const UnownedRange& r : diff.Unowned())
        for (int o = r.nStart; o < r.nStart + r.nLength; ++o) {
            EXPECT_NE(doc.ReadByte(o, 0), doc.ReadByte(o, 1)) << o;
            inRange[static_cast<size_t>(o)] = 1;
        }
    for (int o = 0; o < doc.m_nSize; ++o)
        if (doc.ReadByte(o, 0) != doc.ReadByte(o, 1) && !doc.m_pUsage[static_cast<size_t>(o)])
            EXPECT_TRUE(inRange[static_cast<size_t>(o)]) << o;
}

int UnownedBytes(CDifferences& diff) {
    int n = 0;
    for (const UnownedRange& r : diff.Unowned())
        n += r.nLength;
    return n;
}

int ItemsDiffering(CDifferences& diff) {
    int n = 0;
    for (const ItemDifference& item : diff.Items())
        n += item.nDiffering > 0;
    return n;
}

struct Kid2Pair : ::testing::Test {
    Kid2Pair() {
        EXPECT_EQ(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
        EXPECT_EQ(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
    }
    COrvelDoc doc;
};

TEST_F(Kid2Pair, WithoutADefinitionEveryChangedByteIsUnowned) {
    CDifferences diff(doc, 1);
    ASSERT_EQ(DifferingBytes(doc), 933);
    EXPECT_EQ(UnownedBytes(diff), 933);
    ExpectRangesCoverTheUnusedDifferences(doc, diff);
}

TEST_F(Kid2Pair, TheImportedXdfOwnsSomeOfTheChangedBytes) {
    XdfImportReport report;
    ASSERT_EQ(ImportXdf(doc, TARVELO_FIXTURES "/xdf/KID1_Test_XDF.xdf", report), XDF_IMPORTED);
    CDifferences diff(doc, 1);
    // 56 constants of the file lie on 98 of the changed bytes; the other 835 are unowned.
    EXPECT_EQ(ItemsDiffering(diff), 56);
    EXPECT_EQ(UnownedBytes(diff), 835);
    ExpectRangesCoverTheUnusedDifferences(doc, diff);
}

TEST_F(Kid2Pair, ASmallDefinitionOfOtherTablesLeavesEveryChangeUnowned) {
    ASSERT_EQ(doc.LoadResDef(TARVELO_FIXTURES "/../io/data/kid2.rdt"), RESDEF_DONE);
    CDifferences diff(doc, 1);
    ExpectRangesCoverTheUnusedDifferences(doc, diff);
    EXPECT_EQ(UnownedBytes(diff), 933);
    EXPECT_EQ(ItemsDiffering(diff), 0);
    EXPECT_FALSE(diff.Unowned().front().pBefore == nullptr && diff.Items().size() > 0 &&
                 diff.Unowned().front().nStart > diff.Items().front().pItem->SortAddress());
}

} // namespace
