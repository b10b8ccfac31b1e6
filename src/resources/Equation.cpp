/*
 * Compiles the text of an equation into a postfix program and runs that program for a given X.
 * Parse clears the equation and hands itself to a CEquationCompiler, whose Sum, Product, Unary and
 * Primary call one another in order of precedence and append an operation after its operands.
 * While emitting, the compiler records the greatest stack depth, and its limit on that depth is
 * what lets Evaluate use a fixed array without checking it. Parse has to succeed before Evaluate
 * can give a number; an empty program gives NaN.
 */
#include "resources/Equation.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <strings.h>

// Takes runs of digits and points without counting the points, so "1.2.3" is taken whole and it is
// left to the caller's conversion to refuse it.
size_t DecimalNumberEnd(std::string_view text, size_t nPos) {
    auto isDigit = [&](size_t p) {
        return p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]));
    };
    while (isDigit(nPos) || (nPos < text.size() && text[nPos] == '.'))
        ++nPos;
    if (nPos < text.size() && (text[nPos] == 'e' || text[nPos] == 'E')) {
        size_t p = nPos + 1;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
        // The exponent counts only with a digit behind it: "1.5e-3" ends at 6, but "2exp" ends at
        // 1 and leaves "exp" unread.
        if (isDigit(p)) {
            nPos = p;
            while (isDigit(nPos))
                ++nPos;
        }
    }
    return nPos;
}

namespace {

enum Code : uint8_t { kNumber, kX, kVar, kNeg, kAdd, kSub, kMul, kDiv, kPow, kCall };

// Unary signs and powers in a row deeper than this are no equation of a real definition;
// the limit keeps the parser's recursion and the evaluation stack small.
constexpr int kMaxChain = 64;
constexpr size_t kMaxStack = 256;

// Arity 1 uses one and arity 2 uses two, and the other pointer is null. Evaluate picks the pointer
// by arity without testing it.
struct Function {
    const char* name;
    uint8_t arity;
    double (*one)(double);
    double (*two)(double, double);
};

// Zero would give minus infinity from std::log; the test turns it, negative values and NaN into
// NaN.
double Ln(double v) {
    return v > 0.0 ? std::log(v) : NAN;
}
double Log10(double v) {
    return v > 0.0 ? std::log10(v) : NAN;
}
double Abs(double v) {
    return std::fabs(v);
}
double Sqrt(double v) {
    return std::sqrt(v);
}
double Exp(double v) {
    return std::exp(v);
}
double Sin(double v) {
    return std::sin(v);
}
double Cos(double v) {
    return std::cos(v);
}
double Tan(double v) {
    return std::tan(v);
}
double Asin(double v) {
    return std::asin(v);
}
double Acos(double v) {
    return std::acos(v);
}
double Atan(double v) {
    return std::atan(v);
}
double Floor(double v) {
    return std::floor(v);
}
double Ceil(double v) {
    return std::ceil(v);
}
double Round(double v) {
    return std::round(v);
}
double Trunc(double v) {
    return std::trunc(v);
}
double Min(double a, double b) {
    // std::fmin alone would return the other operand when one is NaN and so hide a failed
    // subexpression.
    return std::isnan(a) || std::isnan(b) ? NAN : std::fmin(a, b);
}
double Max(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? NAN : std::fmax(a, b);
}
double Pow(double a, double b) {
    return std::pow(a, b);
}

constexpr std::array<Function, 19> kFunctions = {{
    {"abs", 1, Abs, nullptr},     {"sqrt", 1, Sqrt, nullptr}, {"exp", 1, Exp, nullptr},
    {"ln", 1, Ln, nullptr},       {"log", 1, Ln, nullptr},    {"log10", 1, Log10, nullptr},
    {"sin", 1, Sin, nullptr},     {"cos", 1, Cos, nullptr},   {"tan", 1, Tan, nullptr},
    {"asin", 1, Asin, nullptr},   {"acos", 1, Acos, nullptr}, {"atan", 1, Atan, nullptr},
    {"floor", 1, Floor, nullptr}, {"ceil", 1, Ceil, nullptr}, {"round", 1, Round, nullptr},
    {"int", 1, Trunc, nullptr},   {"min", 2, nullptr, Min},   {"max", 2, nullptr, Max},
    {"pow", 2, nullptr, Pow},
}};

} // namespace

// Recursive descent over the text, emitting the postfix program as it goes.
class CEquationCompiler {
public:
    CEquationCompiler(std::string_view text, const std::vector<std::string>& names, CEquation& out)
        : m_text(text), m_names(names), m_out(out) {}

    bool Compile() {
        if (!Sum(0, 0)) return false;
        // Sum stops at the first character it cannot use, so leftover text is an error here:
        // "1+2)" leaves the bracket and "2 3" leaves the 3.
        if (!AtEnd()) return Fail(Peek(')') ? "unbalanced brackets" : "has text it cannot read");
        return true;
    }
    const std::string& Why() const { return m_strWhy; }

private:
    bool Fail(const char* pszWhy) {
        if (m_strWhy.empty()) m_strWhy = pszWhy;
        return false;
    }
    void SkipBlanks() {
        while (m_nPos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_nPos])))
            ++m_nPos;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_nPos >= m_text.size();
    }
    // Moves past blanks even when the answer is false; after true m_nPos stands on c, so callers
    // can step over it directly.
    bool Peek(char c) {
        SkipBlanks();
        return m_nPos < m_text.size() && m_text[m_nPos] == c;
    }
    // Appends one operation and follows the stack depth Evaluate will have after it. "1+2*3"
    // becomes 1 2 3 * + with depths 1, 2, 3, 2, 1, so m_nStack ends at 3. Operands must be emitted
    // before their operator, or the unsigned depth would wrap below zero.
    bool Emit(uint8_t code, int pushes, int pops, int32_t index = 0, double value = 0.0,
              uint8_t arity = 0) {
        m_out.m_program.push_back({code, arity, index, value});
        m_nDepth = m_nDepth - static_cast<size_t>(pops) + static_cast<size_t>(pushes);
        if (m_nDepth > m_out.m_nStack) m_out.m_nStack = m_nDepth;
        if (m_out.m_nStack > kMaxStack) return Fail("is too deeply nested");
        return true;
    }

    bool Sum(int nest, int chain) {
        if (!Product(nest, chain)) return false;
        while (Peek('+') || Peek('-')) {
            const bool minus = m_text[m_nPos++] == '-';
            if (!Product(nest, chain)) return false;
            // Emitting inside the loop groups from the left: 8-3-2 gives 8 3 - 2 -, which is 3.
            if (!Emit(minus ? kSub : kAdd, 1, 2)) return false;
        }
        return true;
    }
    bool Product(int nest, int chain) {
        if (!Unary(nest, chain)) return false;
        while (Peek('*') || Peek('/')) {
            const bool divide = m_text[m_nPos++] == '/';
            if (!Unary(nest, chain)) return false;
            if (!Emit(divide ? kDiv : kMul, 1, 2)) return false;
        }
        return true;
    }
    // A sign is emitted after the operand's whole power, which gives -X^2 its meaning, and the
    // exponent goes through Unary again so that 2^-3 is accepted. chain grows by one with a sign
    // or a power and is carried into brackets, so together with nest it bounds the recursion along
    // one path. 64 signs in a row pass and the 65th is refused.
    bool Unary(int nest, int chain) {
        if (chain > kMaxChain) return Fail("is too deeply nested");
        if (Peek('-') || Peek('+')) {
            const bool minus = m_text[m_nPos++] == '-';
            if (!Unary(nest, chain + 1)) return false;
            return !minus || Emit(kNeg, 1, 1);
        }
        if (!Primary(nest, chain)) return false;
        if (Peek('^')) {
            ++m_nPos;
            if (!Unary(nest, chain + 1)) return false; // right to left: 2^3^2 is 2^9
            return Emit(kPow, 1, 2);
        }
        return true;
    }
    bool Primary(int nest, int chain) {
        SkipBlanks();
        if (m_nPos >= m_text.size()) return Fail("ends early");
        const char c = m_text[m_nPos];
        if (c == '(') {
            // nest starts at 0, so 32 brackets inside one another pass and the 33rd is refused;
            // function calls count toward the same limit.
            if (nest >= CEquation::kMaxNesting) return Fail("is too deeply nested");
            ++m_nPos;
            if (!Sum(nest + 1, chain)) return false;
            if (!Peek(')')) return Fail("unbalanced brackets");
            ++m_nPos;
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Name(nest, chain);
        return Fail(c == ')' ? "unbalanced brackets" : "uses an operator it does not know");
    }
    bool Number() {
        const size_t start = m_nPos;
        double d = 0.0;
        if (m_text.substr(m_nPos, 2) == "0x" || m_text.substr(m_nPos, 2) == "0X") {
            m_nPos += 2;
            const size_t digits = m_nPos;
            while (m_nPos < m_text.size() &&
                   std::isxdigit(static_cast<unsigned char>(m_text[m_nPos])))
                ++m_nPos;
            // Sixteen hex digits fill 64 bits, the most the conversion below can take; values
            // above 2^53 may be rounded when they become a double.
            if (m_nPos == digits || m_nPos - digits > 16)
                return Fail("has a number it cannot read");
            d = static_cast<double>(std::strtoull(
                std::string(m_text.substr(digits, m_nPos - digits)).c_str(), nullptr, 16));
        } else {
            m_nPos = DecimalNumberEnd(m_text, m_nPos);
            const std::string digits(m_text.substr(start, m_nPos - start));
            char* end = nullptr;
            d = std::strtod(digits.c_str(), &end);
            // strtod has to use up the whole piece, which refuses "1.2.3" and a lone point.
            if (end != digits.c_str() + digits.size()) return Fail("has a number it cannot read");
        }
        if (!std::isfinite(d)) return Fail("has a number out of range");
        return Emit(kNumber, 1, 0, 0, d);
    }
    bool Name(int nest, int chain) {
        const size_t start = m_nPos;
        while (m_nPos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_nPos])) || m_text[m_nPos] == '_'))
            ++m_nPos;
        const std::string name(m_text.substr(start, m_nPos - start));
        // What follows decides the kind of name: with a bracket it is looked up among the
        // functions alone, without one as X or a variable, so a variable may be called "min".
        if (Peek('(')) {
            for (size_t f = 0; f < kFunctions.size(); ++f) {
                if (strcasecmp(kFunctions[f].name, name.c_str()) != 0) continue;
                if (nest >= CEquation::kMaxNesting) return Fail("is too deeply nested");
                ++m_nPos;
                for (int a = 0; a < kFunctions[f].arity; ++a) {
                    if (a > 0) {
                        if (!Peek(',')) return Fail("gives a function too few values");
                        ++m_nPos;
                    }
                    if (!Sum(nest + 1, chain)) return false;
                }
                if (Peek(',')) return Fail("gives a function too many values");
                if (!Peek(')')) return Fail("unbalanced brackets");
                ++m_nPos;
                const int arity = kFunctions[f].arity;
                return Emit(kCall, 1, arity, static_cast<int32_t>(f), 0.0,
                            static_cast<uint8_t>(arity));
            }
            return Fail("uses a function it does not know");
        }
        // X is tested before the names, so an entry called "x" in names is out of reach; among
        // equal names the first one wins.
        if (strcasecmp(name.c_str(), "X") == 0) {
            m_out.m_bUsesX = true;
            return Emit(kX, 1, 0);
        }
        for (size_t i = 0; i < m_names.size(); ++i)
            if (strcasecmp(m_names[i].c_str(), name.c_str()) == 0)
                return Emit(kVar, 1, 0, static_cast<int32_t>(i));
        return Fail("uses a name that is not defined");
    }

    std::string_view m_text;
    const std::vector<std::string>& m_names;
    CEquation& m_out;
    size_t m_nPos = 0;
    size_t m_nDepth = 0;
    std::string m_strWhy;
};

// A failed compilation leaves operations behind in this object, so it is cleared again before
// returning; strWhy is not touched on success.
bool CEquation::Parse(std::string_view strText, const std::vector<std::string>& names,
                      std::string& strWhy) {
    *this = CEquation();
    if (strText.size() > kMaxLength) {
        strWhy = "is too long";
        return false;
    }
    CEquationCompiler compiler(strText, names, *this);
    if (!compiler.Compile()) {
        strWhy = compiler.Why();
        *this = CEquation();
        return false;
    }
    return true;
}

double CEquation::Evaluate(double x, const double* pValues) const {
    std::array<double, kMaxStack + 1> stack;
    size_t n = 0;
    for (const Op& op : m_program) {
        switch (op.code) {
        case kNumber:
            stack[n++] = op.value;
            break;
        case kX:
            stack[n++] = x;
            break;
        case kVar:
            // pValues must hold an entry for each name given to Parse; a null pointer gives NaN
            // for a variable.
            stack[n++] = pValues ? pValues[op.index] : NAN;
            break;
        case kNeg:
            stack[n - 1] = -stack[n - 1];
            break;
        case kAdd:
            --n;
            // After the decrement stack[n] is still the right operand and stack[n - 1] the left,
            // which takes the result.
            stack[n - 1] += stack[n];
            break;
        case kSub:
            --n;
            stack[n - 1] -= stack[n];
            break;
        case kMul:
            --n;
            stack[n - 1] *= stack[n];
            break;
        case kDiv:
            --n;
            stack[n - 1] = stack[n] == 0.0 ? NAN : stack[n - 1] / stack[n];
            break;
        case kPow:
            --n;
            stack[n - 1] = std::pow(stack[n - 1], stack[n]);
            break;
        case kCall: {
            const Function& f = kFunctions[static_cast<size_t>(op.index)];
            if (op.arity == 1) {
                stack[n - 1] = f.one(stack[n - 1]);
            } else {
                --n;
                stack[n - 1] = f.two(stack[n - 1], stack[n]);
            }
            break;
        }
        default:
            return NAN;
        }
    }
    // A program from Parse leaves exactly one value; an empty one leaves none.
    return n == 1 ? stack[0] : NAN;
}
