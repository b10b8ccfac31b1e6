/*
 * Turns the text of a conversion equation into a formula number, scale and offset that survive
 * being stored in single precision. A recursive descent parser folds the text directly into one
 * Term, without a syntax tree, and gives up as soon as a step leaves the three forms a Term can
 * hold. ScalingOfEquation then picks the formula, rounds the numbers as a definition file would,
 * and accepts them only if they still match the equation closely. A refusal carries a phrase
 * saying why.
 */
#include "io/XdfEquation.h"

#include "resources/Equation.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// Brackets deeper than this are no equation of a real definition.
constexpr int kMaxNesting = 32;
// Relative error a stored Scale may carry; single precision holds about 6e-8.
constexpr double kTolerance = 1e-6;

// a*X + b (kAffine), a/X + b (kReciprocal) or b alone (kConstant).
struct Term {
    enum Kind { kConstant, kAffine, kReciprocal } kind = kConstant;
    // Stays zero for a constant, which lets Add and Negate treat the three kinds alike.
    double a = 0.0;
    double b = 0.0;
};

// Each level reads the operators of one precedence and calls the next: Sum, Product, Unary,
// Primary, and back to Sum inside brackets. A method that returns false ends the whole parse, so
// the Term it was filling must not be used.
class CParser {
public:
    CParser(std::string_view text, std::span<const std::string> vars)
        : m_text(text), m_vars(vars) {}

    bool Parse(Term& t) {
        if (!Sum(t, 0)) return false;
        SkipBlanks();
        // Text left over, as in "X X", fails here without a reason; ScalingOfEquation supplies a
        // general one.
        return m_nPos == m_text.size();
    }
    const std::string& Why() const { return m_strWhy; }

private:
    void SkipBlanks() {
        while (m_nPos < m_text.size() && (m_text[m_nPos] == ' ' || m_text[m_nPos] == '\t' ||
                                          m_text[m_nPos] == '\r' || m_text[m_nPos] == '\n'))
            ++m_nPos;
    }
    bool Fail(const char* pszWhy) {
        if (m_strWhy.empty()) m_strWhy = pszWhy;
        return false;
    }
    // Moves past blanks even when the answer is no, and on yes leaves m_nPos on the character,
    // which callers then consume themselves.
    bool Peek(char c) {
        SkipBlanks();
        return m_nPos < m_text.size() && m_text[m_nPos] == c;
    }

    bool Sum(Term& t, int depth) {
        if (!Product(t, depth)) return false;
        while (Peek('+') || Peek('-')) {
            const bool minus = m_text[m_nPos++] == '-';
            Term r;
            if (!Product(r, depth)) return false;
            if (minus) Negate(r);
            if (!Add(t, r)) return false;
        }
        return true;
    }
    bool Product(Term& t, int depth) {
        if (!Unary(t, depth)) return false;
        // Folding from the left makes 100/2*X equal 50*X, not 100/(2*X).
        while (Peek('*') || Peek('/')) {
            const bool divide = m_text[m_nPos++] == '/';
            Term r;
            if (!Unary(r, depth)) return false;
            if (!(divide ? Divide(t, r) : Multiply(t, r))) return false;
        }
        return true;
    }
    bool Unary(Term& t, int depth) {
        if (Peek('-') || Peek('+')) {
            const bool minus = m_text[m_nPos++] == '-';
            // Signs count towards the depth as brackets do, so a long run of them cannot recurse
            // without limit.
            if (depth > kMaxNesting) return Fail("nested too deeply");
            if (!Unary(t, depth + 1)) return false;
            if (minus) Negate(t);
            return true;
        }
        return Primary(t, depth);
    }
    bool Primary(Term& t, int depth) {
        SkipBlanks();
        if (m_nPos >= m_text.size()) return Fail("ends early");
        const char c = m_text[m_nPos];
        if (c == '(') {
            if (depth >= kMaxNesting) return Fail("nested too deeply");
            ++m_nPos;
            if (!Sum(t, depth + 1)) return false;
            if (!Peek(')')) return Fail("unbalanced brackets");
            ++m_nPos;
            return true;
        }
        if ((c >= '0' && c <= '9') || c == '.') return Number(t);
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = m_nPos;
            while (
                m_nPos < m_text.size() &&
                (std::isalnum(static_cast<unsigned char>(m_text[m_nPos])) || m_text[m_nPos] == '_'))
                ++m_nPos;
            const std::string name(m_text.substr(start, m_nPos - start));
            // A function name such as "sin" also ends here, since it is read as a name before its
            // bracket is seen.
            if (!IsValueVar(name)) return Fail("uses another value or a function");
            t = {Term::kAffine, 1.0, 0.0};
            return true;
        }
        return Fail("uses an operator no formula has");
    }
    bool Number(Term& t) {
        // Decimal numbers with an optional exponent; strtod would also take hexadecimal
        // and "inf", which no equation means.
        const size_t start = m_nPos;
        m_nPos = DecimalNumberEnd(m_text, m_nPos);
        const std::string digits(m_text.substr(start, m_nPos - start));
        char* end = nullptr;
        const double d = std::strtod(digits.c_str(), &end);
        // The whole run of digits must convert, and an overflow such as 1e999 becomes infinite and
        // is refused.
        if (end != digits.c_str() + digits.size() || !std::isfinite(d))
            return Fail("has a number out of range");
        t = {Term::kConstant, 0.0, d};
        return true;
    }
    bool IsValueVar(const std::string& name) const {
        // With no names given, only X stands for the value; case is ignored either way.
        if (m_vars.empty()) return strcasecmp(name.c_str(), "X") == 0;
        for (const std::string& v : m_vars)
            if (strcasecmp(v.c_str(), name.c_str()) == 0) return true;
        return false;
    }

    static void Negate(Term& t) {
        t.a = -t.a;
        t.b = -t.b;
    }
    bool Add(Term& t, const Term& r) {
        // X + 1/X has no single form and is refused, while a constant takes the other side's kind:
        // 5 + 2*X becomes a = 2, b = 5.
        if (t.kind != Term::kConstant && r.kind != Term::kConstant && t.kind != r.kind)
            return Fail("is not of a form the formulas have");
        if (t.kind == Term::kConstant) t.kind = r.kind;
        t.a += r.a;
        t.b += r.b;
        return Finite(t);
    }
    bool Multiply(Term& t, const Term& r) {
        if (t.kind != Term::kConstant && r.kind != Term::kConstant)
            return Fail("is not of a form the formulas have");
        const Term& c = t.kind == Term::kConstant ? t : r;
        const Term& v = t.kind == Term::kConstant ? r : t;
        // Copied because c may refer to t, which the next statement overwrites.
        const double k = c.b;
        t = {v.kind, v.a * k, v.b * k};
        return Finite(t);
    }
    bool Divide(Term& t, const Term& r) {
        if (r.kind == Term::kConstant) {
            if (r.b == 0.0) return Fail("divides by zero");
            t.a /= r.b;
            t.b /= r.b;
            return Finite(t);
        }
        // k / (a*X) = (k/a) / X and k / (a/X) = (k/a) * X; nothing else divides exactly.
        if (t.kind != Term::kConstant || r.b != 0.0 || r.a == 0.0)
            return Fail("is not of a form the formulas have");
        // For 100/(2*X), k is 50 and the result is 50/X; for 6/(2/X), it is 3*X.
        const double k = t.b / r.a;
        t = {r.kind == Term::kAffine ? Term::kReciprocal : Term::kAffine, k, 0.0};
        return Finite(t);
    }
    bool Finite(const Term& t) {
        if (std::isfinite(t.a) && std::isfinite(t.b)) return true;
        return Fail("has a number out of range");
    }

    std::string_view m_text;
    std::span<const std::string> m_vars;
    size_t m_nPos = 0;
    std::string m_strWhy;
};

// v as stored, cut to the largest single-precision real when beyond it.
double Stored(double v, bool& bClamped) {
    // Also catches an infinite v, which 1.0 / a can give for a tiny factor.
    if (std::fabs(v) > FLT_MAX) {
        bClamped = true;
        return AsStoredReal(std::copysign(FLT_MAX, v));
    }
    return AsStoredReal(v);
}

// The exact value must not be zero; ScalingOfEquation ensures this by refusing a zero factor
// first.
double RelativeError(double stored, double exact) {
    return std::fabs(stored - exact) / std::fabs(exact);
}

} // namespace

double AsStoredReal(double dValue) {
    // A whole number of up to seven digits prints exactly and reads back as the nearest
    // float, which the conversion gives as well; most factors and offsets are such numbers.
    if (dValue == std::trunc(dValue) && std::fabs(dValue) < 1e7)
        return static_cast<double>(static_cast<float>(dValue));
    // "%f" keeps six decimals, so 0.00001234 comes back as about 0.000012 and anything below half
    // a millionth as zero. The largest double needs over 300 digits, hence the buffer size.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", dValue);
    return static_cast<double>(std::strtof(buf, nullptr));
}

XdfScaling ScalingOfEquation(std::string_view equation, std::span<const std::string> valueVars) {
    XdfScaling s;
    Term t;
    CParser parser(equation, valueVars);
    if (!parser.Parse(t)) {
        s.strWhy = parser.Why().empty() ? "is not of a form the formulas have" : parser.Why();
        return s;
    }
    // A zero factor is tested as well because X - X or 0*X keeps its kind although the value has
    // cancelled out.
    if (t.kind == Term::kConstant || t.a == 0.0) {
        s.strWhy = "does not depend on the value";
        return s;
    }
    const bool negative = t.a < 0.0;
    const double a = std::fabs(t.a);
    bool clamped = false;
    s.dOffset = Stored(t.b, clamped);
    if (t.kind == Term::kReciprocal) {
        // Scale / X + Offset (3) or Offset - Scale / X (7).
        s.nFormula = negative ? 7 : 3;
        s.dScale = Stored(a, clamped);
    } else {
        // X * Scale (0, 4) or X / Scale (1, 5): whichever the stored Scale keeps better,
        // multiplying for factors of 1 and more when both are exact.
        bool c0 = false, c1 = false;
        const double s0 = Stored(a, c0);
        const double s1 = Stored(1.0 / a, c1);
        // A scale that rounds to zero counts as a total loss, which also avoids dividing by it.
        // For a = 0.1 the stored factor is slightly off while 1/a = 10 is exact, so formula 1 with
        // Scale 10 wins.
        const double e0 = s0 == 0.0 ? 1.0 : RelativeError(s0, a);
        const double e1 = s1 == 0.0 ? 1.0 : RelativeError(1.0 / s1, a);
        const bool divide = e1 < e0 || (e1 == e0 && a < 1.0);
        s.nFormula = (divide ? 1 : 0) + (negative ? 4 : 0);
        s.dScale = divide ? s1 : s0;
        // Only the clamping of the chosen scale matters; the rejected candidate may have
        // overflowed harmlessly.
        clamped = clamped || (divide ? c1 : c0);
    }
    // Turns the stored scale back into the factor it stands for, so that it can be compared with
    // a.
    const double scale = s.nFormula == 1 || s.nFormula == 5 ? 1.0 / s.dScale : s.dScale;
    if (clamped) {
        // A definition file keeps single precision: a clamped factor would be another one.
        s.bClamped = true;
        s.strWhy = "has a factor or offset beyond single precision";
        return s;
    }
    if (s.dScale == 0.0 || RelativeError(scale, a) > kTolerance) {
        s.strWhy = "has a factor a definition file cannot keep";
        return s;
    }
    // The tolerance is absolute for offsets up to 1 and relative above, so an offset of zero or
    // near it needs no division: 0.1234567 stored as 0.123457 passes.
    if (std::fabs(s.dOffset - t.b) > kTolerance * std::max(1.0, std::fabs(t.b))) {
        s.strWhy = "has an offset a definition file cannot keep";
        return s;
    }
    s.bExact = true;
    return s;
}
