#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads conversions from a line of text one after another, with the rules of formatted
// input: "%i" integers (blanks skipped, optional sign, "0x" hexadecimal, leading-0 octal,
// else decimal) and "%Ns" words (blanks skipped, then up to N non-blank characters; the
// rest of a longer word is left for the next conversion). A failed conversion consumes
// nothing, so the caller can stop there as a formatted read stops.
class CScanText {
public:
    explicit CScanText(std::string_view text) : m_text(text) {}

    // Values too large for 64 bits saturate; callers that keep 32 bits take the low bits.
    bool ReadInt(long long& nValue);
    bool ReadWord(size_t nMaxLength, std::string& strWord);

    bool AtEnd() const { return m_nPos >= m_text.size(); }

private:
    void SkipBlanks();

    std::string_view m_text;
    size_t m_nPos = 0;
};

// The low 32 bits of a scanned integer, as a formatted read into an int keeps them.
inline int LowInt(long long nValue) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(nValue)));
}
