// General equations: what they compute (precedence, brackets, powers, functions, names in
// any case), what they refuse and why, and that no input makes them misbehave.
#include "resources/Equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(Equation, EvaluatesWithTheUsualPrecedence) {
    // Names and values pair up by position: Parse is given the names and Evaluate the numbers in
    // the same order, so Z reads 4 and rpm 2500. With X = 1, "x*z + RPM/1000" gives 1 * 4 + 2.5 =
    // 6.5.
    const std::vector<std::string> names = {"Z", "rpm"};
    const double values[] = {4.0, 2500.0};
    struct Case {
        const char* text;
        double x;
        double expected;
    } cases[] = {
        {"X", 7, 7},
        {"1 + 2 * 3", 0, 7},
        {"(1 + 2) * 3", 0, 9},
        {"X / 4 / 2", 16, 2}, // left to right
        {"X - 3 - 2", 10, 5},
        {"2 ^ 3 ^ 2", 0, 512}, // right to left
        {"-X ^ 2", 3, -9},     // the power first
        {"2 ^ -1", 0, 0.5},
        {"-(-X)", 5, 5},
        {"X / 256 * Z", 128, 2},    // a linked value
        {"x*z + RPM/1000", 1, 6.5}, // names in any case
        {"((((X))))", 2, 2},
        {"1.5e3 + 0x10", 0, 1516},
        {".5 * X", 4, 2},
        {"abs(X - 10)", 4, 6},
        {"SQRT(X)", 16, 4},
        {"pow(2, X) + min(X, 1) + max(3, X)", 3, 8 + 1 + 3},
        {"exp(0) + ln(1) + log10(100)", 0, 3},
        {"floor(X / 3) + ceil(0.2) + round(2.5) + int(-1.7)", 10, 3 + 1 + 3 - 1},
        {"sin(0) + cos(0) + atan(0)", 0, 1},
    };
    // The rounding row pins down the ties and signs: at X = 10 it adds 3, 1, round(2.5) = 3 (not
    // the even 2) and int(-1.7) = -1 (toward zero), which makes 6.
    for (const Case& c : cases) {
        CEquation eq;
        std::string why;
        ASSERT_TRUE(eq.Parse(c.text, names, why)) << c.text << ": " << why;
        EXPECT_DOUBLE_EQ(eq.Evaluate(c.x, values), c.expected) << c.text;
    }
}

// These texts are well formed, so Parse has to accept them; the failure shows only in the value.
// At X = 2 both 1 / (X - 2) and ln(X - 2) work on 0, where plain floating point would give an
// infinity, and the test demands NaN instead.
TEST(Equation, DivisionByZeroAndDomainErrorsAreNotANumber) {
    for (const char* text : {"X / 0", "1 / (X - 2)", "ln(X - 2)", "sqrt(-X)", "log10(0 * X)"}) {
        CEquation eq;
        std::string why;
        ASSERT_TRUE(eq.Parse(text, {}, why)) << text;
        // No names were given to Parse, so there are no linked values to pass.
        EXPECT_TRUE(std::isnan(eq.Evaluate(2, nullptr))) << text;
    }
}

TEST(Equation, RefusesWhatItCannotReadAndSaysWhy) {
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "ends early"},
        {"X +", "ends early"},
        {"(X + 1", "unbalanced brackets"},
        {"X + 1)", "unbalanced brackets"},
        {"X % 2", "has text it cannot read"},
        {"X # 2", "has text it cannot read"},
        {"X * Y", "uses a name that is not defined"},
        {"foo(X)", "uses a function it does not know"},
        {"min(X)", "gives a function too few values"},
        {"abs(X, 2)", "gives a function too many values"},
        {"1e999 * X", "has a number out of range"},
        {"0x * X", "has a number it cannot read"},
        {"1.2.3", "has a number it cannot read"},
        {std::string(40, '(') + "X" + std::string(40, ')'), "is too deeply nested"},
        {std::string(100, '-') + "X", "is too deeply nested"},
        {std::string(5000, ' ') + "X", "is too long"},
    };
    for (const Case& c : cases) {
        CEquation eq;
        std::string why;
        EXPECT_FALSE(eq.Parse(c.text, {}, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        // A refused text leaves the equation empty, even when the fault comes last, as in "X +
        // 1)".
        EXPECT_TRUE(eq.Empty());
    }
    // Within the limits: 32 brackets and long chains of powers.
    CEquation eq;
    std::string why;
    EXPECT_TRUE(eq.Parse(std::string(32, '(') + "X" + std::string(32, ')'), {}, why)) << why;
    std::string powers = "1";
    // Sixty chained powers must not count as nesting the way brackets do, of which 40 are already
    // refused above.
    for (int i = 0; i < 60; ++i)
        powers += "^1";
    EXPECT_TRUE(eq.Parse(powers, {}, why)) << why;
    EXPECT_EQ(eq.Evaluate(0, nullptr), 1.0);
    EXPECT_FALSE(eq.UsesX());
}

} // namespace
