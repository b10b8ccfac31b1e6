// The formula table both ways, the display clamp, MakeFormat and default IDs.
#include "resources/Scaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected values worked by hand: formula 3 gives 20 / 10 + 1 = 3, and raw 0 is divided as if it
// were 1, so 10 / 1 + 1 = 11 instead of infinity. Formula numbers outside the table, 8 and -1,
// give 0 whatever the scale and offset.
TEST(Formula, ForwardTable) {
    struct Case {
        int raw, formula;
        double scale, offset, expected;
    } cases[] = {
        {10, 0, 2.0, 1.0, 21.0},   {10, 1, 2.0, 1.0, 6.0},    {10, 2, 2.0, 1.0, 21.0},
        {10, 3, 20.0, 1.0, 3.0},   {0, 3, 10.0, 1.0, 11.0},   {10, 4, 2.0, 100.0, 80.0},
        {10, 5, 2.0, 100.0, 95.0}, {10, 6, 2.0, 100.0, 80.0}, {10, 7, 20.0, 5.0, 3.0},
        {0, 7, 10.0, 5.0, -5.0},   {-4, 0, 0.5, 0.0, -2.0},   {10, 8, 2.0, 1.0, 0.0},
        {10, -1, 2.0, 1.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RawToEng(c.raw, c.formula, c.scale, c.offset), c.expected)
            << "formula " << c.formula << " raw " << c.raw;
}

// The inverse keeps the fraction, so rounding is left to the caller: 4.0 under formula 3 with
// scale 10 is 10 / 4 = 2.5. An unknown formula gives 0 here as well.
TEST(Formula, InverseTableBeforeRounding) {
    struct Case {
        double eng;
        int formula;
        double scale, offset;
        double expected;
    } cases[] = {
        {2.9, 0, 1.0, 0.0, 2.9},   {-2.9, 0, 1.0, 0.0, -2.9}, {21.0, 0, 2.0, 1.0, 10},
        {6.0, 1, 2.0, 1.0, 10},    {21.0, 2, 2.0, 1.0, 10},   {4.0, 3, 10.0, 0.0, 2.5},
        {80.0, 4, 2.0, 100.0, 10}, {95.0, 5, 2.0, 100.0, 10}, {80.0, 6, 2.0, 100.0, 10},
        {1.0, 7, 20.0, 5.0, 5},    {2.0, 8, 1.0, 0.0, 0},     {2.0, -1, 1.0, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FormulaToRaw(c.eng, c.formula, c.scale, c.offset), c.expected)
            << "formula " << c.formula << " eng " << c.eng;
    // At its Offset a reciprocal formula has no finite raw value.
    EXPECT_TRUE(std::isinf(FormulaToRaw(1.0, 3, 10.0, 1.0)));
}

// The limits lie half of max - min outside each end: for 10 to 20 that is 5, so values are held
// within 5 to 25, and a value inside passes unchanged.
TEST(MapClamp, HalfARangeBeyondMinAndMax) {
    EXPECT_DOUBLE_EQ(ClampMapDisplay(100.0, 10.0, 20.0), 25.0);
    EXPECT_DOUBLE_EQ(ClampMapDisplay(0.0, 10.0, 20.0), 5.0);
    EXPECT_DOUBLE_EQ(ClampMapDisplay(15.0, 10.0, 20.0), 15.0);
    EXPECT_DOUBLE_EQ(ClampMapDisplay(-1000.0, 0.0, 255.0), -127.5);
    EXPECT_DOUBLE_EQ(ClampMapDisplay(1000.0, 0.0, 255.0), 382.5);
}

// The decimals in these rows match the third number times log10(2), rounded up: 8 gives 2.41, so
// 3, and 40 gives 12.04, so 13. Zero and negative numbers give no decimals, and a huge one stops
// at 30.
TEST(MakeFormat, FromBinaryScaling) {
    struct Case {
        int w, b, s;
        const char* expected;
    } cases[] = {
        {2, 0, 8, "%3.3f"},  {1, 0, 0, "%3.0f"},    {2, 0, 0, "%5.0f"},
        {1, 1, -2, "%3.0f"}, {2, 16, 40, "%1.13f"}, {1, 0, 2000000000, "%1.30f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeFormat(c.w, c.b, c.s), c.expected);
}

TEST(Tables, TypeCodesFormulasLevelsAndIds) {
    EXPECT_STREQ(DataTypeCodes::kTexts[3], "Unsigned Intel WORD");
    EXPECT_EQ(DataTypeCodes::CodeAt(3), 0x22);
    EXPECT_EQ(DataTypeCodes::IndexOf(0x32), 5);
    EXPECT_EQ(DataTypeCodes::IndexOf(0x05), -1);
    EXPECT_EQ(DataTypeCodes::CodeAt(12), -1);
    // IndexOf answers -1 for an unknown code, which this cast would turn into a huge index, so the
    // lookup relies on 0x64 being in the table.
    EXPECT_STREQ(DataTypeCodes::kTexts[static_cast<size_t>(DataTypeCodes::IndexOf(0x64))],
                 "Intel FLOAT");
    EXPECT_EQ(DataTypeCodes::AccessWidth(0x34), 4);
    EXPECT_TRUE(DataTypeCodes::IsFloat(0x44));
    EXPECT_FALSE(DataTypeCodes::IsFloat(0x14));
    EXPECT_EQ(DataTypeCodes::Size(0x32), 2);
    EXPECT_STREQ(kFormulaTexts[7], "Offset - ( Scale / X )");
    EXPECT_STREQ(kLevelNames[3], "Genius");
    // The address is padded to four hex digits but never cut, so 0xABCDE keeps all five.
    EXPECT_EQ(DefaultId(ResourceKind::Param, 0x12), "P_0012");
    EXPECT_EQ(DefaultId(ResourceKind::Map, 0xABCDE), "M_ABCDE");
    EXPECT_EQ(DefaultId(ResourceKind::Func, 0xE005), "F_E005");
    EXPECT_EQ(DefaultId(ResourceKind::Checksum, 0), "CK_0000");
}

} // namespace
