// The value conversion against a brute-force search over every raw value of every data
// type and formula: would catch a value cut to the step below, a wrong tie, a wrapped or
// clipped value stored instead of refused, or a refusal of a value half a step from a limit.
#include "resources/RawConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kTypes[] = {0x01, 0x11, 0x02, 0x22, 0x12, 0x32};

// Every raw value of the type with its engineering value, in rising engineering value
// (equal values side by side, the raw value nearer zero first), and the searches over them.
struct Oracle {
    explicit Oracle(const ValueScaling& s) : scaling(s) {
        const RawLimits limits = RawLimitsOf(s.nType);
        for (int64_t r = limits.nMin; r <= limits.nMax; ++r)
            points.push_back({s.ToEng(r), std::llabs(r), r});
        std::sort(points.begin(), points.end());
    }
    // The nearest raw value; of equal distances the one farther from zero. The nearest
    // engineering values lie next to e in the sorted order.
    int64_t Nearest(double e) const {
        const size_t k = static_cast<size_t>(
            std::lower_bound(points.begin(), points.end(), Point{e, -1, 0}) - points.begin());
        const Point* best = &points[std::min(k, points.size() - 1)];
        for (size_t j = k > 3 ? k - 3 : 0; j < std::min(k + 3, points.size()); ++j) {
            const Point& p = points[j];
            const double d = std::fabs(p.eng - e), db = std::fabs(best->eng - e);
            // Distances equal up to the rounding of the sums are a tie.
            const double tie = 1e-9 * std::fabs(p.eng - best->eng);
            if (d < db - tie || (d <= db + tie && p.magnitude > best->magnitude)) best = &p;
        }
        return best->raw;
    }
    // The raw value at the highest (bHigh) or lowest engineering value (of equal ones the
    // one farther from zero), and the distance to the nearest other engineering value.
    void End(bool bHigh, int64_t& raw, double& eng, double& step) const {
        size_t at = bHigh ? points.size() - 1 : 0;
        if (!bHigh)
            while (at + 1 < points.size() && points[at + 1].eng == points[0].eng)
                ++at;
        raw = points[at].raw;
        eng = points[at].eng;
        step = std::numeric_limits<double>::infinity();
        for (const Point& p : points)
            if (p.eng != eng) step = std::min(step, std::fabs(p.eng - eng));
    }
    struct Point {
        double eng;
        int64_t magnitude, raw;
        bool operator<(const Point& o) const {
            return eng != o.eng ? eng < o.eng : magnitude < o.magnitude;
        }
    };
    ValueScaling scaling;
    std::vector<Point> points;
};

std::string Name(const ValueScaling& s) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "type 0x%02X formula %d scale %g offset %g", s.nType, s.nFormula,
                  s.dScale, s.dOffset);
    return buf;
}

// Scalings with exact binary steps, so that the midpoints below are exact ties.
std::vector<ValueScaling> Scalings() {
    std::vector<ValueScaling> out;
    for (int formula = 0; formula < 8; ++formula)
        for (int type : kTypes) {
            const bool bReciprocal = formula == 3 || formula == 7;
            out.push_back({type, formula, bReciprocal ? 1024.0 : 0.25, 10.0});
            out.push_back({type, formula, bReciprocal ? -64.0 : -4.0, -3.0});
        }
    return out;
}

// Built once: two tests search them.
const std::vector<Oracle>& Oracles() {
    static const std::vector<Oracle> oracles = [] {
        std::vector<Oracle> out;
        for (const ValueScaling& s : Scalings())
            out.emplace_back(s);
        return out;
    }();
    return oracles;
}

TEST(RawConversion, NearestRawValueOfEveryFormulaAndType) {
    for (const Oracle& oracle : Oracles()) {
        const ValueScaling& s = oracle.scaling;
        std::vector<double> values;
        // Engineering values of raw values, the midpoints between neighbours (ties), and
        // values a little off either.
        const RawLimits limits = RawLimitsOf(s.nType);
        for (int64_t r : {limits.nMin, int64_t{-2}, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2},
                          int64_t{3}, int64_t{100}, limits.nMax - 1}) {
            if (r < limits.nMin || r >= limits.nMax) continue;
            const double e = s.ToEng(r), f = s.ToEng(r + 1);
            for (double v : {e, (e + f) / 2, e + (f - e) * 0.3, e + (f - e) * 0.7})
                values.push_back(v);
        }
        for (double v : values) {
            const RawConversion c = ConvertToRaw(s, v);
            ASSERT_TRUE(c.Stored()) << Name(s) << " value " << v;
            EXPECT_EQ(c.nRaw, oracle.Nearest(v)) << Name(s) << " value " << v;
        }
    }
}

TEST(RawConversion, LimitsHalfAStepBeyondAndOneStepPast) {
    for (const Oracle& oracle : Oracles()) {
        const ValueScaling& s = oracle.scaling;
        for (bool bHigh : {false, true}) {
            int64_t raw = 0;
            double eng = 0, step = 0;
            oracle.End(bHigh, raw, eng, step);
            const double out = bHigh ? 1.0 : -1.0;
            const std::string where = Name(s) + (bHigh ? " highest" : " lowest");
            for (double v : {eng, eng + out * step * 0.5}) {
                const RawConversion c = ConvertToRaw(s, v);
                EXPECT_TRUE(c.Stored()) << where << " " << v;
                EXPECT_EQ(c.nRaw, raw) << where << " " << v;
            }
            const RawConversion past = ConvertToRaw(s, eng + out * step);
            EXPECT_EQ(past.status, RawConversion::kBeyond) << where;
            EXPECT_DOUBLE_EQ(bHigh ? past.range.dHighest : past.range.dLowest, eng) << where;
        }
        for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
            EXPECT_EQ(ConvertToRaw(s, v).status, RawConversion::kNotFinite) << Name(s) << v;
        ValueScaling zero = s;
        zero.dScale = 0.0;
        EXPECT_EQ(ConvertToRaw(zero, s.dOffset).status, RawConversion::kNoScaling) << Name(zero);
        EXPECT_EQ(ConvertToRaw(zero, 1.0).status, RawConversion::kNoScaling) << Name(zero);
    }
}

TEST(RawConversion, ValuesATunerTypes) {
    struct Case {
        ValueScaling scaling;
        double value;
        RawConversion::Status status;
        int64_t raw;
    } cases[] = {
        // Fuel table of a 56K image: byte, step 1/128, largest value 1.992.
        {{0x01, 0, 1.0 / 128, 0.0}, 2.5, RawConversion::kBeyond, 0},
        {{0x01, 0, 1.0 / 128, 0.0}, 5.0, RawConversion::kBeyond, 0},
        {{0x01, 0, 1.0 / 128, 0.0}, -1.0, RawConversion::kBeyond, 0},
        {{0x01, 0, 1.0 / 128, 0.0}, 0.999, RawConversion::kStored, 128},
        {{0x01, 0, 1.0 / 128, 0.0}, 0.9, RawConversion::kStored, 115},
        {{0x01, 0, 1.0 / 128, 0.0}, 0.85, RawConversion::kStored, 109},
        {{0x01, 0, 1.0 / 128, 0.0}, 1.992, RawConversion::kStored, 255},
        // Engine speed in steps of 4 (formula 1, Scale 0.25): 6000 is raw 1500 exactly, 5999
        // is nearer 6000 than 5996.
        {{0x02, 1, 0.25, 0.0}, 5999.0, RawConversion::kStored, 1500},
        {{0x02, 1, 0.25, 0.0}, 5997.0, RawConversion::kStored, 1499},
        // A Scale read from a definition in single precision: 2.0 is raw 20, not 19.
        {{0x01, 0, static_cast<double>(0.1f), 0.0}, 2.0, RawConversion::kStored, 20},
        // 0.15 with Scale 0.1 is a tie up to the decimal rounding: away from zero.
        {{0x11, 0, 0.1, 0.0}, 0.15, RawConversion::kStored, 2},
        {{0x11, 0, 0.1, 0.0}, -0.15, RawConversion::kStored, -2},
        // Spark advance, signed byte in quarter degrees: 130 degrees is past 31.75.
        {{0x11, 0, 0.25, 0.0}, 130.0, RawConversion::kBeyond, 0},
        {{0x11, 0, 0.25, 0.0}, -32.125, RawConversion::kStored, -128},
        // Reciprocal: raw 0 reads as 1, so 11 (Scale 10, Offset 1) is raw 1, never 0; near
        // the Offset lies the largest raw value.
        {{0x01, 3, 10.0, 1.0}, 11.0, RawConversion::kStored, 1},
        {{0x01, 3, 10.0, 1.0}, 1.0392, RawConversion::kStored, 255},
        {{0x01, 3, 10.0, 1.0}, 1.0, RawConversion::kBeyond, 0}, // the Offset: no raw value
        {{0x01, 3, 10.0, 0.0}, 4.0, RawConversion::kStored, 3}, // 2.5 lies nearer 3.33 than 5
        // A formula outside the table gives every raw value the same value.
        {{0x01, 8, 1.0, 0.0}, 0.0, RawConversion::kNoScaling, 0},
    };
    for (const Case& c : cases) {
        const RawConversion r = ConvertToRaw(c.scaling, c.value);
        EXPECT_EQ(r.status, c.status) << Name(c.scaling) << " value " << c.value;
        if (c.status == RawConversion::kStored) EXPECT_EQ(r.nRaw, c.raw) << c.value;
    }
    const StorableRange fuel = StorableRangeOf({0x01, 0, 1.0 / 128, 0.0});
    EXPECT_DOUBLE_EQ(fuel.dLowest, 0.0);
    EXPECT_DOUBLE_EQ(fuel.dHighest, 255.0 / 128);
}

TEST(RawConversion, StepsStopAtTheLimitsAndRawValuesAreChecked) {
    struct Case {
        int type;
        int64_t raw, delta, expected;
    } cases[] = {
        {0x01, 255, 1, 255},
        {0x01, 250, 10, 255},
        {0x01, 3, -5, 0},
        {0x11, 127, 1, 127},
        {0x11, -128, -1, -128},
        {0x11, -100, 50, -50},
        {0x02, 65535, 1, 65535},
        {0x22, 1, -2, 0},
        {0x12, 32767, 1, 32767},
        {0x32, -32768, -1000, -32768},
        {0x12, 0, INT64_MAX, 32767},
        {0x12, 0, INT64_MIN, -32768},
        {0x05, 255, 1, 255}, // a code outside the table reads and writes one unsigned byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepRaw(c.type, c.raw, c.delta), c.expected)
            << std::hex << c.type << std::dec << " " << c.raw << " + " << c.delta;
    EXPECT_TRUE(CheckRaw({0x11, 0, 1, 0}, -128).Stored());
    EXPECT_FALSE(CheckRaw({0x11, 0, 1, 0}, 128).Stored());
    EXPECT_FALSE(CheckRaw({0x02, 0, 1, 0}, -1).Stored());
}

TEST(RawConversion, LongsConvertToTheNearestRawValueOrAreRefused) {
    struct Case {
        ValueScaling scaling;
        double value;
        RawConversion::Status status;
        int64_t raw;
    } cases[] = {
        {{0x04, 0, 1.0, 0.0}, 4294967295.0, RawConversion::kStored, 0xFFFFFFFF},
        {{0x24, 0, 1.0, 0.0}, 4294967295.4, RawConversion::kStored, 0xFFFFFFFF},
        {{0x04, 0, 1.0, 0.0}, 4294967296.0, RawConversion::kBeyond, 0},
        {{0x04, 0, 1.0, 0.0}, -0.6, RawConversion::kBeyond, 0},
        {{0x14, 0, 1.0, 0.0}, -2147483648.0, RawConversion::kStored, INT32_MIN},
        {{0x34, 0, 1.0, 0.0}, 2147483647.5, RawConversion::kStored, INT32_MAX}, // a tie at the top
        {{0x34, 0, 1.0, 0.0}, 2147483648.6, RawConversion::kBeyond, 0},
        {{0x14, 1, 65536.0, 0.0}, 1.0000152, RawConversion::kStored, 65537},
        {{0x04, 3, 1000.0, 0.0}, 0.001, RawConversion::kStored, 1000000},
    };
    for (const Case& c : cases) {
        const RawConversion r = ConvertToRaw(c.scaling, c.value);
        EXPECT_EQ(r.status, c.status) << std::hex << c.scaling.nType << std::dec << " " << c.value;
        if (c.status == RawConversion::kStored) EXPECT_EQ(r.nRaw, c.raw) << c.value;
    }
    EXPECT_EQ(StepRaw(0x04, 0xFFFFFFFF, 1), 0xFFFFFFFF);
    EXPECT_EQ(StepRaw(0x14, INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(ValueScaling({0x04, 1, 2.0, 0.0}).ToEng(0xFFFFFFFF), 2147483647.5);
}

TEST(RawConversion, FloatsStoreTheNearestFloatAndNeverNanOrInfinity) {
    const float fMax = std::numeric_limits<float>::max();
    const float fInf = std::numeric_limits<float>::infinity();
    const int64_t nan = 0x7FC00000, inf = 0x7F800000, minusInf = 0xFF800000;
    struct Case {
        ValueScaling scaling;
        double value;
        RawConversion::Status status;
        int64_t raw;
    } cases[] = {
        {{0x44, 0, 1.0, 0.0}, 1.5, RawConversion::kStored, 0x3FC00000},
        {{0x64, 0, 1.0, 0.0}, 0.1, RawConversion::kStored, 0x3DCCCCCD}, // the nearest float
        {{0x44, 0, 1.0, 0.0}, -0.0, RawConversion::kStored, 0},         // never a negative zero
        {{0x44, 0, 2.0, 1.0}, 4.0, RawConversion::kStored, 0x3FC00000}, // through the formula
        {{0x44, 1, 10.0, 0.0}, 0.15, RawConversion::kStored, 0x3FC00000},
        {{0x44, 0, 1.0, 0.0}, fMax, RawConversion::kStored, 0x7F7FFFFF},
        {{0x44, 0, 1.0, 0.0}, -double(fMax), RawConversion::kStored, 0xFF7FFFFF},
        {{0x44, 0, 1.0, 0.0}, 1e39, RawConversion::kBeyond, 0},
        {{0x44, 0, 1.0, 0.0}, std::nan(""), RawConversion::kNotFinite, 0},
        {{0x44, 0, 1.0, 0.0}, HUGE_VAL, RawConversion::kNotFinite, 0},
        {{0x44, 0, 0.0, 0.0}, 1.0, RawConversion::kNoScaling, 0},
        {{0x44, 3, 1.0, 0.0}, 0.0, RawConversion::kBeyond, 0}, // 1/X is never 0
    };
    for (const Case& c : cases) {
        const RawConversion r = ConvertToRaw(c.scaling, c.value);
        EXPECT_EQ(r.status, c.status) << std::hex << c.scaling.nType << std::dec << " " << c.value;
        if (c.status == RawConversion::kStored) EXPECT_EQ(r.nRaw, c.raw) << c.value;
    }
    // Shown as they are: NaN and infinity read from the image stay NaN and infinity.
    const ValueScaling plain{0x44, 0, 2.0, 1.0};
    EXPECT_TRUE(std::isnan(plain.ToEng(nan)));
    EXPECT_EQ(plain.ToEng(inf), HUGE_VAL);
    EXPECT_EQ(plain.ToEng(minusInf), -HUGE_VAL);
    EXPECT_EQ(ValueScaling({0x64, 0, 1.0, 0.0}).ToEng(0x3FC00000), 1.5);
    // Pasted from another item: a finite float goes in, NaN and infinity never do.
    EXPECT_TRUE(CheckRaw(plain, 0x3FC00000).Stored());
    EXPECT_EQ(CheckRaw(plain, nan).status, RawConversion::kNotFinite);
    EXPECT_EQ(CheckRaw(plain, minusInf).status, RawConversion::kNotFinite);
    // Inc / Dec move the value by whole units and stop at the largest floats.
    EXPECT_EQ(StepRaw(0x44, 0x3FC00000, 1), 0x40200000);  // 1.5 + 1 = 2.5
    EXPECT_EQ(StepRaw(0x44, 0x3FC00000, -2), 0xBF000000); // -0.5
    EXPECT_EQ(StepRaw(0x44, FloatBits(fMax), 1), 0x7F7FFFFF);
    EXPECT_EQ(StepRaw(0x44, FloatBits(-fMax), INT64_MIN), 0xFF7FFFFF);
    EXPECT_EQ(StepRaw(0x44, nan, 1), nan);
    EXPECT_EQ(StepRaw(0x44, FloatBits(fInf), -1), inf);
}

} // namespace
