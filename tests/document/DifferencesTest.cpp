// The comparison of memory 1 with a reference slot: a wrong count, a change measured the
// wrong way round, a differing byte of an item reported as unowned (or the reverse), a
// range that loses its last byte, or an update that recomputes more than the item a
// written byte belongs to would each fail here.
#include "document/Differences.h"
#include "../resources/ResourceTestSupport.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DifferencesFixture : ::testing::Test, DocFixture {
    DifferencesFixture() {
        AddImage(0x100);
        AddImage(0x100);
        param = doc.AddParam();
        param->m_strName = "Idle";
        param->m_nAddress = 0x10;
        param->m_dScale = 0.5;
        same = doc.AddParam();
        same->m_strName = "Same";
        same->m_nAddress = 0x11;
        map = doc.AddMap();
        map->m_strName = "Fuel";
        map->m_nAddress = 0x20;
        map->m_nCols = 4;
        map->m_nColStep = 1;
        map->m_nRows = 2;
        map->m_nRowStep = 8; // a gap of 4 bytes after each row belongs to no item
        func = doc.AddFunc();
        func->m_strName = "Load";
        func->m_nSize = 4;
        func->m_X.m_nAddress = 0x40;
        func->m_Y.m_nAddress = 0x48;
        func->m_Y.m_dScale = 2.0;

        Poke(0, 0x10, {10}); // parameter: 5.0 against 4.0
        Poke(1, 0x10, {8});
        Poke(0, 0x21, {30}); // map cells (1, 0) and (3, 1)
        Poke(1, 0x21, {20});
        Poke(0, 0x2B, {1});
        Poke(1, 0x2B, {0});
        Poke(0, 0x4A, {7}); // function point 2, Y: 14 against 10
        Poke(1, 0x4A, {5});
        Poke(0, 0x25, {9}); // inside the map's gap: unowned
        Poke(0, 0x80, {1, 2, 3});
        Poke(0, 0xFF, {0xEE}); // the last byte of the image
    }
    const ItemDifference& Of(CDifferences& d, const CResource* p) {
        for (const ItemDifference& item : d.Items())
            if (item.pItem == p) return item;
        static ItemDifference none;
        return none;
    }
    CParamRes* param;
    CParamRes* same;
    CMapRes* map;
    CFuncRes* func;
};

TEST_F(DifferencesFixture, ItemsAndUnownedRangesWithTheirFigures) {
    CDifferences diff(doc, 1);
    ASSERT_EQ(diff.Items().size(), 4u);

    const ItemDifference& p = Of(diff, param);
    EXPECT_EQ(p.nValues, 1);
    EXPECT_EQ(p.nDiffering, 1);
    EXPECT_DOUBLE_EQ(p.dMaxChange, 1.0);
    EXPECT_DOUBLE_EQ(p.dMaxPercent, 25.0);
    EXPECT_EQ(Of(diff, same).nDiffering, 0);

    const ItemDifference& m = Of(diff, map);
    EXPECT_EQ(m.nValues, 8);
    EXPECT_EQ(m.nDiffering, 2);
    EXPECT_EQ(m.cells, (std::vector<int>{1, 3 + 1 * 4}));
    EXPECT_DOUBLE_EQ(m.dMaxChange, 10.0);
    EXPECT_TRUE(std::isinf(m.dMaxPercent)); // cell (3, 1) changed from 0

    const ItemDifference& f = Of(diff, func);
    EXPECT_EQ(f.nValues, 8);
    EXPECT_EQ(f.nDiffering, 1);
    EXPECT_EQ(f.cells, std::vector<int>{2});
    EXPECT_DOUBLE_EQ(f.dMaxChange, 4.0);
    EXPECT_DOUBLE_EQ(f.dMaxPercent, 40.0);

    const std::vector<UnownedRange>& ranges = diff.Unowned();
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].nStart, 0x25);
    EXPECT_EQ(ranges[0].nLength, 1);
    EXPECT_EQ(ranges[0].pBefore, map);
    EXPECT_EQ(ranges[1].nStart, 0x80);
    EXPECT_EQ(ranges[1].nLength, 3);
    EXPECT_EQ(ranges[1].pBefore, func);
    EXPECT_EQ(ranges[2].nStart, 0xFF);
    EXPECT_EQ(ranges[2].nLength, 1);
}

TEST_F(DifferencesFixture, AByteWrittenRecomputesOnlyTheItemsItBelongsTo) {
    CDifferences diff(doc, 1);
    diff.Items();
    diff.ResetRecomputedItems();

    map->WriteRaw(0x21, 20); // the cell now equals the reference
    EXPECT_EQ(Of(diff, map).nDiffering, 1);
    EXPECT_EQ(diff.RecomputedItems(), 1);

    diff.ResetRecomputedItems();
    doc.WriteValue(0x81, 0x01, 0); // splits the unowned run in two
    EXPECT_EQ(diff.Items().size(), 4u);
    EXPECT_EQ(diff.RecomputedItems(), 0);
    ASSERT_EQ(diff.Unowned().size(), 4u);
    EXPECT_EQ(diff.Unowned()[1].nLength, 1);
    EXPECT_EQ(diff.Unowned()[2].nStart, 0x82);

    doc.WriteValue(0x81, 0x01, 2); // and joins it again
    ASSERT_EQ(diff.Unowned().size(), 3u);
    EXPECT_EQ(diff.Unowned()[1].nLength, 3);
    doc.WriteValue(0x24, 0x01, 5); // joins the run of the gap that follows it
    ASSERT_EQ(diff.Unowned().size(), 3u);
    EXPECT_EQ(diff.Unowned()[0].nStart, 0x24);
    EXPECT_EQ(diff.Unowned()[0].nLength, 2);
}

TEST_F(DifferencesFixture, DefinitionAndReferenceChangesCompareAnew) {
    CDifferences diff(doc, 1);
    EXPECT_EQ(Of(diff, param).nDiffering, 1);
    doc.DeleteParam(param);
    EXPECT_EQ(diff.Items().size(), 3u);
    // Without the parameter its byte is unowned.
    EXPECT_EQ(diff.Unowned().front().nStart, 0x10);

    AddImage(0x100); // slot 3 equals memory 1 nowhere but the zeros
    diff.SetReferenceSlot(2);
    EXPECT_EQ(Of(diff, map).nDiffering, 2);
    diff.SetReferenceSlot(5); // no image there: nothing compared
    for (const ItemDifference& item : diff.Items())
        EXPECT_EQ(item.nDiffering, 0);
    EXPECT_TRUE(diff.Unowned().empty());
}

TEST_F(DifferencesFixture, RowsInBothOrdersAndStepping) {
    CDifferences& diff = doc.Differences();
    // By change: the map (a change from 0), the function (40 %), the parameter (25 %),
    // then the ranges, longest first.
    std::vector<DifferenceRow> rows = diff.Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].pItem->pItem, map);
    EXPECT_EQ(rows[1].pItem->pItem, func);
    EXPECT_EQ(rows[2].pItem->pItem, param);
    EXPECT_EQ(rows[3].pRange->nStart, 0x80);
    diff.SetOrder(DifferenceOrder::ByAddress);
    rows = diff.Rows();
    std::vector<int> addresses;
    for (const DifferenceRow& r : rows)
        addresses.push_back(r.Address());
    EXPECT_EQ(addresses, (std::vector<int>{0x10, 0x20, 0x25, 0x40, 0x80, 0xFF}));

    EXPECT_EQ(diff.StepCurrent(1)->Address(), 0x10);
    EXPECT_EQ(diff.StepCurrent(1)->Address(), 0x20);
    EXPECT_EQ(diff.StepCurrent(-2)->Address(), 0xFF); // wraps
    doc.WriteValue(0xFF, 0x01, 0); // the current row goes: the next step starts afresh
    EXPECT_EQ(diff.StepCurrent(1)->Address(), 0x10);
    EXPECT_EQ(&doc.Differences(), &diff);
}

} // namespace
