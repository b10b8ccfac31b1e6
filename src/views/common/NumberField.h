#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// The number rules of the dialogs' edit fields.
namespace NumberField {
// A double as the dialogs show it: "%.*g" with 15 significant digits.
QString FormatReal(double dValue);
// The first 31 characters: blanks and tabs, a decimal floating-point number, then only
// blanks and tabs. A text that reads as zero without starting with "0" is refused, and so
// is anything that is not a finite decimal number.
std::optional<double> ParseReal(const QString& strText);
// An integer in "%i" notation (decimal, "0x" hexadecimal, leading-0 octal, optional sign)
// with nothing but blanks around it, within 32 bits.
std::optional<int> ParseIntI(const QString& strText);
// A decimal integer with nothing but blanks around it, within 32 bits.
std::optional<int> ParseIntD(const QString& strText);
// "0x%04X".
QString FormatAddress(int nAddress);

// Shows why a field's text was refused and puts the focus back into the field.
void Refuse(QLineEdit* pEdit, const QString& strMessage);
// Reads an edit field for a dialog's OK: on failure shows the message through the
// view services' prompts, puts the focus back into the field and returns nothing.
std::optional<double> TakeReal(QLineEdit* pEdit);
// A real of an item's definition: also refused beyond what a definition file holds
// (single precision, about 3.4e38).
std::optional<double> TakeDefinitionReal(QLineEdit* pEdit);
std::optional<int> TakeIntI(QLineEdit* pEdit);
std::optional<int> TakeIntD(QLineEdit* pEdit);
std::optional<int> TakeIntRange(QLineEdit* pEdit, int nMin, int nMax);
} // namespace NumberField
