#include "io/XdfText.h"

#include <array>

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Writes the UTF-8 form of cp at p; returns the position after it.
char* PutUtf8(char* p, uint32_t cp) {
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return p;
}

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is
// dropped. Written into room for the longest form (3 bytes a unit, 4 a pair) and cut to
// size: a definition is megabytes of mostly ASCII, and this loop is one of the import's
// larger costs.
std::string FromUtf16(std::span<const uint8_t> bytes, bool bBigEndian) {
    const size_t n = bytes.size() / 2;
    std::string out(3 * n + 4, '\0');
    char* p = out.data();
    const uint8_t* in = bytes.data();
    const size_t hi = bBigEndian ? 0 : 1, lo = 1 - hi;
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = static_cast<uint32_t>(in[2 * i + hi]) << 8 | in[2 * i + lo];
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const uint32_t v = static_cast<uint32_t>(in[2 * i + 2 + hi]) << 8 | in[2 * i + 2 + lo];
            if (v >= 0xDC00 && v <= 0xDFFF) {
                p = PutUtf8(p, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        p = PutUtf8(p, u);
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
}

// The length of the well-formed UTF-8 sequence at p (0 when it is not one).
size_t Utf8SequenceLength(const std::string& s, size_t p) {
    const auto c = static_cast<unsigned char>(s[p]);
    size_t len = 0;
    uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (p + len > s.size()) return 0;
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto d = static_cast<unsigned char>(s[p + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Keeps well-formed UTF-8 and reads every other byte as Windows-1252.
std::string RepairUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t p = 0; p < s.size();) {
        const auto c = static_cast<unsigned char>(s[p]);
        if (c < 0x80) {
            out += s[p++];
            continue;
        }
        if (const size_t len = Utf8SequenceLength(s, p)) {
            out.append(s, p, len);
            p += len;
            continue;
        }
        AppendUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : c);
        ++p;
    }
    return out;
}

bool IsValidUtf8(const std::string& s) {
    for (size_t p = 0; p < s.size();) {
        if (static_cast<unsigned char>(s[p]) < 0x80) {
            ++p;
            continue;
        }
        const size_t len = Utf8SequenceLength(s, p);
        if (len == 0) return false;
        p += len;
    }
    return true;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length of a character reference to U+0000 at p ("&#0;", "&#x00;"), 0 for any other.
size_t NulReferenceLength(const std::string& s, size_t p) {
    size_t q = p + 2;
    const bool bHex = q < s.size() && (s[q] == 'x' || s[q] == 'X');
    if (bHex) ++q;
    const size_t digits = q;
    while (q < s.size() && s[q] == '0')
        ++q;
    return q > digits && q < s.size() && s[q] == ';' ? q + 1 - p : 0;
}

// A reference to U+0000 would end a text there (the parser's texts end at a zero byte): it
// becomes a blank, as every other control character of a text does. In place.
void BlankNulReferences(std::string& s) {
    size_t p = s.find("&#");
    if (p == std::string::npos) return;
    size_t out = p;
    while (p < s.size()) {
        const size_t len = s.compare(p, 2, "&#") == 0 ? NulReferenceLength(s, p) : 0;
        if (len > 0) {
            s[out++] = ' ';
            p += len;
        } else {
            s[out++] = s[p++];
        }
    }
    s.resize(out);
}

} // namespace

bool DecodeXdfText(std::span<const uint8_t> bytes, std::string& strText, std::string& strError) {
    strText.assign(bytes.begin(), bytes.end());
    return DecodeXdfText(strText, strError);
}

bool DecodeXdfText(std::string& strText, std::string& strError) {
    // UTF-8 (the common case) stays where it is: no second copy of a large file.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(strText.data()),
                                         strText.size());
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        strText.erase(0, 3);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        strText = FromUtf16(bytes.subspan(2), false);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        strText = FromUtf16(bytes.subspan(2), true);
    } else if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == 0) {
        strText = FromUtf16(bytes, false);
    } else if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == '<') {
        strText = FromUtf16(bytes, true);
    }
    size_t first = 0;
    while (first < strText.size() && IsBlank(static_cast<unsigned char>(strText[first])))
        ++first;
    if (first == strText.size()) {
        strError = "the file is empty";
        return false;
    }
    // Text of XML holds no zero bytes and starts with markup; an encoded definition or any
    // other binary file does not.
    if (strText[first] != '<' || strText.find('\0') != std::string::npos) {
        strError = "the file holds binary data, not XML text (an XDF definition saved in "
                   "encoded form must be saved as plain XML by its editor first)";
        strText.clear();
        return false;
    }
    if (!IsValidUtf8(strText)) strText = RepairUtf8(strText);
    BlankNulReferences(strText);
    return true;
}
