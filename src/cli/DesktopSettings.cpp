/*
 * Reads the desktop program's QSettings INI files and fills a CMemorySettings from them, decoding
 * the format itself. LoadDesktopSettings visits the configuration directories from lowest to
 * highest precedence, so that a value read later replaces an earlier one. Each file's text is
 * split into logical lines, of which only the keys directly in the Settings group are kept. Their
 * values are unescaped and then stored as a record, a number, a text, or both text and number. A
 * file that cannot be read is passed over, and a value that cannot be decoded is left out.
 */
#include "cli/DesktopSettings.h"

#include "base/AtomicFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMaxSettingsBytes = 16u * 1024 * 1024;

// Returns -1 for a character that is no hex digit. The octal escapes use it too and compare the
// result with their base.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Handles codes up to 0xFFFF, which is all that a key escape of at most four hex digits can give.
// For example 0xE9 becomes the two bytes C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The position of '=' is recorded during splitting because only then is it known which characters
// are inside quotes.
struct IniLine {
    std::string strText;
    size_t nEquals = std::string::npos; // the first '=' outside quotes
};

// Logical lines as QSettings splits them: a quoted part and a backslash-escaped line end
// continue the line, ';' outside quotes starts a comment, blanks before a line are dropped.
std::vector<IniLine> SplitIniLines(const std::string& text) {
    std::vector<IniLine> lines;
    IniLine line;
    bool bQuoted = false, bComment = false;
    auto finish = [&] {
        // Lines that are empty or blank are dropped, so each returned line has at least one
        // character; ReadDesktopSettingsText relies on this when it looks at strText[0]. It also
        // absorbs the empty line between CR and LF.
        if (line.strText.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
        line = IniLine();
        bQuoted = bComment = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (!bQuoted || bComment)
                finish();
            else
                line.strText += c;
            continue;
        }
        if (bComment) continue;
        if (line.strText.empty() && (c == ' ' || c == '\t')) continue;
        if (c == ';' && !bQuoted) {
            bComment = true;
            continue;
        }
        if (c == '"') bQuoted = !bQuoted;
        // The index is taken before the character is appended, so it points at the '=' itself.
        if (c == '=' && !bQuoted && line.nEquals == std::string::npos)
            line.nEquals = line.strText.size();
        line.strText += c;
        // An escape is copied together with the character after it, which keeps an escaped quote
        // from opening or closing a quoted part. The decoding is left to UnescapeKey and
        // UnescapeValue.
        if (c == '\\' && i + 1 < text.size()) {
            line.strText += text[++i];
            // "\" before CR LF or LF CR escapes both characters.
            if (i + 1 < text.size() && (text[i] == '\r' || text[i] == '\n') &&
                (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != text[i])
                line.strText += text[++i];
        }
    }
    // Stores the last line when the text does not end with a line break.
    finish();
    return lines;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// "%XX" and "%UXXXX" are the escaped characters of a key, "\" stands for "/".
std::string UnescapeKey(const std::string& key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '\\') {
            out += '/';
            continue;
        }
        // For "%U20AC" four digits are read from two places after the '%', for "%20" two digits
        // from one place after it.
        const size_t nDigits = i + 1 < key.size() && key[i + 1] == 'U' ? 4 : 2;
        const size_t first = i + 1 + (nDigits == 4 ? 1 : 0);
        unsigned code = 0;
        bool bOk = key[i] == '%' && first + nDigits <= key.size();
        for (size_t k = 0; bOk && k < nDigits; ++k) {
            const int d = HexDigit(key[first + k]);
            bOk = d >= 0;
            code = code * 16 + static_cast<unsigned>(d);
        }
        // A '%' without enough valid digits is kept as an ordinary character, and the scan goes on
        // right after it. The value in code, possibly spoiled by a -1, is discarded in this case.
        if (!bOk) {
            out += key[i];
            continue;
        }
        AppendUtf8(out, code);
        // Leaves i on the last digit, as the loop's own increment then steps past it.
        i = first + nDigits - 1;
    }
    return out;
}

// A value's text without its quotes and escapes; false for a comma-separated list.
bool UnescapeValue(const std::string& v, std::string& out) {
    out.clear();
    bool bQuoted = false, bWasQuoted = false, bList = false;
    size_t nKeep = 0; // trailing blanks past this index of an unquoted part are dropped
    size_t i = v.find_first_not_of(" \t");
    if (i == std::string::npos) return true;
    while (i < v.size()) {
        const char c = v[i++];
        if (c == '"') {
            // Quotes only switch the mode and are not copied. Blanks after a closing quote are
            // skipped, so "a" b in the file gives ab.
            bQuoted = !bQuoted;
            bWasQuoted = true;
            if (!bQuoted)
                while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
                    ++i;
        } else if (c == ',' && !bQuoted) {
            // A comma outside quotes marks a list. Reading stops there, and out then holds only
            // the first element, so callers must not use it after a false result.
            bList = true;
            break;
        } else if (c == '\\' && i < v.size()) {
            const char e = v[i++];
            // The table holds pairs, the escape letter followed by the character it stands for.
            // The loop bound leaves out the terminating zero.
            static const char kCodes[] = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
            bool bDone = false;
            for (size_t k = 0; k + 1 < sizeof kCodes && !bDone; k += 2)
                if (kCodes[k] == e) {
                    out += kCodes[k + 1];
                    bDone = true;
                }
            if (!bDone && (e == 'x' || (e >= '0' && e <= '7'))) {
                const int base = e == 'x' ? 16 : 8;
                unsigned code = e == 'x' ? 0 : static_cast<unsigned>(e - '0');
                // Takes as many digits as follow, with no fixed length, and keeps the low byte:
                // \x41 and \101 both give the letter A, and \x141 does too.
                while (i < v.size()) {
                    const int d = HexDigit(v[i]);
                    if (d < 0 || d >= base) break;
                    code = code * static_cast<unsigned>(base) + static_cast<unsigned>(d);
                    ++i;
                }
                out += static_cast<char>(code & 0xFF);
            } else if (!bDone && (e == '\r' || e == '\n') && i < v.size() &&
                       (v[i] == '\r' || v[i] == '\n') && v[i] != e) {
                ++i; // an escaped line end continues the value
            }
            // Moves the limit past what an escape produced, so the trimming at the end cannot
            // remove a tab written as \t, while plain blanks after it still go.
            nKeep = out.size();
        } else {
            out += c;
        }
    }
    if (!bWasQuoted)
        while (out.size() > nKeep && (out.back() == ' ' || out.back() == '\t'))
            out.pop_back();
    return !bList;
}

// A whole text that is a 32-bit decimal integer (blanks around it allowed), as the desktop
// program's GetNumber accepts it.
std::optional<int32_t> ParseNumber(const std::string& text) {
    const std::string t = Trim(text);
    size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    // A sign without digits is refused. The limit of 12 digits keeps strtoll well inside its
    // range, so the test against 32 bits below sees the true value.
    if (i >= t.size() || t.size() - i > 12) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

// "@Variant(...)" holds a QVariant in the version-4.0 data stream form: a 32-bit type
// number, then the value, big-endian. Only the integer types give a number.
std::optional<int32_t> DecodeVariantNumber(const std::string& data) {
    // The bytes 00 00 00 02 FF FF FF FE, for example, are type 2 with four value bytes and give
    // -2. Data shorter than the type number is refused.
    if (data.size() < 4) return std::nullopt;
    auto byte = [&](size_t k) { return static_cast<uint8_t>(data[k]); };
    const uint32_t type =
        static_cast<uint32_t>(byte(0)) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    size_t nBytes = 0;
    bool bSigned = true;
    switch (type) {
    case 2:
        nBytes = 4;
        break; // int
    case 3:
        nBytes = 4;
        bSigned = false;
        break; // uint
    case 4:
    case 129:
        nBytes = 8;
        break; // qlonglong, long
    case 5:
    case 132:
        nBytes = 8;
        bSigned = false;
        break; // qulonglong, ulong
    case 130:
        nBytes = 2;
        break; // short
    case 133:
        nBytes = 2;
        bSigned = false;
        break; // ushort
    case 131:
        nBytes = 1;
        break; // char
    case 134:
        nBytes = 1;
        bSigned = false;
        break; // uchar
    default:
        return std::nullopt;
    }
    // The length must match the type exactly; both missing and surplus bytes give no number.
    if (data.size() != 4 + nBytes) return std::nullopt;
    uint64_t u = 0;
    for (size_t k = 0; k < nBytes; ++k)
        u = u << 8 | byte(4 + k);
    const int nBits = static_cast<int>(nBytes * 8);
    // Copies the sign bit of a narrower type into the upper bits, so a single byte FF of a signed
    // type becomes -1. Eight-byte values are left out because they need no extension and a shift
    // by 64 is undefined.
    if (bSigned && nBits < 64 && (u >> (nBits - 1)) != 0) u |= ~uint64_t{0} << nBits;
    // A value that does not fit into int32_t is refused instead of wrapped; an unsigned 0x80000000
    // therefore gives no number.
    if (bSigned ? (static_cast<int64_t>(u) < INT32_MIN || static_cast<int64_t>(u) > INT32_MAX)
                : u > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<int64_t>(u));
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

void StoreValue(const std::string& name, const std::string& raw, CMemorySettings& settings) {
    std::string value;
    if (!UnescapeValue(raw, value)) return; // a list is none of the three kinds
    if (!value.empty() && value[0] == '@' && value.back() == ')') {
        if (StartsWith(value, "@ByteArray(")) {
            // The 11 characters of the prefix and the closing bracket are cut off, hence size
            // minus 12. The two branches below do the same with prefixes of 9 and 8 characters.
            const std::string data = value.substr(11, value.size() - 12);
            settings.SetRecord(name, std::vector<uint8_t>(data.begin(), data.end()));
        } else if (StartsWith(value, "@Variant(")) {
            if (auto n = DecodeVariantNumber(value.substr(9, value.size() - 10)))
                settings.SetNumber(name, *n);
        } else if (StartsWith(value, "@String(")) {
            settings.SetText(name, value.substr(8, value.size() - 9));
        }
        return; // other "@Type(...)" values are neither numbers nor texts here
    }
    // A text that really begins with '@' is written with two of them, so "@@x" stands for "@x".
    if (StartsWith(value, "@@")) value.erase(0, 1);
    settings.SetText(name, value);
    // A plain value carries no type in the file, so "5" is stored both as the text and as the
    // number 5.
    if (auto n = ParseNumber(value)) settings.SetNumber(name, *n);
}

void ReadFileInto(const std::string& path, CMemorySettings& settings) {
    std::string text;
    if (ReadWholeFile(path, text, kMaxSettingsBytes)) ReadDesktopSettingsText(text, settings);
}

} // namespace

void ReadDesktopSettingsText(const std::string& strText, CMemorySettings& settings) {
    // A leading UTF-8 byte order mark is removed, as it would otherwise hide the '[' of a header
    // on the first line.
    const bool bBom = StartsWith(strText, "\xEF\xBB\xBF");
    bool bInGroup = false;
    for (const IniLine& line : SplitIniLines(bBom ? strText.substr(3) : strText)) {
        if (line.strText[0] == '[') {
            size_t close = line.strText.find(']');
            // A header without its closing bracket is taken to run to the end of the line.
            if (close == std::string::npos) close = line.strText.size();
            bInGroup = UnescapeKey(Trim(line.strText.substr(1, close - 1))) == "Settings";
            continue;
        }
        // Keys ahead of the first header are skipped too, because bInGroup starts out false.
        if (line.nEquals == std::string::npos || !bInGroup) continue;
        // QSettings finds a value of the group only in its own section, never through a
        // "Settings\Level" key elsewhere, and a key holding "\" belongs to a subgroup.
        const std::string key = UnescapeKey(Trim(line.strText.substr(0, line.nEquals)));
        if (key.empty() || key.find('/') != std::string::npos) continue;
        StoreValue(key, line.strText.substr(line.nEquals + 1), settings);
    }
}

void LoadDesktopSettings(CMemorySettings& settings) {
    std::vector<std::string> dirs; // highest precedence first
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset, for this one and for XDG_CONFIG_DIRS
    // below. Without a usable HOME either, only the system directories are read.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dirs.push_back(xdg);
    else if (home && *home)
        dirs.push_back(std::string(home) + "/.config");
    const char* sys = std::getenv("XDG_CONFIG_DIRS");
    std::string list = sys && *sys ? sys : "/etc/xdg";
    // Splits the list at the colons and skips empty entries, so "/a::/b" gives two directories. At
    // the last entry e is the size of the list, and b = e + 1 ends the loop.
    for (size_t b = 0; b <= list.size();) {
        size_t e = list.find(':', b);
        if (e == std::string::npos) e = list.size();
        if (e > b) dirs.push_back(list.substr(b, e - b));
        b = e + 1;
    }
    // Goes through the directories backwards so that the user's own comes last and wins. Within a
    // directory the shared file is read before the program's own for the same reason; changing
    // either order would change which value counts.
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) {
        ReadFileInto(*it + "/ZOLK.conf", settings);
        ReadFileInto(*it + "/ZOLK/Tarvelo.conf", settings);
    }
}
