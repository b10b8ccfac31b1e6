/*
 * Reads and writes a text of keywords and values, one to a line. Reading holds the whole text in
 * m_buffer and m_nPos moves only forward through it: ReadKeyword takes a token with its separator,
 * then a value reader takes the rest of that line. Writing gathers everything in m_out, and
 * nothing reaches the file until Close.
 */
#include "base/TokenFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Bytes from 128 up separate too, so a keyword cannot hold UTF-8 characters beyond ASCII.
bool IsSeparator(unsigned char c) {
    return c <= 32 || c >= 128;
}

// Compacts in place, since out never passes i. A lone CR stays.
void NormaliseLineEnds(std::string& text) {
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
}

} // namespace

// After a failure the buffer is empty, so ReadKeyword reports kEndOfFile at once.
bool CTokenFile::OpenRead(const std::string& strPath) {
    m_bWriting = false;
    m_nPos = 0;
    if (!ReadWholeFile(strPath, m_buffer, kMaxFileBytes, &m_strError)) {
        m_buffer.clear();
        return false;
    }
    NormaliseLineEnds(m_buffer);
    return true;
}

bool CTokenFile::HoldsBinary() const {
    for (const char c : m_buffer) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v') return true;
    }
    return false;
}

void CTokenFile::OpenBuffer(std::string_view text) {
    m_bWriting = false;
    m_buffer.assign(text);
    m_nPos = 0;
    NormaliseLineEnds(m_buffer);
}

// Lines left from an abandoned write are dropped here. When opening fails, Close has nothing to do
// and returns true.
bool CTokenFile::OpenWrite(const std::string& strPath) {
    m_out.clear();
    m_bWriting = m_file.Open(strPath);
    if (!m_bWriting) m_strError = m_file.Error();
    return m_bWriting;
}

// A failed Write skips Commit, so the previous file stays. The flag is cleared first: a second
// Close writes nothing.
bool CTokenFile::Close() {
    if (!m_bWriting) return true;
    m_bWriting = false;
    bool ok = m_file.Write(m_out) && m_file.Commit();
    if (!ok) m_strError = m_file.Error();
    m_out.clear();
    return ok;
}

// Returns the index in the table. One separator ends a token, so two in a row give an empty token,
// which is kUnknown unless the table holds an empty entry.
int CTokenFile::ReadKeyword(std::span<const std::string_view> table) {
    const size_t start = m_nPos;
    while (m_nPos < m_buffer.size() && !IsSeparator(static_cast<unsigned char>(m_buffer[m_nPos])))
        ++m_nPos;
    if (m_nPos >= m_buffer.size()) return kEndOfFile; // a partial last token is discarded
    std::string_view token(m_buffer.data() + start, m_nPos - start);
    ++m_nPos; // the separator
    // A token longer than the token buffer can match no keyword.
    if (token.size() > kMaxTokenLength) return kUnknown;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == token) return static_cast<int>(i);
    return kUnknown;
}

// The view includes the line end and points into m_buffer, so it holds only until the next open.
// Of a line longer than kMaxValueLength, the rest is left for the next read.
std::string_view CTokenFile::ReadValueLine() {
    const size_t start = m_nPos;
    const size_t limit = std::min(m_buffer.size(), start + kMaxValueLength);
    while (m_nPos < limit) {
        if (m_buffer[m_nPos++] == '\n') break;
    }
    return std::string_view(m_buffer.data() + start, m_nPos - start);
}

// Takes what stands between the first two quotes; without both, the text becomes empty.
void CTokenFile::ReadText(std::string& strText) {
    std::string_view line = ReadValueLine();
    strText.clear();
    size_t open = line.find('"');
    if (open == std::string_view::npos) return;
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return;
    strText.assign(line.substr(open + 1, close - open - 1));
}

// The prefix chooses the base, as scanf's %i does: 0x1F gives 31, 017 gives 15, and 08 gives 0
// because 8 is no octal digit. Without a digit nValue is left alone.
bool CTokenFile::ParseInt(std::string_view text, int& nValue) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '0') {
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    auto digit = [base](char c) -> int {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        return d < base ? d : -1;
    };
    if (i >= text.size() || digit(text[i]) < 0) return false;
    // Accumulate in 64 bits, saturating; the result keeps the low 32 bits as scanf's does.
    unsigned long long acc = 0;
    const unsigned long long kCap = 1ULL << 62;
    for (; i < text.size() && digit(text[i]) >= 0; ++i) {
        acc = acc * static_cast<unsigned>(base) + static_cast<unsigned>(digit(text[i]));
        if (acc > kCap) acc = kCap;
    }
    unsigned long long v = negative ? (0ULL - acc) : acc;
    // Going through uint32_t makes 0xFFFFFFFF read as -1, so a negative number written by WriteHex
    // comes back the same.
    nValue = static_cast<int>(static_cast<uint32_t>(v));
    return true;
}

void CTokenFile::ReadInt(int& nValue) {
    ParseInt(ReadValueLine(), nValue);
}

void CTokenFile::ReadFlag(int& nFlag) {
    int v = nFlag;
    if (ParseInt(ReadValueLine(), v)) nFlag = v != 0 ? 1 : 0;
}

void CTokenFile::ReadFlag(bool& bFlag) {
    int v = bFlag ? 1 : 0;
    ReadFlag(v);
    bFlag = v != 0;
}

// Keeps the low 16 bits, unsigned: -1 becomes 65535 and 65536 becomes 0.
void CTokenFile::ReadShort(int& nValue) {
    int v = nValue;
    if (ParseInt(ReadValueLine(), v)) nValue = static_cast<int>(static_cast<uint16_t>(v));
}

void CTokenFile::ReadReal(double& dValue) {
    // Copied because strtof needs a terminating zero, which the view lacks.
    std::string line(ReadValueLine());
    const char* p = line.c_str();
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    char* end = nullptr;
    float f = std::strtof(p, &end);
    // A line without a number leaves the value as it was.
    if (end != p) dValue = static_cast<double>(f);
}

void CTokenFile::WriteLine(std::string_view line) {
    m_out.append(line);
    m_out.append("\r\n");
}

void CTokenFile::WriteEmptyLine() {
    m_out.append("\r\n");
}

void CTokenFile::WriteText(std::string_view key, std::string_view text) {
    m_out.append(key);
    m_out.append(" \"");
    m_out.append(StorableText(text));
    m_out.append("\"\r\n");
}

// The result has no separator or quote, so it stays one word: "a b" becomes a%20b.
std::string CTokenFile::EncodeWordText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsSeparator(c) || c == '"' || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

// A '%' without two hex digits after it is kept as it is.
std::string CTokenFile::DecodeWordText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Long text is spread over several lines with the same key, which ReadWordText joins again. Empty
// text writes no line.
void CTokenFile::WriteWordText(std::string_view key, std::string_view text) {
    const std::string encoded = EncodeWordText(text);
    size_t pos = 0;
    while (pos < encoded.size()) {
        size_t n = std::min(kMaxTextLength, encoded.size() - pos);
        // Never split an escape (every '%' of the encoded text begins one).
        if (pos + n < encoded.size()) {
            // A piece ending in "%2" gives up both characters, so the next line starts with the
            // whole "%20".
            if (encoded[pos + n - 1] == '%')
                n -= 1;
            else if (encoded[pos + n - 2] == '%')
                n -= 2;
        }
        m_out.append(key);
        m_out.append(" \"");
        m_out.append(encoded, pos, n);
        m_out.append("\"\r\n");
        pos += n;
    }
}

// Appends, unlike ReadText, so the caller empties strText before the first line of a key.
void CTokenFile::ReadWordText(std::string& strText) {
    std::string part;
    ReadText(part);
    strText += DecodeWordText(part);
}

std::string CTokenFile::StorableText(std::string_view text) {
    // A few bytes past the limit are kept, so the length test below still sees that the text was
    // too long and out[n] exists.
    std::string out(text.substr(0, std::min(text.size(), kMaxTextLength + 4)));
    for (char& c : out) {
        // A quote inside would end the text early in ReadText, and a line end would break the
        // value line.
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
    }
    if (out.size() > kMaxTextLength) {
        size_t n = kMaxTextLength;
        // Back off over UTF-8 continuation bytes to the start of the cut character.
        while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80)
            --n;
        out.resize(n);
    }
    return out;
}

double CTokenFile::MaxStorableReal() {
    return static_cast<double>(std::numeric_limits<float>::max());
}

// Tells beforehand whether WriteReal would keep the value's size; NaN and infinity fail.
bool CTokenFile::IsStorableReal(double dValue) {
    return std::isfinite(dValue) && std::fabs(dValue) <= MaxStorableReal();
}

void CTokenFile::WriteInt(std::string_view key, int nValue) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " %i\r\n", nValue);
    m_out.append(key);
    m_out.append(buf);
}

void CTokenFile::WriteReal(std::string_view key, double dValue) {
    // Reals are read back in single precision: a larger one would read as infinity, and
    // its digits would overrun the value line.
    if (std::isfinite(dValue)) dValue = std::clamp(dValue, -MaxStorableReal(), MaxStorableReal());
    char buf[400];
    // Six decimals are written, so 0.0000001 reads back as 0. NaN and infinity pass the clamp and
    // are written as words.
    std::snprintf(buf, sizeof buf, " %f\r\n", dValue);
    m_out.append(key);
    m_out.append(buf);
}

void CTokenFile::WriteHex(std::string_view key, int nValue) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " 0x%X\r\n", static_cast<unsigned>(nValue));
    m_out.append(key);
    m_out.append(buf);
}

void CTokenFile::WriteSectionEnd() {
    // The space is the separator ReadKeyword needs after END; without one, a last token would be
    // discarded.
    m_out.append("END \r\n\r\n");
}
