#pragma once

#include "base/AtomicFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reader and writer of the keyword text format of definition files.
//
// Reading: a token ends at any byte of value 32 or less or 128 or more; the separator is
// consumed. A value operation takes the rest of the current line, at most 126 characters
// of it (the remainder of a longer line is then read as tokens). CR LF reads as LF.
// Writing: whole lines ending in CR LF, through a temporary file renamed on Close.
class CTokenFile {
public:
    static constexpr int kEndOfFile = -2;
    static constexpr int kUnknown = -1;
    static constexpr size_t kMaxTokenLength = 127;
    static constexpr size_t kMaxValueLength = 126;
    // The longest text a value line holds between its quotes, with its line end.
    static constexpr size_t kMaxTextLength = kMaxValueLength - 3;
    // Larger files are refused: no definition comes near it.
    static constexpr size_t kMaxFileBytes = 256u * 1024 * 1024;

    bool OpenRead(const std::string& strPath);
    void OpenBuffer(std::string_view text);
    // Reading starts again from the first token.
    void Rewind() { m_nPos = 0; }
    // True when what was read is no text: a zero byte or a control character other than
    // the blanks, line and page ends (an image, an executable, any binary file).
    bool HoldsBinary() const;
    bool OpenWrite(const std::string& strPath);
    // Ends writing: true when every line reached the file and it replaced the old one.
    bool Close();
    const std::string& Error() const { return m_strError; }

    int ReadKeyword(std::span<const std::string_view> table);
    void ReadText(std::string& strText);
    void ReadInt(int& nValue);
    void ReadFlag(int& nFlag);
    void ReadFlag(bool& bFlag);
    void ReadReal(double& dValue);
    void ReadShort(int& nValue);
    // The rest of the current line as a value operation sees it (with its line end).
    std::string_view ReadValueLine();

    // Writes the text as StorableText makes it, so no line reads back as other keys.
    void WriteText(std::string_view key, std::string_view text);

    // What a text becomes so that it reads back the same from a definition file: a double
    // quote becomes an apostrophe, a line break (CR or LF) a blank, and a text longer than
    // kMaxTextLength bytes is shortened (never inside a UTF-8 character).
    static std::string StorableText(std::string_view text);
    static bool IsStorableText(std::string_view text) { return StorableText(text) == text; }
    // The largest magnitude a real read from a definition file can have (single precision).
    static double MaxStorableReal();
    static bool IsStorableReal(double dValue);
    // Texts of any length and content, for keys that readers of older files skip: every byte
    // that ends a token (blanks, control and non-ASCII bytes), '"' and '%' is written as %XX,
    // so the value is one word that begins with a double quote and no reader takes part of it
    // for a keyword. A text longer than one line continues on further lines of the same key;
    // nothing is written for an empty text.
    void WriteWordText(std::string_view key, std::string_view text);
    // Appends the text of one such line to strText.
    void ReadWordText(std::string& strText);
    static std::string EncodeWordText(std::string_view text);
    static std::string DecodeWordText(std::string_view text);
    void WriteInt(std::string_view key, int nValue);
    void WriteReal(std::string_view key, double dValue);
    void WriteHex(std::string_view key, int nValue);
    void WriteSectionEnd();
    void WriteEmptyLine();
    void WriteLine(std::string_view line);

    // Integer parsing with the rules of "%i": blanks, sign, 0x hex, leading-0 octal.
    static bool ParseInt(std::string_view text, int& nValue);

private:
    std::string m_buffer;
    size_t m_nPos = 0;
    std::string m_out;
    CAtomicFile m_file;
    bool m_bWriting = false;
    std::string m_strError;
};
