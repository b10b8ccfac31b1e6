// Functions: definition section, point arithmetic, normalize and autoscale, point edits.
#include "resources/FuncRes.h"
#include "ResourceTestSupport.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueClipboard.h"
#include "resources/ValueSpan.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The text starts after the section's opening keyword and leaves out END, so that a test can add
// keys of its own before closing it. Five words of x lie between five words of y, which makes 20
// bytes from 0x3000 to 0x3013.
const char* kWordFunc =
    " \"F\"\nXADDRESS 0x3000\nXTYPE 0x22\nYADDRESS 0x3002\nYTYPE 0x22\nSIZE 5\n";

// No step is given, so the reader has to derive it. Two words per point make a stride of 4, and
// the last x lies at 0x3000 + 4 * 4 = 0x3010. The id comes from the x address in hexadecimal.
TEST(FuncRes, ReaderFillsInterleavedStridesAndId) {
    DocFixture f;
    CFuncRes& fn = ReadSectionText(*f.doc.AddFunc(), std::string(kWordFunc) + "END \n");
    EXPECT_EQ(fn.m_X.m_nStep, 4);
    EXPECT_EQ(fn.m_Y.m_nStep, 4);
    EXPECT_EQ(fn.m_strId, "F_3000");
    EXPECT_EQ(fn.PointAddress(4, 0), 0x3010);
    EXPECT_EQ(fn.PointAddress(4, 1), 0x3012);
}

// A flip leaves the table's lowest address where it is and turns the numbering round: with step
// -4, point 0 moves to 0x3000 + 4 * 4 = 0x3010 and point 4 comes down to 0x3000.
TEST(FuncRes, FlipsNegateTheSteps) {
    DocFixture f;
    CFuncRes& fn = ReadSectionText(*f.doc.AddFunc(),
                                   std::string(kWordFunc) + "XFLIP 1\nYFLIP 1\nXMATH 5\nEND \n");
    EXPECT_EQ(fn.m_X.m_nStep, -4);
    EXPECT_EQ(fn.m_Y.m_nStep, -4);
    EXPECT_EQ(fn.PointAddress(0, 0), 0x3010);
    EXPECT_EQ(fn.PointAddress(0, 1), 0x3012);
    EXPECT_EQ(fn.PointAddress(4, 0), 0x3000);
    EXPECT_EQ(fn.m_X.m_nFormula, 5);
    // The flip is used up while reading. From here on the sign of the step carries the direction,
    // which is why no FLIP key may appear in the written text either.
    EXPECT_FALSE(fn.m_bXFlip);
    const std::string text = WrittenSection(fn);
    EXPECT_EQ(text.find("FLIP"), std::string::npos);
    // Shows that the x keys were written at all, so the missing FLIP above is not just the result
    // of an empty text.
    EXPECT_NE(text.find("XOFFSET"), std::string::npos);
    EXPECT_NE(text.find("XFORMAT \"%3.2f\"\r\nXMATH 5\r\nXSCALE"), std::string::npos);
}

// Compares the whole text, so a key that is added, moved or formatted differently fails here. A
// new function has two points, byte values and y one byte after x. Lines end in CR LF, a blank
// line follows END, and no MATH key appears while no formula is set.
TEST(FuncRes, WriteDefOrder) {
    DocFixture f;
    CFuncRes& fn = *f.doc.AddFunc();
    fn.m_strName = "n";
    fn.m_strId = "i";
    EXPECT_EQ(WrittenSection(fn),
              "BEGIN FUNC \"n\"\r\nID \"i\"\r\nSIZE 2\r\n"
              "XLABEL \"\"\r\nXADDRESS 0x0\r\nXTYPE 0x1\r\nXSTEP 1\r\nXUNITS \"\"\r\nXFORMAT "
              "\"%3.2f\"\r\n"
              "XSCALE 1.000000\r\nXOFFSET 0.000000\r\nXMIN 0.000000\r\nXMAX 100.000000\r\n"
              "XADJUST 1\r\nXALTADJUST 1\r\n"
              "YLABEL \"\"\r\nYADDRESS 0x1\r\nYTYPE 0x1\r\nYSTEP 1\r\nYUNITS \"\"\r\nYFORMAT "
              "\"%3.2f\"\r\n"
              "YSCALE 1.000000\r\nYOFFSET 0.000000\r\nYMIN 0.000000\r\nYMAX 100.000000\r\n"
              "YADJUST 1\r\nYALTADJUST 1\r\nEND \r\n\r\n");
}

// Result 0 means found, 1 below the tables, 3 beyond the points of a table and 4 in a gap between
// two elements of one table. Both bytes of a word belong to its point, so 0x3001 is still x of
// point 0.
TEST(FuncRes, PointFromAddress) {
    DocFixture f;
    CFuncRes& fn = ReadSectionText(*f.doc.AddFunc(), std::string(kWordFunc) + "END \n");
    struct Case {
        int addr, rc, index, axis;
    };
    // For example, 0x3006 is y of point 1 (0x3002 + 4), and 0x3013 is the second byte of the last
    // y. 0x3014 is the first byte after the 20 bytes of the tables.
    const Case cases[] = {
        {0x3001, 0, 0, 0}, {0x3002, 0, 0, 1}, {0x2FFF, 1, 0, 0}, {0x3014, 3, 0, 0},
        {0x3010, 0, 4, 0}, {0x3013, 0, 4, 1}, {0x3006, 0, 1, 1}, {0x3015, 3, 0, 0},
    };
    for (const Case& c : cases) {
        // The index and axis are compared only when the address was found; for the other results
        // the test makes no demand on them.
        int index = -1, axis = -1;
        EXPECT_EQ(fn.PointFromAddress(c.addr, index, axis), c.rc) << std::hex << c.addr;
        if (c.rc == 0) {
            EXPECT_EQ(index, c.index) << std::hex << c.addr;
            EXPECT_EQ(axis, c.axis) << std::hex << c.addr;
        }
    }
    // Separate tables: an address between them, or off an element of Y.
    fn.m_X.m_nStep = fn.m_Y.m_nStep = 4;
    // The last x now ends at 0x3011 and y covers 0x3100 to 0x3111. With words at a stride of 4,
    // bytes 2 and 3 after each element start belong to no point, hence result 4 for 0x3103.
    fn.m_Y.m_nAddress = 0x3100;
    int index = 0, axis = 0;
    EXPECT_EQ(fn.PointFromAddress(0x3050, index, axis), 3);
    EXPECT_EQ(fn.PointFromAddress(0x3103, index, axis), 4); // between y points 0 and 1
    EXPECT_EQ(fn.PointFromAddress(0x3112, index, axis), 3); // past y point 4
    // Only the sign changes, not the address: the lowest x address, which was point 0, now belongs
    // to the last point.
    fn.m_X.m_nStep = -4;
    EXPECT_EQ(fn.PointFromAddress(0x3000, index, axis), 0);
    EXPECT_EQ(index, 4);
}

// A Size beyond the point cap shows the first kMaxPoints points; an address of a point past
// them is not found, whichever way the table is numbered.
TEST(FuncRes, PointFromAddressFindsOnlyShownPoints) {
    // No image is added, because the lookup works on the geometry alone.
    DocFixture f;
    CFuncRes& fn = *f.doc.AddFunc();
    fn.m_nSize = 5000;
    // Bytes, x at 0, 2, 4 ... and y at 1, 3, 5 ...; numbered upward, then downward.
    for (int step : {2, -2}) {
        fn.m_X.m_nStep = fn.m_Y.m_nStep = step;
        // Walks over all 5000 * 2 bytes of the two tables. Each address that is found must lead
        // back to itself through PointAddress, and its index must be one that a caller's buffer of
        // PointCount values can hold.
        for (int a = 0; a < 10000; ++a) {
            int index = -1, axis = -1;
            if (fn.PointFromAddress(a, index, axis) != 0) continue;
            ASSERT_LT(index, fn.PointCount()) << step << " @" << a;
            ASSERT_EQ(fn.PointAddress(index, axis), a) << step;
        }
        int index = -1, axis = -1;
        EXPECT_EQ(fn.PointFromAddress(step > 0 ? 9001 : 1, index, axis), 3) << step; // y 4500
        // The last shown point is 4095. Upward its y lies at 1 + 2 * 4095 = 8191. Downward y of
        // point 0 lies at 9999, so point 4095 is 8190 bytes lower, at 1809.
        EXPECT_EQ(fn.PointFromAddress(step > 0 ? 8191 : 9999 - 8190, index, axis), 0) << step;
        EXPECT_EQ(index, 4095);
        EXPECT_EQ(axis, 1);
    }
}

// Puts a small function over a real image so that tests can state points as plain numbers. The
// size follows the x list; y may be shorter or empty, and those words then keep what the new image
// holds.
struct PointFixture : DocFixture {
    // Unsigned words, interleaved x y from offset 0.
    PointFixture(std::initializer_list<int> x, std::initializer_list<int> y) {
        AddImage(512);
        fn = doc.AddFunc();
        fn->m_X.m_nType = fn->m_Y.m_nType = 0x02;
        fn->m_X.m_nAddress = 0;
        fn->m_Y.m_nAddress = 2;
        fn->m_X.m_nStep = fn->m_Y.m_nStep = 4;
        fn->m_nSize = static_cast<int>(x.size());
        int i = 0;
        // Words of type 0x02 have the high byte first. Point i has x at 4 * i and y two bytes
        // later, matching the addresses and steps set above.
        for (int v : x)
            Poke(0, 4 * i++, {v >> 8, v & 0xFF});
        i = 0;
        for (int v : y)
            Poke(0, 4 * i++ + 2, {v >> 8, v & 0xFF});
    }
    CFuncRes* fn;
};

// The scan goes on while x does not rise. From 0xFFFF it falls to 0 at point 4, and the jump back
// to 0xFFFF at point 5 ends the table, so the size goes from 7 to 5. The views are told exactly
// once.
TEST(FuncRes, NormalizeFindsSizeFromFallingX) {
    PointFixture p({0xFFFF, 3000, 2000, 1000, 0, 0xFFFF, 5}, {});
    p.fn->Normalize();
    EXPECT_EQ(p.fn->m_nSize, 5);
    EXPECT_EQ(p.view.Hints(), std::vector<int>{121});
}

TEST(FuncRes, NormalizeStopsAt49Points) {
    PointFixture p({}, {});
    // Equal x values do not end the table, and 100 of them are more than twice the limit, so only
    // the limit can stop the scan. The stored size is 0 here and plays no part in the result.
    for (int i = 0; i < 100; ++i)
        p.Poke(0, 4 * i, {0x10, 0x00});
    p.fn->Normalize();
    EXPECT_EQ(p.fn->m_nSize, 49);
}

// The fourth x rises, so just three points count and the y after them must not widen the range.
TEST(FuncRes, NormalizeSetsTheYRange) {
    struct Case {
        std::initializer_list<int> y;
        double min, max;
    };
    // Both spreads are 20. The results fit a minimum of the lowest y less a tenth of the spread,
    // not below 0, and a height of 1.2 spreads: 10 - 2 = 8 and 8 + 24 = 32, or -2 raised to 0 and
    // 0 + 24 = 24. Without a spread the old range of 0 to 100 stays.
    const Case cases[] = {{{0, 10, 20}, 0, 24}, {{10, 20, 30}, 8, 32}, {{7, 7, 7}, 0, 100}};
    for (const Case& c : cases) {
        PointFixture p({300, 200, 100, 400}, c.y);
        p.fn->Normalize();
        EXPECT_EQ(p.fn->m_nSize, 3);
        EXPECT_DOUBLE_EQ(p.fn->m_Y.m_dMin, c.min);
        EXPECT_DOUBLE_EQ(p.fn->m_Y.m_dMax, c.max);
    }
}

// Tables are often filled up with repeated values at the ends, which would spoil the axis.
// Skipping them leaves 3000 and 500, a spread of 2500 and a margin of 250 on each side. For y the
// extremes are 1 and 9, with a margin of 0.8.
TEST(FuncRes, AutoScaleSkipsRepeatedEndValues) {
    PointFixture p({0xFFFF, 0xFFFF, 3000, 2000, 500, 0, 0}, {5, 1, 9, 3, 3, 3, 3});
    p.fn->AutoScale();
    EXPECT_DOUBLE_EQ(p.fn->m_X.m_dMin, 250);
    EXPECT_DOUBLE_EQ(p.fn->m_X.m_dMax, 3250);
    EXPECT_DOUBLE_EQ(p.fn->m_Y.m_dMin, 0.2);
    EXPECT_DOUBLE_EQ(p.fn->m_Y.m_dMax, 9.8);
    // Unlike Normalize, this changes only the display ranges and leaves the number of points
    // alone.
    EXPECT_EQ(p.fn->m_nSize, 7);
    EXPECT_EQ(p.view.Hints(), std::vector<int>{121});
}

// An end value is skipped even when it occurs once, so the range comes from the second and third
// points here. The margin is again a tenth of their spread, and x may rise or fall.
TEST(FuncRes, AutoScaleTakesTheInnerEndValuesAndLimitsToTheEndPoints) {
    PointFixture p({100, 200, 300, 400}, {1, 1, 1, 1});
    p.fn->AutoScale(); // e = 200, f = 300: 190 .. 310, inside 100 .. 400
    EXPECT_DOUBLE_EQ(p.fn->m_X.m_dMin, 190);
    EXPECT_DOUBLE_EQ(p.fn->m_X.m_dMax, 310);
    EXPECT_DOUBLE_EQ(p.fn->m_Y.m_dMax, 100); // y all equal: range unchanged
    PointFixture q({1000, 900, 100, 0}, {});
    q.fn->AutoScale(); // e = 900, f = 100: 20 .. 980, cut to the end points 0 .. 1000
    EXPECT_DOUBLE_EQ(q.fn->m_X.m_dMin, 20);
    EXPECT_DOUBLE_EQ(q.fn->m_X.m_dMax, 980);
}

// An index past the last point gives -1, a negative one -2, a cancelled dialog 1 and a stored
// point 0. The scripted dialogs cancel when no answer is left.
TEST(FuncRes, EnterValueResultsAndOrder) {
    PointFixture p({10, 20}, {30, 40});
    CScriptedValueDialogs dialogs;
    EXPECT_EQ(p.fn->EnterValue(2, dialogs).nResult, -1);
    EXPECT_EQ(p.fn->EnterValue(-1, dialogs).nResult, -2);
    EXPECT_EQ(p.fn->EnterValue(1, dialogs).nResult, 1);
    // The dialog was offered the current point even though it was then cancelled.
    EXPECT_EQ(dialogs.m_LastPoint.dX, 20);
    EXPECT_EQ(dialogs.m_LastPoint.dY, 40);
    dialogs.m_Points = {{11.9, 12.5}};
    p.view.entries.clear();
    EXPECT_EQ(p.fn->EnterValue(1, dialogs).nResult, 0);
    EXPECT_EQ(p.fn->ReadRaw(1, 0, 0), 12);
    EXPECT_EQ(p.fn->ReadRaw(1, 1, 0), 13); // 12.5: a tie goes away from zero
    // Each of the four bytes written leaves two entries, so the y bytes start at entry 4.
    ASSERT_EQ(p.view.entries.size(), 8u);  // x bytes 4, 5 first, then y bytes 6, 7
    EXPECT_EQ(p.view.entries[0].nValue, 4);
    EXPECT_EQ(p.view.entries[4].nValue, 6);
}

// Both values are checked before either is stored: 15 would fit x, but 70000 does not fit y, so x
// stays too. The message counts points from 1 and prints the limits in the format of the axis.
TEST(FuncRes, APointWithOneValueTheAxisCannotHoldWritesNeither) {
    PointFixture p({10, 20}, {30, 40});
    p.fn->m_strName = "Load scale";
    p.fn->m_Y.m_strFormat = "%.0f";
    CScriptedValueDialogs dialogs;
    dialogs.m_Points = {{15.0, 70000.0}};
    const ValueWrite written = p.fn->EnterValue(1, dialogs);
    EXPECT_TRUE(written.Refused());
    EXPECT_TRUE(p.view.entries.empty());
    EXPECT_EQ(written.refusal.Text(), "Cannot store 70000 in \"Load scale\" at y of point 2: it "
                                      "holds 0 to 65535. Nothing was written.");
    // A raw value of another type from the clipboard is refused too.
    ValueClipboard::Instance().Reset(2, 1);
    // Column 0 of the clipboard is x and column 1 is y, so this is a y value that an unsigned word
    // cannot hold.
    ValueClipboard::Instance().Set(1, 0, -1);
    EXPECT_TRUE(p.fn->PastePoints(0, 0).Refused());
    EXPECT_TRUE(p.view.entries.empty());
    // Steps stop at the limits, on each axis by its own step.
    p.fn->StepPoints(0, 1, -15, 65500);
    EXPECT_EQ(p.fn->ReadRaw(0, 0, 0), 0);
    EXPECT_EQ(p.fn->ReadRaw(1, 0, 0), 5);
    EXPECT_EQ(p.fn->ReadRaw(0, 1, 0), 65530);
    EXPECT_EQ(p.fn->ReadRaw(1, 1, 0), 65535);
}

// The clipboard gets one row per point with x in column 0 and y in column 1. Get takes the column
// first, so Get(0, 1) is x of the second copied point.
TEST(FuncRes, CopyAndPastePoints) {
    PointFixture p({1, 2, 3}, {4, 5, 6});
    ASSERT_EQ(p.fn->CopyPoints(1, 2, 0), 0);
    const ValueClipboard& clip = ValueClipboard::Instance();
    EXPECT_EQ(clip.Columns(), 2);
    EXPECT_EQ(clip.Rows(), 2);
    EXPECT_EQ(clip.Get(0, 1), 3);
    EXPECT_EQ(clip.Get(1, 0), 5);
    // The clipboard holds two points but the selection is only point 0. Writing the second one as
    // well would turn x of point 1 from 2 into 3.
    p.fn->PastePoints(0, 0);
    EXPECT_EQ(p.fn->ReadRaw(0, 0, 0), 2);
    EXPECT_EQ(p.fn->ReadRaw(0, 1, 0), 5);
    EXPECT_EQ(p.fn->ReadRaw(1, 0, 0), 2); // a one-row paste writes one point
}

TEST(FuncRes, ScaleYScalesOnlyY) {
    PointFixture p({10, 20, 30}, {100, 200, 300});
    CScriptedValueDialogs dialogs;
    // The fields are factor, offset, pivot and copy before. Point 1 becomes (200 - 100) * 0.5 +
    // 100 + 1 = 151 and point 2 becomes 201; point 0 lies outside the selection.
    dialogs.m_Scales = {ScaleRequest{0.5, 1.0, 100.0, true}};
    EXPECT_EQ(p.fn->ScaleY(1, 2, dialogs).nResult, 0);
    // This is what the dialog was offered, not the answer, which asks for the copy. A map offers
    // the copy switched on.
    EXPECT_FALSE(dialogs.m_LastScale.bCopyBefore);
    EXPECT_EQ(p.fn->ReadRaw(0, 1, 0), 100);
    EXPECT_EQ(p.fn->ReadRaw(1, 1, 0), 151);
    EXPECT_EQ(p.fn->ReadRaw(2, 1, 0), 201);
    EXPECT_EQ(p.fn->ReadRaw(2, 0, 0), 30);
}

// x words at 0, 3 and 6 and y bytes at 2, 5 and 8 fill bytes 0 to 8 without a gap. Byte 9 stays 0,
// which shows that marking ends with the last element.
TEST(FuncRes, MarkUsageMarksEveryElementOfBothTables) {
    DocFixture f;
    f.AddImage(10);
    CFuncRes& fn = *f.doc.AddFunc();
    fn.m_nSize = 3;
    fn.m_X.m_nType = 0x22;
    fn.m_X.m_nStep = 3;
    fn.m_Y.m_nAddress = 2;
    fn.m_Y.m_nStep = 3;
    fn.MarkUsage();
    EXPECT_EQ(f.doc.m_pUsage, (std::vector<uint8_t>{4, 4, 4, 4, 4, 4, 4, 4, 4, 0}));
}

// Sizes and steps read from a damaged definition must not overflow, loop without end or reach
// outside the image. Most calls here are checked only by coming back.
TEST(FuncRes, AbsurdGeometryStaysInsideBounds) {
    DocFixture f;
    f.AddImage(32);
    CScriptedValueDialogs dialogs;
    for (auto [size, step] :
         {std::pair{2147483647, 1}, std::pair{-5, 2}, std::pair{0, 0}, std::pair{10, 0},
          std::pair{10, INT32_MIN}, std::pair{3, 2147483647}}) {
        CFuncRes& fn = *f.doc.AddFunc();
        fn.m_nSize = size;
        fn.m_X.m_nStep = step;
        // INT32_MIN has no positive counterpart in an int, so negating it here would itself
        // overflow.
        fn.m_Y.m_nStep = step == INT32_MIN ? 7 : -step;
        // Two bytes before the end of the image, so that a second point soon lies outside it.
        fn.m_X.m_nAddress = 30;
        EXPECT_LE(fn.PointCount(), CFuncRes::kMaxPoints);
        // The buffers have exactly PointCount elements, the same number that FillValues may write.
        std::vector<double> x(static_cast<size_t>(fn.PointCount())), y(x.size());
        fn.FillValues(x.data(), y.data(), 0);
        for (int a = -3; a < 40; ++a) {
            int i = 0, axis = 0;
            if (fn.PointFromAddress(a, i, axis) == 0) {
                EXPECT_GE(i, 0);
            }
        }
        fn.MarkUsage();
        fn.AutoScale();
        fn.CopyPoints(0, 1 << 30, 0);
        fn.PastePoints(0, 1 << 30);
        // An answer is used up by one dialog, so each round needs a new one for ScaleY to get past
        // the dialog.
        dialogs.m_Scales = {ScaleRequest{}};
        fn.ScaleY(0, 1 << 30, dialogs);
        fn.EnterValue(0, dialogs);
        // Comes last because it replaces the size, and the calls before it are meant to see the
        // absurd one.
        fn.Normalize();
        EXPECT_LE(fn.m_nSize, 49);
    }
}

} // namespace

TEST(FuncRes, BlockToolsChangeTheYOfTheSelectedPoints) {
    SmoothRequest lean; // before 1, itself 2, after 0: the middle row only counts
    lean.dWeight[1][0] = 1;
    lean.dWeight[1][1] = 2;
    lean.dWeight[1][2] = 0;
    lean.dWeight[0][1] = 50; // rows above and below do not apply to a function
    struct Case {
        const char* what;
        std::function<ValueWrite(CFuncRes&)> run;
        std::vector<int> y;
    };
    const Case cases[] = {
        // x 0, 10, 40, 50, 100: y on the line from (0, 100) to (50, 200) by x.
        {"interpolate by x",
         [](CFuncRes& f) { return f.InterpolateY(0, 3); },
         {100, 120, 180, 200, 7}},
        {"interpolate two points",
         [](CFuncRes& f) { return f.InterpolateY(3, 4); },
         {100, 0, 0, 200, 7}},
        // (100 + 0) / 2 = 50, (100 + 0 + 0) / 3 = 33, (0 + 0 + 200) / 3 = 67, ...
        {"smooth equal",
         [](CFuncRes& f) { return f.SmoothY(0, 4, SmoothRequest()); },
         {50, 33, 67, 69, 104}},
        // Point 0: (2*100) / 2; point 1: (100 + 0) / 3; point 4: (200 + 14) / 3.
        {"smooth weighted",
         [&](CFuncRes& f) { return f.SmoothY(0, 4, lean); },
         {100, 33, 0, 133, 71}},
        {"set",
         [](CFuncRes& f) { return f.ChangeY(1, 2, ValueChange::kSet, 9.5); },
         {100, 10, 10, 200, 7}},
        {"add",
         [](CFuncRes& f) { return f.ChangeY(3, 4, ValueChange::kAdd, -7); },
         {100, 0, 0, 193, 0}},
        {"multiply",
         [](CFuncRes& f) { return f.ChangeY(0, 4, ValueChange::kMultiplyPercent, 50); },
         {50, 0, 0, 100, 4}},
    };
    // Each case starts from a new fixture, since the tools write into the image and the expected
    // values assume the original y.
    for (const Case& c : cases) {
        PointFixture p({0, 10, 40, 50, 100}, {100, 0, 0, 200, 7});
        EXPECT_EQ(c.run(*p.fn).nResult, 0) << c.what;
        std::vector<int> y, x;
        for (int i = 0; i < 5; ++i) {
            y.push_back(p.fn->ReadRaw(i, CFuncRes::kAxisY, 0));
            x.push_back(p.fn->ReadRaw(i, CFuncRes::kAxisX, 0));
        }
        EXPECT_EQ(y, c.y) << c.what;
        EXPECT_EQ(x, (std::vector<int>{0, 10, 40, 50, 100})) << c.what; // x never changes
    }
    // x that do not rise throughout: by the points' places in the table instead.
    PointFixture p({0, 50, 10, 100}, {0, 9, 9, 300});
    EXPECT_EQ(p.fn->InterpolateY(0, 3).nResult, 0);
    EXPECT_EQ(p.fn->ReadRaw(1, CFuncRes::kAxisY, 0), 100);
    EXPECT_EQ(p.fn->ReadRaw(2, CFuncRes::kAxisY, 0), 200);
    // A value the word cannot hold (300 x 300) writes nothing, not even the 60000 that fits,
    // and names the point.
    const ValueWrite refused = p.fn->ChangeY(2, 3, ValueChange::kMultiplyPercent, 30000);
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(refused.refusal.Text(), "Cannot store 90000 in \"\" at y of point 4: it holds 0.00 "
                                      "to 65535.00. Nothing was written.");
    EXPECT_EQ(p.fn->ReadRaw(2, CFuncRes::kAxisY, 0), 200);
}

// The labels count points from 1 while the calls count from 0, so points 1 and 2 appear as "2 to
// 3". Units and limits follow the axis that is changed.
TEST(FuncRes, DialogsOfTheBlockToolsAndTheirLabels) {
    PointFixture p({10, 20, 30}, {100, 200, 300});
    p.fn->m_strName = "Load scale";
    p.fn->m_Y.m_strUnits = "%";
    p.fn->m_X.m_strUnits = "rpm";
    p.fn->m_Y.m_strFormat = "%.1f";
    p.fn->m_X.m_strFormat = "%.0f";
    CScriptedValueDialogs dialogs;
    dialogs.m_Changes = {5};
    EXPECT_EQ(p.fn->ChangeY(1, 2, ValueChange::kAdd, dialogs).nResult, 0);
    EXPECT_EQ(dialogs.m_LastChange.dValue, 0);
    EXPECT_EQ(dialogs.m_strLastLabel,
              "\"Load scale\", y of points 2 to 3 (%)\nStores 0.0 to 65535.0");
    EXPECT_EQ(p.fn->ReadRaw(2, CFuncRes::kAxisY, 0), 305);
    // The only scripted answer was used above, so this dialog and the ones after it are cancelled.
    // Set is preset with the first selected y, whereas Add starts at 0.
    EXPECT_EQ(p.fn->ChangeY(0, 0, ValueChange::kSet, dialogs).nResult, 1); // cancelled
    EXPECT_EQ(dialogs.m_LastChange.dValue, 100);
    EXPECT_EQ(p.fn->SmoothY(0, 2, dialogs).nResult, 1);
    EXPECT_EQ(p.fn->ReadRaw(0, CFuncRes::kAxisY, 0), 100);
    p.fn->EnterValue(1, dialogs);
    EXPECT_EQ(dialogs.m_strLastLabel, "\"Load scale\", point 2\nX (rpm): stores 0 to 65535\n"
                                      "Y (%): stores 0.0 to 65535.0");
}

TEST(ValueSpan, GraphsOpenOnTheDefinitionsNarrowRangeElseFittedToTheValues) {
    CRangedValueDef def; // unsigned byte, 0..255 is all it stores
    CSpanFit fit;
    EXPECT_FALSE(fit.Fitted());
    // The NaN comes after a real value and must leave the limits alone; the fit is then 20 to 40.
    for (double d : {40.0, std::numeric_limits<double>::quiet_NaN(), 20.0, 30.0})
        fit.Add(d);
    struct Case {
        double dMin, dMax;
        double dOpenMin, dOpenMax;
    };
    const Case cases[] = {
        {0, 255, 18, 42},   // as wide as the type: fitted, a tenth of 20 each side
        {-10, 300, 18, 42}, // wider than the type
        {5, 5, 18, 42},     // no range at all
        {0, 100, 0, 100},   // narrower: somebody chose it
        {10, 12, 10, 12},   // even when the values lie outside it
    };
    for (const Case& c : cases) {
        def.m_dMin = c.dMin;
        def.m_dMax = c.dMax;
        const ValueSpan span = OpeningSpan(def, fit);
        EXPECT_DOUBLE_EQ(span.dMin, c.dOpenMin) << c.dMin << ".." << c.dMax;
        EXPECT_DOUBLE_EQ(span.dMax, c.dOpenMax) << c.dMin << ".." << c.dMax;
    }
    // A single value has no spread to take a margin from, so a tenth of its size is used: 5 on
    // each side of -50.
    CSpanFit flat;
    flat.Add(-50);
    EXPECT_DOUBLE_EQ(flat.Fitted()->dMin, -55);
    EXPECT_DOUBLE_EQ(flat.Fitted()->dMax, -45);
    // Zero has no size either, and the span must still not be empty, so its upper end becomes 1.
    CSpanFit zero;
    zero.Add(0);
    EXPECT_DOUBLE_EQ(zero.Fitted()->dMax, 1);
}
