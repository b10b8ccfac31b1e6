#include "resources/ValueFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int kMaxWidth = 64;
constexpr int kMaxPrecision = 30;
constexpr size_t kMaxFormatLength = 200;

enum class ConvKind { None, Real, Integer };

struct ParsedFormat {
    bool bValid = false;
    ConvKind kind = ConvKind::None;
    std::string prefix;     // literal text before the conversion ("%%" kept escaped)
    std::string conversion; // rebuilt conversion without length letters, e.g. "%-8.3f"
    std::string suffix;
    std::string full; // prefix + conversion + suffix, what snprintf is given
    std::string wide; // the same with a long long integer conversion
};

// Reads a run of at most two digits; false when there are more or the value is too big.
bool ReadNumber(const std::string& s, size_t& i, int nMax, int& nValue) {
    nValue = 0;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (++digits > 2) return false;
        nValue = nValue * 10 + (s[i] - '0');
        ++i;
    }
    return nValue <= nMax;
}

// strchr also finds the terminator, so a NUL byte from a definition would pass as a member.
bool IsOneOf(char c, const char* pSet) {
    return c != '\0' && std::strchr(pSet, c) != nullptr;
}

ParsedFormat Parse(const std::string& s) {
    ParsedFormat out;
    if (s.size() > kMaxFormatLength) return out;
    // A NUL byte would cut the text snprintf sees, conversion and all.
    if (s.find('\0') != std::string::npos) return out;
    std::string* literal = &out.prefix;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c != '%') {
            literal->push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '%') {
            literal->append("%%");
            i += 2;
            continue;
        }
        if (out.kind != ConvKind::None) return out; // a second conversion
        size_t j = i + 1;
        std::string conv = "%";
        while (j < s.size() && IsOneOf(s[j], "-+ #0"))
            conv.push_back(s[j++]);
        int width = 0, precision = 0;
        size_t start = j;
        if (!ReadNumber(s, j, kMaxWidth, width)) return out;
        conv.append(s, start, j - start);
        if (j < s.size() && s[j] == '.') {
            ++j;
            start = j;
            if (!ReadNumber(s, j, kMaxPrecision, precision)) return out;
            conv.push_back('.');
            conv.append(s, start, j - start);
        }
        while (j < s.size() && (s[j] == 'h' || s[j] == 'l' || s[j] == 'L'))
            ++j;
        if (j >= s.size()) return out;
        char type = s[j];
        if (IsOneOf(type, "fFeEgGaA"))
            out.kind = ConvKind::Real;
        else if (IsOneOf(type, "diouxX"))
            out.kind = ConvKind::Integer;
        else
            return out;
        conv.push_back(type);
        out.conversion = conv;
        literal = &out.suffix;
        i = j + 1;
    }
    out.bValid = true;
    out.full = out.prefix + out.conversion + out.suffix;
    if (out.kind == ConvKind::Integer) {
        std::string conv = out.conversion;
        conv.insert(conv.size() - 1, "ll");
        out.wide = out.prefix + conv + out.suffix;
    }
    return out;
}

int ToInt(double d) {
    if (!(d > -2147483649.0 && d < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

std::string Render(const ParsedFormat& f, double dValue, long long nRaw, bool bRealArg) {
    // A raw value beyond 32 bits (an unsigned long) goes through the long long conversion;
    // the others as before, so "%04X" of a signed word -1 stays "FFFFFFFF".
    const bool bWide = !bRealArg && (nRaw < INT_MIN || nRaw > INT_MAX);
    const std::string& fmt = bWide ? f.wide : f.full;
    // NaN and infinity (a float type) are shown as such, never as a made-up integer.
    if (bRealArg && f.kind == ConvKind::Integer && !std::isfinite(dValue))
        return f.prefix + (std::isnan(dValue) ? "nan" : dValue < 0 ? "-inf" : "inf") + f.suffix;
    char buf[512];
    int n;
    // The format was rebuilt from the accepted pieces above, so it carries exactly one
    // conversion of the kind the argument is given as.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (f.kind == ConvKind::Real)
        n = std::snprintf(buf, sizeof buf, fmt.c_str(), bRealArg ? dValue : double(nRaw));
    else if (bWide)
        n = std::snprintf(buf, sizeof buf, fmt.c_str(), nRaw);
    else if (f.kind == ConvKind::Integer)
        n = std::snprintf(buf, sizeof buf, fmt.c_str(),
                          bRealArg ? ToInt(dValue) : static_cast<int>(nRaw));
    else
        n = std::snprintf(buf, sizeof buf, fmt.c_str(), 0);
#pragma GCC diagnostic pop
    if (n < 0) return {};
    return std::string(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

const ParsedFormat& DefaultFormat() {
    static const ParsedFormat f = Parse(kDefaultValueFormat);
    return f;
}

// Views and exports format many values through the same few formats, often taking turns
// (a function's X and Y axes, the parameters of a list): keep the last few parsed per
// thread. An entry holds the format as given and what it was accepted as.
const ParsedFormat& Accepted(const std::string& strFormat) {
    struct Entry {
        bool bUsed = false;
        std::string strText;
        ParsedFormat parsed;
    };
    constexpr size_t kEntries = 8;
    thread_local Entry t_entries[kEntries];
    thread_local size_t t_nNext = 0;
    for (Entry& e : t_entries)
        if (e.bUsed && e.strText == strFormat) return e.parsed;
    Entry& e = t_entries[t_nNext];
    t_nNext = (t_nNext + 1) % kEntries;
    e.parsed = Parse(strFormat);
    if (!e.parsed.bValid) e.parsed = DefaultFormat();
    e.strText = strFormat;
    e.bUsed = true;
    return e.parsed;
}

} // namespace

bool IsSafeValueFormat(const std::string& strFormat) {
    return Parse(strFormat).bValid;
}

std::string FormatValue(const std::string& strFormat, double dValue) {
    return Render(Accepted(strFormat), dValue, 0, true);
}

std::string FormatRawValue(const std::string& strFormat, long long nRaw) {
    return Render(Accepted(strFormat), 0.0, nRaw, false);
}
