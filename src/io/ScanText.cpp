/*
 * Steps through a text with one cursor, m_nPos, which ReadInt and ReadWord share, so their order
 * of calls decides what each one sees. Both skip blanks first, move the cursor past what they
 * accept, and put it back in front of the blanks on failure.
 */
#include "io/ScanText.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int DigitValue(char c, int nBase) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    // A digit too large for the base counts as no digit, so "18" in octal would stop at the 8.
    return d < nBase ? d : -1;
}

} // namespace

void CScanText::SkipBlanks() {
    while (m_nPos < m_text.size() && IsBlank(m_text[m_nPos]))
        ++m_nPos;
}

bool CScanText::ReadInt(long long& nValue) {
    const size_t start = m_nPos;
    SkipBlanks();
    size_t i = m_nPos;
    bool bNegative = false;
    if (i < m_text.size() && (m_text[i] == '+' || m_text[i] == '-')) bNegative = m_text[i++] == '-';
    int base = 10;
    // The 0 is not consumed here, so a lone "0" still has a digit to read. "0x" without a hex
    // digit after it reads as 0 and leaves the "x".
    if (i < m_text.size() && m_text[i] == '0') {
        base = 8;
        if (i + 2 < m_text.size() && (m_text[i + 1] == 'x' || m_text[i + 1] == 'X') &&
            DigitValue(m_text[i + 2], 16) >= 0) {
            base = 16;
            i += 2;
        }
    }
    if (i >= m_text.size() || DigitValue(m_text[i], base) < 0) {
        m_nPos = start;
        return false;
    }
    const unsigned long long kCap = 1ULL << 62;
    unsigned long long acc = 0;
    for (; i < m_text.size() && DigitValue(m_text[i], base) >= 0; ++i) {
        acc =
            acc * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(m_text[i], base));
        if (acc > kCap) acc = kCap;
    }
    nValue = bNegative ? -static_cast<long long>(acc) : static_cast<long long>(acc);
    m_nPos = i;
    return true;
}

// With a limit of 4, "ABCDEF" yields "ABCD" and the next call "EF". On failure, or with a limit of
// 0, strWord keeps its old content.
bool CScanText::ReadWord(size_t nMaxLength, std::string& strWord) {
    const size_t start = m_nPos;
    SkipBlanks();
    size_t end = m_nPos;
    while (end < m_text.size() && end - m_nPos < nMaxLength && !IsBlank(m_text[end]))
        ++end;
    if (end == m_nPos) {
        m_nPos = start;
        return false;
    }
    strWord.assign(m_text.substr(m_nPos, end - m_nPos));
    m_nPos = end;
    return true;
}
