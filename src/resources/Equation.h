#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the decimal number that starts at nPos of text ends: digits and points, then an
// exponent when a digit follows its "e" and sign; nPos when none starts there. Both equation
// readers (this one and the XDF import's) take numbers so.
size_t DecimalNumberEnd(std::string_view text, size_t nPos);

// A general conversion of a raw value: an expression of X (the raw value, or the float a
// float type holds) and of named values of other items, for the conversions none of the
// eight formulas expresses.
//
// The text is outside input: numbers (decimal with an exponent, or 0x hexadecimal), X, the
// names given, + - * / and ^ (power, right to left), unary signs, brackets, and the
// functions abs, sqrt, exp, ln, log (natural), log10, sin, cos, tan, asin, acos, atan,
// floor, ceil, round, int (toward zero), min, max and pow; names and functions in any case.
// "-X^2" is -(X^2). Brackets deeper than kMaxNesting, texts longer than kMaxLength and
// anything else are refused with the reason. A division by zero and a function outside its
// domain give NaN, never a made-up number.
class CEquation {
public:
    static constexpr int kMaxNesting = 32;
    static constexpr size_t kMaxLength = 4096;

    // Compiles strText; names are the variables other than X (index i is pValues[i] of
    // Evaluate). False with the reason in strWhy; the equation is then empty.
    bool Parse(std::string_view strText, const std::vector<std::string>& names,
               std::string& strWhy);
    bool Empty() const { return m_program.empty(); }
    // The value for X = x and the named values.
    double Evaluate(double x, const double* pValues) const;
    // True when the value does not depend on X (no X in the text).
    bool UsesX() const { return m_bUsesX; }

private:
    struct Op {
        uint8_t code = 0;
        uint8_t arity = 0;
        int32_t index = 0; // a variable's index
        double value = 0.0;
    };
    std::vector<Op> m_program; // postfix
    size_t m_nStack = 0;       // the deepest the evaluation stack gets
    bool m_bUsesX = false;

    friend class CEquationCompiler;
};
