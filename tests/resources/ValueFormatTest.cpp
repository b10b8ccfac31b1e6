// A format from a definition file never reaches printf unchecked.
#include "resources/ValueFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An integer conversion cuts the fraction, so 42.9 prints 42, and -1 prints as 32 bits. -2.25 is
// an exact tie in binary and rounds to the even digit, -2.2. The two %s rows repeat one format
// with a new value, so a remembered result would show.
TEST(ValueFormat, AcceptedFormats) {
    // Consecutive rows switch formats, so a stale parsed format would show here.
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"", 1.0, ""},
        {"%3.2f", 3.14159, "3.14"},
        {"%8.1f", -2.25, "    -2.2"},
        {"%-6.0f|", 7.0, "7     |"},
        {"%lf", 1.5, "1.500000"},
        {"%e", 1000.0, "1.000000e+03"},
        {"%d", 42.9, "42"},
        {"%04X", 255.0, "00FF"},
        {"%x", -1.0, "ffffffff"},
        {"%5.1f rpm", 850.0, "850.0 rpm"},
        {"100%% %1.0f", 5.0, "100% 5"},
        {"rpm", 1.0, "rpm"},
        {"%+.3g", 0.5, "+0.5"},
        {"", 2.0, ""},
        {"%s", 2.0, "2.00"},
        {"%s", 3.0, "3.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValue(c.format, c.value), c.expected) << c.format;
    }
}

// One value is passed for each format, so a star or a second conversion would read an argument
// that does not exist, and %n would write through one.
TEST(ValueFormat, DangerousFormatsFallBackToTheDefault) {
    for (const char* format : {"%s", "%n", "%s%n", "%p", "%99999f", "%*d", "%.*f", "%f %f",
                               "%3.100f", "%", "%q", "%1$d", "%hhn"}) {
        EXPECT_FALSE(IsSafeValueFormat(format)) << format;
        EXPECT_EQ(FormatValue(format, 2.5), "2.50") << format;
    }
    // Plain text without any conversion is still refused when it is this long.
    EXPECT_EQ(FormatValue(std::string(500, 'x'), 1.0), "1.00");
}

TEST(ValueFormat, NulBytesMakeNoConversion) {
    // A definition's FORMAT may hold a NUL byte; it must never reach snprintf.
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; as a plain C string, "a\0%f" would end after the
    // a and look harmless.
    for (const std::string& format : {"%5\0"s, "%\0f"s, "%5.\0f"s, "a\0%f"s, "%f\0"s, "\0"s}) {
        EXPECT_FALSE(IsSafeValueFormat(format)) << format.size();
        EXPECT_EQ(FormatValue(format, 2.5), "2.50") << format.size();
        EXPECT_EQ(FormatRawValue(format, 7), "7.00") << format.size();
    }
}

TEST(ValueFormat, RawValuesThroughBothKinds) {
    EXPECT_EQ(FormatRawValue("%d", -5), "-5");
    EXPECT_EQ(FormatRawValue("%02X", 10), "0A");
    EXPECT_EQ(FormatRawValue("%3.1f", 7), "7.0");
    EXPECT_EQ(FormatRawValue("%s", 7), "7.00");
}

// NaN and infinity have no integer value, so even %d prints them as words. The text around the
// conversion stays, but the width is dropped: %5d gives four characters.
TEST(ValueFormat, FloatsNanAndInfinityAndLongRawValues) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%3.2f", std::nan(""), "nan"}, {"%3.2f", HUGE_VAL, "inf"},
        {"%.1f", -HUGE_VAL, "-inf"},    {"%d rpm", std::nan(""), "nan rpm"},
        {"%5d", -HUGE_VAL, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.format, c.value), c.expected) << c.format;
    EXPECT_EQ(FormatRawValue("%08X", 0xFFFFFFFFLL), "FFFFFFFF");
    // 4000000000 is above the largest signed 32-bit value, so it must not pass through a signed
    // int.
    EXPECT_EQ(FormatRawValue("%u", 4000000000LL), "4000000000");
    EXPECT_EQ(FormatRawValue("%04X", -1), "FFFFFFFF"); // a signed word as before
}

TEST(ValueFormat, HugeValuesStayInTheBuffer) {
    // 1e308 has 309 digits before the point, so 30 decimals bring it to 340 characters, far beyond
    // the width of 64.
    std::string text = FormatValue("%64.30f", 1e308);
    EXPECT_FALSE(text.empty());
    EXPECT_LT(text.size(), 512u);
    EXPECT_EQ(FormatValue("%d", 1e300), "-2147483648");
}

} // namespace
