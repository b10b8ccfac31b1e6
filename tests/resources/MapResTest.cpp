// Maps: definition section with its read-time rules, cell arithmetic, block operations.
#include "resources/MapRes.h"
#include "ResourceTestSupport.h"
#include "resources/FuncRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueClipboard.h"

#include <gtest/gtest.h>

namespace {

// Like the function text, this lacks END and gives no steps. Eight columns by four rows of words
// take 64 bytes, from 0x1000 to 0x103F.
const char* kWordMap = " \"Spark\"\nADDRESS 0x1000\nTYPE 0x22\nCOLS 8\nROWS 4\n";

// The column step defaults to the element size and the row step to a full row, 8 * 2 = 16. The
// last cell is then at 0x1000 + 7 * 2 + 3 * 16 = 0x103E. The id is built from the address in
// hexadecimal.
TEST(MapRes, ReaderFillsDefaultStridesAndId) {
    DocFixture f;
    CMapRes& m = ReadSectionText(*f.doc.AddMap(), std::string(kWordMap) + "END \n");
    EXPECT_EQ(m.m_nColStep, 2);
    EXPECT_EQ(m.m_nRowStep, 16);
    EXPECT_EQ(m.m_strId, "M_1000");
    EXPECT_EQ(m.CellAddress(7, 3), 0x103E);
}

// The address stays the lowest of the block, so with step -2 column 0 moves to 0x1000 + 7 * 2 =
// 0x100E. Five labels for eight columns are filled up to eight with empty ones before the order is
// reversed; otherwise the labels would end up at the wrong columns.
TEST(MapRes, ColumnFlipReversesNumberingAndLabels) {
    DocFixture f;
    CMapRes& m = ReadSectionText(*f.doc.AddMap(), std::string(kWordMap) +
                                                      "COLFLIP 1\nCOLLABELS \"a|b|c|d|e\"\nEND \n");
    EXPECT_EQ(m.m_nColStep, -2);
    EXPECT_EQ(m.CellAddress(0, 0), 0x100E);
    EXPECT_EQ(m.CellAddress(7, 0), 0x1000);
    EXPECT_EQ(m.m_strColLabels, "|||e|d|c|b|a");
    EXPECT_FALSE(m.m_bColFlip); // the instruction is not kept
    EXPECT_EQ(WrittenSection(m).find("COLFLIP"), std::string::npos);
}

// The default steps of a byte map with 8 columns are 1 and 8, and the exchange swaps them together
// with the counts. Done in the other order, the steps would come from the swapped counts and no
// longer match the stored data.
TEST(MapRes, ExchangeAppliesAfterTheDefaultStrides) {
    DocFixture f;
    CMapRes& m = ReadSectionText(*f.doc.AddMap(),
                                 " \"X\"\nCOLS 8\nROWS 4\nEXCHROWCOL 1\nROWNAME \"r\"\nEND \n");
    EXPECT_EQ(m.m_nCols, 4);
    EXPECT_EQ(m.m_nRows, 8);
    EXPECT_EQ(m.m_nColStep, 8);
    EXPECT_EQ(m.m_nRowStep, 1);
    // ROWNAME stands after EXCHROWCOL in the text and is still exchanged, so the instruction takes
    // effect at the end of the section and not where it is read.
    EXPECT_EQ(m.m_strColName, "r");
}

// Three rows of two bytes give a row step of 2, which the flip negates, and row 0 starts at 2 * 2
// = 4. The fourth label has no row and is dropped before reversing; keeping it would shift the
// others by one.
TEST(MapRes, RowFlipUsesTheRowCount) {
    DocFixture f;
    CMapRes& m = ReadSectionText(
        *f.doc.AddMap(), " \"X\"\nCOLS 2\nROWS 3\nROWFLIP 1\nROWLABELS \"1|2|3|4\"\nEND \n");
    EXPECT_EQ(m.m_nRowStep, -2);
    EXPECT_EQ(m.m_strRowLabels, "3|2|1");
    EXPECT_EQ(m.CellAddress(0, 0), 4);
    EXPECT_EQ(m.CellAddress(1, 2), 1);
}

// Result 0 means found, 1 below the map, and 2 or 3 beyond its rows or columns, depending on which
// has the larger step.
TEST(MapRes, CellFromAddress) {
    DocFixture f;
    CMapRes& m = ReadSectionText(*f.doc.AddMap(), std::string(kWordMap) + "END \n");
    struct Case {
        int addr, rc, col, row;
    };
    // 0x103F is the second byte of the last cell and still belongs to it. 0x1012 is 18 bytes in:
    // one row of 16 and one column of 2. 0x1040 is the first byte after the map.
    const Case cases[] = {
        {0x0FFF, 1, -1, -1}, {0x1000, 0, 0, 0}, {0x103F, 0, 7, 3},
        {0x103E, 0, 7, 3},   {0x1012, 0, 1, 1}, {0x1040, 2, -1, -1},
    };
    for (const Case& c : cases) {
        int col = -1, row = -1;
        EXPECT_EQ(m.CellFromAddress(c.addr, col, row), c.rc) << std::hex << c.addr;
        if (c.rc == 0) {
            EXPECT_EQ(col, c.col) << std::hex << c.addr;
            EXPECT_EQ(row, c.row) << std::hex << c.addr;
        }
    }
    // Columns as the outer stride (after an exchange) give 3 beyond the columns.
    m.ExchangeRowsCols();
    int col = 0, row = 0;
    // The steps are now 16 for columns and 2 for rows. Offset 63 is column 3 with 15 bytes left,
    // which is row 7.
    EXPECT_EQ(m.CellFromAddress(0x103F, col, row), 0);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(m.CellFromAddress(0x1040, col, row), 3);
}

// Checks the lookup as the exact inverse of the address arithmetic for words stored by rows and by
// columns, with the numbering running up or down on either axis.
TEST(MapRes, CellFromAddressInvertsCellAddressForEveryLayout) {
    DocFixture f;
    CMapRes& m = *f.doc.AddMap();
    m.m_nAddress = 0x200;
    m.m_nType = 0x02;
    m.m_nCols = 5;
    m.m_nRows = 3;
    // In the first four pairs a row of five words takes 10 bytes. In the last two a column of
    // three words takes 6 bytes, so the columns have the larger step.
    for (auto [cs, rs] : {std::pair{2, 10}, std::pair{-2, 10}, std::pair{2, -10},
                          std::pair{-2, -10}, std::pair{6, 2}, std::pair{-6, -2}}) {
        m.m_nColStep = cs;
        m.m_nRowStep = rs;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                int col = -1, row = -1;
                // An assertion, because col and row mean nothing if the address was not found.
                ASSERT_EQ(m.CellFromAddress(m.CellAddress(c, r), col, row), 0) << cs << "," << rs;
                EXPECT_EQ(col, c) << cs << "," << rs;
                EXPECT_EQ(row, r) << cs << "," << rs;
            }
    }
}

// A capped axis (far more cells than any image holds) shows only its first cells: an address
// in a cell past them is not found, so a caller's cache of the shown cells is never overrun.
TEST(MapRes, CellFromAddressStaysWithinTheShownCells) {
    DocFixture f;
    struct Case {
        int cols, rows, cs, rs, offset;
        int rc, col, row;
    };
    // The address of each map stays at its default, so an offset serves directly as the address.
    // With row step -1, row 0 lies at 4999 and the hidden rows are at the low addresses. In the
    // wide map 2048 columns leave room for 1048576 / 2048 = 512 rows, so row 600 is hidden and row
    // 511 is the last one shown.
    const Case cases[] = {
        {1, 5000, 1, 1, 4095, 0, 0, 4095}, // the last shown row
        {1, 5000, 1, 1, 4500, 2, -1, -1},  // rows capped at 4096
        {1, 5000, 1, -1, 0, 2, -1, -1},    // row 4999 lies at the lowest address
        {1, 5000, 1, -1, 4999, 0, 0, 0},
        {5000, 1, 2, 1, 9000, 3, -1, -1},             // columns as the outer stride
        {2048, 1024, 1, 2048, 600 * 2048, 2, -1, -1}, // 1 Mi cells: 512 rows shown
        {2048, 1024, 1, 2048, 511 * 2048 + 7, 0, 7, 511},
    };
    for (const Case& c : cases) {
        // A new map for each case keeps the other fields at their defaults.
        CMapRes& m = *f.doc.AddMap();
        m.m_nCols = c.cols;
        m.m_nRows = c.rows;
        m.m_nColStep = c.cs;
        m.m_nRowStep = c.rs;
        int col = -1, row = -1;
        EXPECT_EQ(m.CellFromAddress(c.offset, col, row), c.rc)
            << c.cols << "x" << c.rows << " @" << c.offset;
        if (c.rc != 0) continue;
        EXPECT_EQ(col, c.col) << c.offset;
        EXPECT_EQ(row, c.row) << c.offset;
    }
}

// A shown value may pass the display range by half its width and is cut off there.
TEST(MapRes, DisplayClampAndAutoScale) {
    DocFixture f;
    f.AddImage(8);
    CMapRes& m = *f.doc.AddMap();
    m.m_nCols = 2;
    m.m_nRows = 1;
    m.m_dScale = 2.0; // raw 200 converts to 400
    f.Poke(0, 0, {200, 10});
    // The raw value converts to 400, but the range of 0 to 255 lets a value go no further than 255
    // + 127.5 = 382.5.
    EXPECT_EQ(m.GetEng(0, 0), 382.5);
    m.AutoScale();
    EXPECT_EQ(m.m_dMin, 0.0);
    // AutoScale works from the shown value, which is already cut off: 382.5 * 1.5 = 573.75, not
    // 400 * 1.5 = 600. The minimum becomes 0.
    EXPECT_EQ(m.m_dMax, 573.75);
    EXPECT_EQ(f.view.Hints(), std::vector<int>{111});
    m.m_dMin = 10;
    m.m_dMax = 20;
    m.m_dScale = 0.5;
    // Raw 200 now converts to 100 and is cut off at 20 + 5 = 25. Raw 10 converts to 5, which is
    // just the lower end at 10 - 5.
    EXPECT_EQ(m.GetEng(0, 0), 25.0);
    EXPECT_EQ(m.GetEng(1, 0), 5.0);
}

// The image holds no positive value to derive a maximum from. Setting it anyway would leave an
// empty range, so the old limits stay.
TEST(MapRes, AutoScaleKeepsRangeWhenNothingIsPositive) {
    DocFixture f;
    f.AddImage(8);
    CMapRes& m = *f.doc.AddMap();
    m.m_dMin = -3;
    m.m_dMax = 7;
    m.AutoScale();
    EXPECT_EQ(m.m_dMin, -3);
    EXPECT_EQ(m.m_dMax, 7);
}

// These keys appear only when their field is set, so a plain map keeps a short definition. The
// second half also fixes their places: BROWSE right after FORMAT, and ROTATE.Y as the last key
// before END.
TEST(MapRes, WriteDefOptionalKeys) {
    DocFixture f;
    CMapRes& m = *f.doc.AddMap();
    std::string text = WrittenSection(m);
    EXPECT_EQ(text.find("ROTATE.Y"), std::string::npos);
    EXPECT_EQ(text.find("KESTROM"), std::string::npos);
    EXPECT_EQ(text.find("BROWSE"), std::string::npos);
    EXPECT_EQ(text.find("MATH"), std::string::npos);
    m.m_bBrowse = true;
    m.m_nRotateY = 30;
    text = WrittenSection(m);
    EXPECT_NE(text.find("FORMAT \"%3.2f\"\r\nBROWSE 1\r\nCOLNAME"), std::string::npos);
    EXPECT_NE(text.find("ALTADJUST 1\r\nROTATE.Y 30\r\nEND \r\n"), std::string::npos);
}

// Two loaded images and a 2 x 2 byte map at offset 0 with steps 1 and 2, so cell (c, r) is simply
// byte c + 2 * r. The tests use slot 0 as the image that is edited and slot 1 as a reference.
struct BlockFixture : DocFixture {
    BlockFixture() {
        AddImage(16);
        AddImage(16);
        map = f().AddMap();
        map->m_nCols = 2;
        map->m_nRows = 2;
        map->m_nColStep = 1;
        map->m_nRowStep = 2;
    }
    COrvelDoc& f() { return doc; }
    CMapRes* map;
    // Answers are taken from its lists one at a time. An empty list means that the dialog was
    // cancelled.
    CScriptedValueDialogs dialogs;
};

// The pivot is the value that scaling leaves in place: (110 - 100) * 2 + 100 = 120, while a pivot
// of 0 doubles the whole value to 220.
TEST(MapRes, ScaleBlockAroundPivot) {
    for (auto [pivot, expected] : {std::pair{100.0, 120}, std::pair{0.0, 220}}) {
        BlockFixture b;
        b.Poke(0, 0, {110});
        b.dialogs.m_Scales = {ScaleRequest{2.0, 0.0, pivot, false}};
        EXPECT_EQ(b.map->ScaleBlock(0, 0, 0, 0, b.dialogs).nResult, 0);
        EXPECT_EQ(b.Peek(0, 0), expected) << pivot;
        // The last request is what the dialog was offered: factor 1, and the copy switched on
        // although the answer switches it off.
        EXPECT_EQ(b.dialogs.m_LastScale.dMultiply, 1.0);
        EXPECT_TRUE(b.dialogs.m_LastScale.bCopyBefore);
    }
}

TEST(MapRes, ScaleScalesTheValuesNotTheDisplayLimits) {
    BlockFixture b;
    b.map->m_dMax = 100; // shown values end at 150
    b.Poke(0, 0, {200, 50});
    // The default answer changes nothing. If scaling started from the shown value, raw 200 would
    // come back as 150 and data would be lost without a sign.
    b.dialogs.m_Scales = {ScaleRequest{}};
    b.map->ScaleBlock(0, 1, 0, 0, b.dialogs);
    EXPECT_EQ(b.Peek(0, 0), 200);
    EXPECT_EQ(b.Peek(0, 1), 50);
}

TEST(MapRes, BlockWithOneValueTheTypeCannotHoldWritesNothing) {
    BlockFixture b;
    b.map->m_strName = "Base fuel";
    b.map->m_dScale = 1.0 / 128;
    b.map->m_strFormat = "%5.3f";
    // The factor is 1/128, so raw 128 is 1.0. Doubling needs raw 200, 240, 254 and 256, and only
    // the last is more than a byte holds.
    b.Poke(0, 0, {100, 120, 127, 128});
    // Scaling by 2 takes the last cell past 1.992 (raw 255): the whole block stays.
    b.dialogs.m_Scales = {ScaleRequest{2.0, 0.0, 0.0, true}};
    // The clipboard is one instance shared by the tests and keeps what an earlier one left. It is
    // emptied here so that a copy made by ScaleBlock would show.
    ValueClipboard::Instance().Reset(0, 0);
    const ValueWrite scaled = b.map->ScaleBlock(0, 1, 0, 1, b.dialogs);
    EXPECT_TRUE(scaled.Refused());
    EXPECT_TRUE(b.view.entries.empty());
    EXPECT_TRUE(ValueClipboard::Instance().IsEmpty()); // no "copy before" either
    EXPECT_EQ(scaled.refusal.Text(), "Cannot store 2 in \"Base fuel\" at column 2, row 2: it "
                                     "holds 0.000 to 1.992. Nothing was written.");
    // Pasted text: every bad cell counts, the first three are named.
    const ValueWrite pasted = b.map->WriteValues(0, 0, {5.0, -1.0, 2.5, 3.0}, 2);
    EXPECT_TRUE(pasted.Refused());
    // The argument of Text is the number given to the first column and row: 0 here, while the
    // default counts from 1.
    EXPECT_EQ(pasted.refusal.Text(0),
              "Cannot store 4 values in \"Base fuel\": 5 at column 0, row 0; -1 at column 1, "
              "row 0; 2.5 at column 0, row 1 and 1 more. It holds 0.000 to 1.992. Nothing was "
              "written.");
    EXPECT_TRUE(b.view.entries.empty());
    // Near values are stored as the nearest raw value: 0.999 is 1.000 (raw 128), not 0.992.
    EXPECT_FALSE(b.map->WriteValues(0, 0, {0.999, 0.9, 0.85, 1.992}, 2).Refused());
    EXPECT_EQ(b.Peek(0, 0), 128);
    EXPECT_EQ(b.Peek(0, 1), 115);
    EXPECT_EQ(b.Peek(0, 2), 109);
    EXPECT_EQ(b.Peek(0, 3), 255);
}

// Steps are limited cell by cell and never refused, unlike scaling and pasting. As signed bytes
// the cells start at 126, -128, 0 and -1.
TEST(MapRes, IncAndDecStopAtTheTypesLimits) {
    BlockFixture b;
    b.map->m_nType = 0x11;
    b.Poke(0, 0, {0x7E, 0x80, 0x00, 0xFF});
    b.map->StepBlock(0, 1, 0, 1, 5);
    EXPECT_EQ(b.Peek(0, 0), 0x7F); // 126 + 5 stops at 127
    EXPECT_EQ(b.Peek(0, 1), 0x85); // -128 + 5
    // Larger than the whole range of the type, so the sum must be limited before it is stored as a
    // byte; otherwise it would wrap round.
    b.map->StepBlock(0, 1, 0, 1, -300);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.Peek(0, i), 0x80) << i; // all at -128
}

// The copy is taken before scaling, so the clipboard holds 1 to 4 while the last cell becomes 4 *
// 3 + 1 = 13. Pasting over the same block works as an undo.
TEST(MapRes, CopyBeforeScaleThenPasteRestores) {
    BlockFixture b;
    b.Poke(0, 0, {1, 2, 3, 4});
    b.dialogs.m_Scales = {ScaleRequest{3.0, 1.0, 0.0, true}};
    b.map->ScaleBlock(0, 1, 0, 1, b.dialogs);
    EXPECT_EQ(b.Peek(0, 3), 13);
    b.map->PasteBlock(0, 1, 0, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.Peek(0, i), i + 1);
}

TEST(MapRes, BlendWeights) {
    struct Case {
        int w1, w2;
        int expected;
    };
    // The weighted mean, stored as the nearest raw value (15.5 is a tie: away from zero).
    for (const Case& c : {Case{50, 50, 16}, Case{100, 0, 10}, Case{0, 100, 21}, Case{1, 3, 18}}) {
        BlockFixture b;
        b.Poke(0, 0, {10});
        b.Poke(1, 0, {21});
        BlendRequest answer;
        answer.nWeight[0] = c.w1;
        answer.nWeight[1] = c.w2;
        answer.bCopyBefore = false;
        b.dialogs.m_Blends = {answer};
        EXPECT_EQ(b.map->BlendBlock(0, 0, 0, 0, b.dialogs).nResult, 0);
        EXPECT_EQ(b.dialogs.m_LastBlend.nImages, 2);
        // The result goes to slot 0; the other memory is only read.
        EXPECT_EQ(b.Peek(0, 0), c.expected) << c.w1 << "/" << c.w2;
    }
}

// A sum of weights of 0 leaves nothing to divide by, so the command ends with the same result as a
// cancelled dialog.
TEST(MapRes, BlendWithAllWeightsZeroWritesNothing) {
    BlockFixture b;
    b.Poke(0, 0, {10, 11, 12, 13});
    // One column, while the map block has two. A copy would change the number of columns, which
    // the last check would notice.
    ValueClipboard::Instance().Reset(1, 1);
    BlendRequest answer;
    answer.nWeight[0] = 0;
    b.dialogs.m_Blends = {answer};
    EXPECT_EQ(b.map->BlendBlock(0, 1, 0, 1, b.dialogs).nResult, 1);
    EXPECT_TRUE(b.view.entries.empty());
    EXPECT_EQ(ValueClipboard::Instance().Columns(), 1); // no copy either
}

TEST(MapRes, BlendTakesEveryLoadedSlot) {
    BlockFixture b;
    // The fixture has already loaded slots 0 and 1.
    for (int k = 2; k < CMemorySet::kMaxImages; ++k)
        b.AddImage(16);
    b.Poke(0, 0, {10});
    b.Poke(7, 0, {30}); // memory 8, the last slot
    BlendRequest answer;
    answer.nWeight[0] = 50;
    answer.nWeight[7] = 50;
    answer.bCopyBefore = false;
    b.dialogs.m_Blends = {answer};
    EXPECT_EQ(b.map->BlendBlock(0, 0, 0, 0, b.dialogs).nResult, 0);
    EXPECT_EQ(b.dialogs.m_LastBlend.nImages, 8);
    // Equal weights on the first and last slots give (10 + 30) / 2 = 20, so the last memory is
    // really read.
    EXPECT_EQ(b.Peek(0, 0), 20);
}

TEST(MapRes, BlendIgnoresWeightsOfMemoriesNotLoaded) {
    BlockFixture b;
    b.Poke(0, 0, {10});
    BlendRequest answer;
    answer.nWeight[0] = 50;
    answer.nWeight[3] = 50; // memory 4 is not loaded
    b.dialogs.m_Blends = {answer};
    b.map->BlendBlock(0, 0, 0, 0, b.dialogs);
    // The weight of the missing memory must also stay out of the sum. If it counted, 50 * 10 / 100
    // would store 5.
    EXPECT_EQ(b.Peek(0, 0), 10);
}

// The clipboard carries raw values, so one copied from a map of another type may not fit here.
TEST(MapRes, PasteRefusesRawValuesTheTypeCannotHoldAndNeverWritesMissingValues) {
    BlockFixture b;
    ValueClipboard& clip = ValueClipboard::Instance();
    clip.Reset(1, 1);
    clip.Set(0, 0, -2); // from a signed word map
    // A value other than 0 shows whether a cell without a counterpart in the clipboard was
    // overwritten.
    b.Poke(0, 0, {9, 9, 9, 9});
    EXPECT_TRUE(b.map->PasteBlock(0, 1, 0, 1).Refused());
    EXPECT_TRUE(b.view.entries.empty());
    clip.Set(0, 0, 0xFE);
    EXPECT_FALSE(b.map->PasteBlock(0, 1, 0, 1).Refused()); // a larger block than the clipboard
    EXPECT_EQ(b.Peek(0, 0), 0xFE);
    EXPECT_EQ(b.Peek(0, 1), 9);
    EXPECT_EQ(b.Peek(0, 2), 9);
}

// The arguments are first and last column, first and last row, then the slot. Column 1 alone holds
// bytes 1 and 3 of slot 1, and the clipboard keeps them as one column with two rows.
TEST(MapRes, CopyBlockFromAReferenceSlot) {
    BlockFixture b;
    b.Poke(1, 0, {5, 6, 7, 8});
    ASSERT_EQ(b.map->CopyBlock(1, 1, 0, 1, 1), 0);
    const ValueClipboard& clip = ValueClipboard::Instance();
    EXPECT_EQ(clip.Columns(), 1);
    EXPECT_EQ(clip.Rows(), 2);
    EXPECT_EQ(clip.Get(0, 0), 6);
    EXPECT_EQ(clip.Get(0, 1), 8);
}

// Cell (1, 1) is byte 1 + 2 = 3. The dialog is preset with its value, and the answer 99.7 is
// stored as 100.
TEST(MapRes, EnterValueUsesDialog169) {
    BlockFixture b;
    b.Poke(0, 3, {4});
    b.dialogs.m_Values = {99.7};
    EXPECT_EQ(b.map->EnterValue(1, 1, b.dialogs).nResult, 0);
    EXPECT_EQ(b.dialogs.m_nLastDialogId, 169);
    EXPECT_EQ(b.dialogs.m_dLastPreset, 4.0);
    EXPECT_EQ(b.Peek(0, 3), 100);
    EXPECT_EQ(b.map->EnterValue(1, 1, b.dialogs).nResult, 1);
    // A cell outside the map gives the same result as Cancel, whereas a function reports a bad
    // index with a negative number.
    EXPECT_EQ(b.map->EnterValue(2, 0, b.dialogs).nResult, 1); // outside the map
}

// The text is first brought to exactly the given number of labels, by adding empty ones or
// dropping those at the end, and then reversed. A count of 0 or less gives an empty text, and so
// does an empty input.
TEST(MapRes, ReverseLabels) {
    struct Case {
        const char* in;
        int count;
        const char* out;
    };
    for (const Case& c :
         {Case{"1|2|3", 3, "3|2|1"}, Case{"a|b", 3, "|b|a"}, Case{"a|b|c|d", 2, "b|a"},
          Case{"", 4, ""}, Case{"a", 1, "a"}, Case{"a|b", 0, ""}, Case{"a|b", -5, ""}})
        EXPECT_EQ(CMapRes::ReverseLabels(c.in, c.count), c.out) << c.in << " " << c.count;
    // A huge count cannot build a huge text.
    EXPECT_LE(CMapRes::ReverseLabels("x", 2147483647).size(), 2u * CMapRes::kMaxAxisCells);
}

// Without the option the columns stand at even distances, whatever their labels say.
TEST(MapRes, LabelPositions) {
    DocFixture f;
    CMapRes& m = *f.doc.AddMap();
    m.m_nCols = 3;
    m.m_strColLabels = "500|1000.5|x";
    EXPECT_EQ(m.LabelPositions(true), (std::vector<double>{0, 1, 2}));
    m.m_nColOptions = 0x8001; // other bits are kept and ignored
    // The lowest bit places the columns by the numbers in their labels. Text that is not a number,
    // such as "x", counts as 0.
    EXPECT_EQ(m.LabelPositions(true), (std::vector<double>{500, 1000.5, 0}));
}

// The linked function is read backwards: the label of column n is the x at which y reaches n.
// Column 1 lies halfway between y 0 and y 2, so its label is halfway between 0 and 100.
TEST(MapRes, LabelLinksInterpolateTheLinkedFunction) {
    DocFixture f;
    f.AddImage(64);
    CFuncRes& fn = *f.doc.AddFunc();
    fn.m_strId = "F_RPM";
    fn.m_nSize = 3;
    // Resets the whole axis, so the address, step and format have to be set after it.
    fn.m_X = {};
    fn.m_X.m_nAddress = 0x10;
    fn.m_X.m_nStep = 2;
    fn.m_X.m_strFormat = "%5.0f";
    fn.m_Y.m_nAddress = 0x11;
    fn.m_Y.m_nStep = 2;
    f.Poke(0, 0x10, {0, 0, 100, 2, 200, 4}); // x 0, 100, 200 -> y 0, 2, 4
    CMapRes& m = *f.doc.AddMap();
    m.m_nCols = 5;
    m.m_nRows = 2;
    m.m_strColLink = "F_RPM";
    // No function has this id, so the lookup gives null and the row labels must stay as they are.
    m.m_strRowLink = "missing";
    m.m_strRowLabels = "keep";
    auto lookup = [&](const std::string& id) -> const CFuncRes* { return f.doc.FindFuncById(id); };
    m.ResolveLabelLinks(lookup);
    // The format of x pads to five characters, but the labels come without the spaces.
    EXPECT_EQ(m.m_strColLabels, "0|50|100|150|200");
    EXPECT_EQ(m.m_strRowLabels, "keep");
    // With a negative step, column 0 lies at the highest address, so the labels have to run the
    // other way to stay with their data.
    m.m_nColStep = -1;
    m.ResolveLabelLinks(lookup);
    EXPECT_EQ(m.m_strColLabels, "200|150|100|50|0");
}

// Maps mark their bytes with 2, functions with 4. The block would reach byte 7, but the usage
// table has one entry per image byte and ends at 5.
TEST(MapRes, MarkUsageCoversTheBlockWithinTheImage) {
    DocFixture f;
    f.AddImage(6);
    CMapRes& m = *f.doc.AddMap();
    m.m_nAddress = 2;
    m.m_nCols = 3;
    m.m_nRows = 2;
    m.m_nColStep = 1;
    m.m_nRowStep = 3; // 6 bytes from offset 2, cut at the end of the image
    m.MarkUsage();
    EXPECT_EQ(f.doc.m_pUsage, (std::vector<uint8_t>{0, 0, 2, 2, 2, 2}));
}

// Geometry that no real map has must never divide by zero, overflow, loop without bound or
// reach outside the image. What such a map shows is fixed here.
TEST(MapRes, AbsurdGeometryShowsABoundedOrEmptyMap) {
    DocFixture f;
    f.AddImage(64);
    struct Case {
        int cols, rows, cs, rs;
        int shownCols, shownRows;
    };
    // An axis with several cells and a step of 0 shows nothing, since its cells would share one
    // address. A single cell needs no step and is shown. An extreme step still shows its cells,
    // although most of their addresses lie outside the image.
    const Case cases[] = {
        {2147483647, 2, 1, 2147483647, CMapRes::kMaxAxisCells, 2},
        {4096, 4096, 1, 4096, 4096, CMapRes::kMaxCells / 4096},
        {0, 4, 1, 1, 0, 0},
        {-5, 4, 1, 1, 0, 0},
        {4, 4, 0, 4, 0, 0},
        {4, 4, 1, 0, 0, 0},
        {1, 1, 0, 0, 1, 1},
        {3, 3, INT32_MIN, INT32_MIN, 3, 3},
        {3, 3, 2147483647, -2147483647, 3, 3},
    };
    CScriptedValueDialogs dialogs;
    for (const Case& c : cases) {
        // Flipping and exchanging below change the map, so each case needs a new one.
        CMapRes& m = *f.doc.AddMap();
        // Four bytes before the end of the image, so that nearly any step leads out of it.
        m.m_nAddress = 60;
        m.m_nCols = c.cols;
        m.m_nRows = c.rows;
        m.m_nColStep = c.cs;
        m.m_nRowStep = c.rs;
        EXPECT_EQ(m.ShownCols(), c.shownCols) << c.cols << " " << c.cs;
        EXPECT_EQ(m.ShownRows(), c.shownRows) << c.rows << " " << c.rs;
        // Widened before multiplying, so that the product is formed as size_t. The buffer has
        // exactly the shown cells, and FillValues gets the shown columns as its row length.
        std::vector<double> values(static_cast<size_t>(m.ShownCols()) * m.ShownRows());
        m.FillValues(0, values.data(), m.ShownCols());
        for (int a = -2; a < 70; ++a) {
            int col = 0, row = 0;
            // The result does not matter here. The call must return without dividing by a step of
            // 0 and without overflowing.
            m.CellFromAddress(a, col, row);
        }
        m.MarkUsage();
        m.AutoScale();
        // The flips have to negate even a step of INT32_MIN, which has no positive counterpart.
        // The block calls after them then work on the changed geometry.
        m.FlipCols();
        m.FlipRows();
        m.ExchangeRowsCols();
        // The end indexes lie far outside the map, so the loops must be limited by the shown cells
        // and not by the arguments.
        m.CopyBlock(0, 1 << 30, 0, 1 << 30, 0);
        m.PasteBlock(0, 1 << 30, 0, 1 << 30);
        dialogs.m_Scales = {ScaleRequest{}};
        m.ScaleBlock(0, 3, 0, 3, dialogs);
    }
}

} // namespace

namespace {

// A 4 x 3 byte map, stored row by row: the grid below, one row per line.
struct GridFixture : DocFixture {
    GridFixture() {
        AddImage(16);
        map = doc.AddMap();
        map->m_strName = "Grid";
        map->m_nCols = 4;
        map->m_nRows = 3;
        map->m_nColStep = 1;
        map->m_nRowStep = 4;
        Poke(0, 0, {10, 0, 0, 40, /**/ 0, 55, 0, 0, /**/ 70, 0, 0, 100});
    }
    // Returns all twelve cells, so a test also notices a write outside the selected block.
    std::vector<int> Cells() const {
        std::vector<int> cells;
        for (int i = 0; i < 12; ++i)
            cells.push_back(Peek(0, i));
        return cells;
    }
    CMapRes* map;
};

// First and last columns and rows, both included, and the whole grid expected afterwards.
struct BlockCase {
    const char* what;
    int c0, c1, r0, r1;
    std::vector<int> expected;
};

} // namespace

// The outer cells of the block stay and the ones between are recomputed, so the 55 in the middle
// is overwritten where it lies inside. By rows, the middle row runs from 0 to 0; by corners, it
// runs from 40 to 70, halfway between the top and bottom rows.
TEST(MapRes, InterpolateFillsTheBlockFromItsEdges) {
    using How = CMapRes::Interpolation;
    struct Case {
        How how;
        BlockCase block;
    };
    // Used where a direction has no cell between two ends. The command then succeeds without
    // changing a value.
    const std::vector<int> kSame = {10, 0, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100};
    const Case cases[] = {
        {How::kRows, {"rows", 0, 3, 0, 2, {10, 20, 30, 40, 0, 0, 0, 0, 70, 80, 90, 100}}},
        {How::kColumns, {"columns", 0, 3, 0, 2, {10, 0, 0, 40, 40, 0, 0, 70, 70, 0, 0, 100}}},
        {How::kCorners, {"corners", 0, 3, 0, 2, {10, 20, 30, 40, 40, 50, 60, 70, 70, 80, 90, 100}}},
        // Corners (1,0)=0, (3,0)=40, (1,2)=0, (3,2)=100; column 0 stays.
        {How::kCorners, {"part", 1, 3, 0, 2, {10, 0, 20, 40, 0, 0, 35, 70, 70, 0, 50, 100}}},
        {How::kColumns, {"1 x N", 0, 0, 0, 2, {10, 0, 0, 40, 40, 55, 0, 0, 70, 0, 0, 100}}},
        {How::kCorners, {"1 x N corners", 0, 0, 0, 2, {10, 0, 0, 40, 40, 55, 0, 0, 70, 0, 0, 100}}},
        {How::kRows, {"1 x N along rows", 0, 0, 0, 2, kSame}},
        {How::kRows, {"N x 1", 0, 2, 0, 0, {10, 5, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100}}},
        {How::kCorners,
         {"N x 1 corners", 0, 3, 2, 2, {10, 0, 0, 40, 0, 55, 0, 0, 70, 80, 90, 100}}},
        {How::kColumns, {"N x 1 along columns", 0, 3, 0, 0, kSame}},
        {How::kCorners, {"one cell", 1, 1, 1, 1, kSame}},
    };
    for (const Case& c : cases) {
        GridFixture g;
        const BlockCase& b = c.block;
        EXPECT_EQ(g.map->InterpolateBlock(b.c0, b.c1, b.r0, b.r1, c.how).nResult, 0) << b.what;
        EXPECT_EQ(g.Cells(), b.expected) << b.what;
    }
}

// The divisor is the number of cells that exist: the corner (0, 0) has four, (10 + 0 + 0 + 55) / 4
// = 16.25. Neighbours outside the selected block count as well, so smoothing the top row alone
// gives the same values there as smoothing the whole map.
TEST(MapRes, SmoothAveragesEachCellWithTheNeighboursOnTheMap) {
    // Means of the values before the command, stored as the nearest raw value (22.5 -> 23).
    const BlockCase cases[] = {
        {"whole map", 0, 3, 0, 2, {16, 11, 16, 10, 23, 15, 22, 23, 31, 21, 26, 25}},
        {"one cell", 1, 1, 1, 1, {10, 0, 0, 40, 0, 15, 0, 0, 70, 0, 0, 100}},
        {"1 x N at the edge", 3, 3, 0, 2, {10, 0, 0, 10, 0, 55, 0, 23, 70, 0, 0, 25}},
        {"N x 1", 0, 3, 0, 0, {16, 11, 16, 10, 0, 55, 0, 0, 70, 0, 0, 100}},
    };
    for (const BlockCase& b : cases) {
        GridFixture g;
        EXPECT_EQ(g.map->SmoothBlock(b.c0, b.c1, b.r0, b.r1).nResult, 0) << b.what;
        EXPECT_EQ(g.Cells(), b.expected) << b.what;
    }
}

// Covers the sign and the byte order together. The middle of -1000 and 2000 is 500, or 0x01F4,
// stored as F4 01.
TEST(MapRes, BlockToolsOnASignedWordMapWithTheLowByteFirst) {
    DocFixture f;
    f.AddImage(16);
    CMapRes* m = f.doc.AddMap();
    m->m_nType = 0x32; // signed word, low byte first
    m->m_nCols = 3;
    m->m_nRows = 1;
    m->m_nColStep = 2;
    m->m_nRowStep = 6;
    f.Poke(0, 0, {0x18, 0xFC, 0x00, 0x00, 0xD0, 0x07}); // -1000, 0, 2000
    EXPECT_EQ(m->InterpolateBlock(0, 2, 0, 0, CMapRes::Interpolation::kRows).nResult, 0);
    EXPECT_EQ(m->ReadRaw(m->CellAddress(1, 0), 0), 500);
    EXPECT_EQ(f.Peek(0, 2), 0xF4);
    EXPECT_EQ(f.Peek(0, 3), 0x01);
    f.Poke(0, 2, {0x30, 0xF8}); // -2000
    // Only one neighbour exists: (-1000 - 2000) / 2 = -1500, or 0xFA24, stored as 24 FA.
    EXPECT_EQ(m->SmoothBlock(0, 0, 0, 0).nResult, 0);
    EXPECT_EQ(m->ReadRaw(m->CellAddress(0, 0), 0), -1500);
    EXPECT_EQ(f.Peek(0, 0), 0x24);
    EXPECT_EQ(f.Peek(0, 1), 0xFA);
}

// Data that would run over the edge is refused as a whole rather than cut, because a partly
// written block is easy to miss.
TEST(MapRes, ABlockLargerThanTheRoomToTheEdgeIsRefusedWhole) {
    GridFixture g;
    // Pasted text: three numbers from column 3 of four.
    const ValueWrite text = g.map->WriteValues(2, 1, {1, 2, 3, 4, 5, 6}, 3);
    EXPECT_TRUE(text.Refused());
    EXPECT_EQ(text.refusal.Text(), "The block of 3 columns x 2 rows does not fit \"Grid\" from "
                                   "column 3, row 2: there is room for 2 columns x 2 rows. "
                                   "Nothing was written.");
    EXPECT_EQ(g.Cells(), (std::vector<int>{10, 0, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100}));
    ValueClipboard& clip = ValueClipboard::Instance();
    // One column and three rows. The target below is a single cell in row 1, but the clipboard's
    // own size is measured against the two rows left.
    clip.Reset(1, 3);
    const ValueWrite pasted = g.map->PasteBlock(0, 0, 1, 1);
    EXPECT_TRUE(pasted.Refused());
    EXPECT_EQ(pasted.refusal.Text(), "The block of 1 column x 3 rows does not fit \"Grid\" from "
                                     "column 1, row 2: there is room for 4 columns x 2 rows. "
                                     "Nothing was written.");
    EXPECT_TRUE(g.view.entries.empty());
    // Exactly the room there is: written.
    EXPECT_FALSE(g.map->WriteValues(2, 1, {1, 2, 3, 4}, 2).Refused());
    EXPECT_EQ(g.Cells(), (std::vector<int>{10, 0, 0, 40, 0, 55, 1, 2, 70, 0, 3, 4}));
}

// Only neighbours on the map add their weight to the divisor. At (0, 0) that is 2 + 1 + 1 = 4 and
// the result is 5; dividing by all six would pull cells at the edge towards 0.
TEST(MapRes, SmoothWithWeightsTakesTheWeightedMeanOfTheNeighboursOnTheMap) {
    SmoothRequest cross; // the cell twice, its four edge neighbours once, corners not at all
    for (auto& row : cross.dWeight)
        for (double& w : row)
            w = 0;
    cross.dWeight[0][1] = cross.dWeight[1][0] = cross.dWeight[1][2] = cross.dWeight[2][1] = 1;
    cross.dWeight[1][1] = 2;
    // Starts from the default of equal weights and clears the centre and the four edges, which
    // leaves the four corners.
    SmoothRequest corners{}; // only the corners: none of them lies on a 1-row map
    corners.dWeight[0][1] = corners.dWeight[1][0] = corners.dWeight[1][1] = 0;
    corners.dWeight[1][2] = corners.dWeight[2][1] = 0;
    struct Case {
        const char* what;
        SmoothRequest weights;
        BlockCase block;
    };
    const Case cases[] = {
        // (1,1): (0 + 0 + 2*55 + 0 + 0) / 6 = 18.3; (0,0): (2*10 + 0 + 0) / 4 = 5.
        {"cross inside", cross, {"", 1, 1, 1, 1, {10, 0, 0, 40, 0, 18, 0, 0, 70, 0, 0, 100}}},
        {"cross at a corner", cross, {"", 0, 0, 0, 0, {5, 0, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100}}},
        // Corners of (0,1): (1,0)=0 and (1,2)=0 -> 0; equal weights stay the default.
        {"corners", corners, {"", 0, 0, 1, 1, {10, 0, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100}}},
        {"equal", SmoothRequest(), {"", 1, 1, 1, 1, {10, 0, 0, 40, 0, 15, 0, 0, 70, 0, 0, 100}}},
    };
    for (const Case& c : cases) {
        GridFixture g;
        const BlockCase& b = c.block;
        EXPECT_EQ(g.map->SmoothBlock(b.c0, b.c1, b.r0, b.r1, c.weights).nResult, 0) << c.what;
        EXPECT_EQ(g.Cells(), b.expected) << c.what;
    }
    // On a map of one row the corner weights find no neighbour: the cell keeps its value.
    GridFixture g;
    // With one row the weights in use add up to 0. The cell must then keep its value instead of
    // being divided by 0, and the command still succeeds.
    g.map->m_nRows = 1;
    EXPECT_EQ(g.map->SmoothBlock(1, 2, 0, 0, corners).nResult, 0);
    EXPECT_EQ(g.Cells()[1], 0);
    // The dialog's answer is used; Cancel writes nothing.
    CScriptedValueDialogs dialogs;
    EXPECT_EQ(g.map->SmoothBlock(0, 3, 0, 0, dialogs).nResult, 1);
    EXPECT_EQ(g.Cells()[0], 10);
}

// The block is bytes 1, 2, 5 and 6 of the grid. Each new value is computed from the old one and
// rounded to the nearest raw value: 55 * 1.5 = 82.5 becomes 83.
TEST(MapRes, SetAddAndMultiplyOverABlockAllOrNothing) {
    struct Case {
        ValueChange change;
        double dOperand;
        std::vector<int> expected;
    };
    // The range is applied to the rounded value: 0 - 0.4 rounds to 0 and is accepted, although it
    // is below the smallest storable value.
    const Case cases[] = {
        {ValueChange::kSet, 7.6, {10, 8, 8, 40, 0, 8, 8, 0, 70, 0, 0, 100}},
        {ValueChange::kAdd, -0.4, {10, 0, 0, 40, 0, 55, 0, 0, 70, 0, 0, 100}}, // nearest: same
        {ValueChange::kAdd, 12, {10, 12, 12, 40, 0, 67, 12, 0, 70, 0, 0, 100}},
        {ValueChange::kMultiplyPercent, 150, {10, 0, 0, 40, 0, 83, 0, 0, 70, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        GridFixture g;
        EXPECT_EQ(g.map->ChangeBlock(1, 2, 0, 1, c.change, c.dOperand).nResult, 0);
        EXPECT_EQ(g.Cells(), c.expected) << static_cast<int>(c.change) << " " << c.dOperand;
    }
    // 55 + 201 does not fit a byte: nothing of the block is written and the cell is named.
    GridFixture g;
    // The zeros would become 201 and fit, so only the cell at column 1, row 1 prevents the write;
    // the message counts from 1.
    const ValueWrite refused = g.map->ChangeBlock(1, 2, 0, 1, ValueChange::kAdd, 201);
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(refused.refusal.Text(), "Cannot store 256 in \"Grid\" at column 2, row 2: it holds "
                                      "0.00 to 255.00. Nothing was written.");
    EXPECT_TRUE(g.view.entries.empty());
    // Through the dialog: preset with the first cell (Set), 0 (Add) or 100 (Multiply by %),
    // labelled with the item, the cells, the units and the storable range.
    g.map->m_strUnits = "deg";
    CScriptedValueDialogs dialogs;
    dialogs.m_Changes = {3};
    // The cells hold 40 and 0, and the dialog is preset with the first one. A block is described
    // by its number of cells, a single cell by its column and row.
    EXPECT_EQ(g.map->ChangeBlock(3, 3, 0, 1, ValueChange::kSet, dialogs).nResult, 0);
    EXPECT_EQ(dialogs.m_LastChange.dValue, 40);
    EXPECT_EQ(dialogs.m_strLastLabel, "\"Grid\", 2 cells (deg)\nStores 0.00 to 255.00");
    EXPECT_EQ(g.Cells()[3], 3);
    EXPECT_EQ(g.Cells()[7], 3);
    // The one scripted answer is used up, so this call is cancelled and the cell keeps 70.
    EXPECT_EQ(g.map->ChangeBlock(0, 0, 2, 2, ValueChange::kMultiplyPercent, dialogs).nResult, 1);
    EXPECT_EQ(dialogs.m_LastChange.dValue, 100);
    EXPECT_EQ(dialogs.m_strLastLabel, "\"Grid\", column 1, row 3 (deg)\nStores 0.00 to 255.00");
    EXPECT_EQ(g.Cells()[8], 70);
}

// The range follows from type and factor: -128 * 0.5 = -64.0 and 127 * 0.5 = 63.5, printed in the
// map's own format. No answer is scripted, so the label is checked on a cancelled dialog.
TEST(MapRes, EnterValueLabelNamesTheCellUnitsAndRange) {
    GridFixture g;
    g.map->m_nType = 0x11; // signed byte
    g.map->m_dScale = 0.5;
    g.map->m_strUnits = "deg";
    g.map->m_strFormat = "%.1f";
    CScriptedValueDialogs dialogs;
    g.map->EnterValue(2, 1, dialogs);
    EXPECT_EQ(dialogs.m_strLastLabel, "\"Grid\", column 3, row 2 (deg)\nStores -64.0 to 63.5");
}
