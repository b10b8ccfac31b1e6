/*
 * Turns numbers into edit-field text and typed text back into numbers. The Parse functions only
 * judge the text and give no value for what they do not accept. The Take functions read a field,
 * call them, and on failure let Refuse show a message and put the user back in the field. A caller
 * that gets no value from them need not report it again.
 */
#include "views/common/NumberField.h"
#include "base/TokenFile.h"

#include "base/UserPrompts.h"
#include "views/common/ViewServices.h"

#include <QLineEdit>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace NumberField {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Base 0 lets the prefix choose: "0x1F" is 31 and "010" is 8. With base 10, "0x1F" stops at the x
// and is refused.
std::optional<long long> ParseInteger(const QString& strText, int nBase) {
    const std::string s = strText.toStdString();
    const char* p = s.c_str();
    while (IsBlank(*p))
        ++p;
    if (!*p) return std::nullopt;
    // strtoll would take blanks after the sign and other leading white space: be strict.
    const char* pDigits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*pDigits < '0' || *pDigits > '9') return std::nullopt;
    // strtoll reports overflow through errno and does not clear it, so an old ERANGE would refuse
    // a good number.
    errno = 0;
    char* pEnd = nullptr;
    const long long n = std::strtoll(p, &pEnd, nBase);
    if (errno == ERANGE || pEnd == p) return std::nullopt;
    while (IsBlank(*pEnd))
        ++pEnd;
    if (*pEnd) return std::nullopt;
    return n;
}

std::optional<int> ToInt(std::optional<long long> n) {
    // Hexadecimal values up to 0xFFFFFFFF are taken as their 32-bit pattern.
    if (!n || *n < std::numeric_limits<int>::min() || *n > 0xFFFFFFFFLL) return std::nullopt;
    // 0xFFFFFFFF becomes -1 here; 0x100000000 was refused above.
    return static_cast<int>(static_cast<uint32_t>(*n));
}
} // namespace

QString FormatReal(double dValue) {
    return QString::asprintf("%.*g", 15, dValue);
}

QString FormatAddress(int nAddress) {
    // -1 prints as 0xFFFFFFFF, which ParseIntI reads back as -1.
    return QString::asprintf("0x%04X", nAddress);
}

std::optional<double> ParseReal(const QString& strText) {
    const std::string s = strText.left(31).toStdString();
    const char* p = s.c_str();
    const char* pEnd = p + s.size();
    while (p < pEnd && IsBlank(*p))
        ++p;
    const char cFirst = p < pEnd ? *p : '\0';
    // from_chars takes a leading minus but no plus, so a plus is stepped over.
    const char* pNumber = (cFirst == '+') ? p + 1 : p;
    double d = 0.0;
    const auto result = std::from_chars(pNumber, pEnd, d, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr == pNumber) return std::nullopt;
    // from_chars accepts "inf" and "nan" as numbers.
    if (!std::isfinite(d)) return std::nullopt;
    for (const char* q = result.ptr; q < pEnd; ++q)
        if (!IsBlank(*q)) return std::nullopt;
    // A zero needs a leading digit 0: "0.0" gives 0, while "-0" and ".0" give nothing.
    if (d == 0.0 && cFirst != '0') return std::nullopt;
    return d;
}

void Refuse(QLineEdit* pEdit, const QString& strMessage) {
    ViewServices().Prompts().ShowMessage(strMessage.toStdString());
    pEdit->setFocus();
    pEdit->selectAll();
}

std::optional<int> ParseIntI(const QString& strText) {
    return ToInt(ParseInteger(strText, 0));
}

std::optional<int> ParseIntD(const QString& strText) {
    const auto n = ParseInteger(strText, 10);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> TakeReal(QLineEdit* pEdit) {
    const auto d = ParseReal(pEdit->text());
    if (!d) Refuse(pEdit, "Please enter a number.");
    return d;
}

std::optional<double> TakeDefinitionReal(QLineEdit* pEdit) {
    const auto d = TakeReal(pEdit);
    // TakeReal has already refused text that is no number, so testing d first avoids a second
    // message.
    if (d && !CTokenFile::IsStorableReal(*d)) {
        Refuse(pEdit, QString("Please enter a number between %1 and %2.")
                          .arg(-CTokenFile::MaxStorableReal(), 0, 'g', 6)
                          .arg(CTokenFile::MaxStorableReal(), 0, 'g', 6));
        return std::nullopt;
    }
    return d;
}

std::optional<int> TakeIntI(QLineEdit* pEdit) {
    const auto n = ParseIntI(pEdit->text());
    if (!n) Refuse(pEdit, "Please enter an integer (decimal, 0x hexadecimal or 0 octal).");
    return n;
}

std::optional<int> TakeIntD(QLineEdit* pEdit) {
    const auto n = ParseIntD(pEdit->text());
    if (!n) Refuse(pEdit, "Please enter an integer.");
    return n;
}

std::optional<int> TakeIntRange(QLineEdit* pEdit, int nMin, int nMax) {
    const auto n = ParseIntD(pEdit->text());
    // Both limits are themselves allowed.
    if (!n || *n < nMin || *n > nMax) {
        Refuse(pEdit, QString("Please enter an integer between %1 and %2.").arg(nMin).arg(nMax));
        return std::nullopt;
    }
    return n;
}

} // namespace NumberField
