#pragma once

#include "resources/ResourceKind.h"

#include <array>
#include <string>

// The data type codes: low four bits = width in bytes (1, 2 or 4), 0x10 = signed,
// 0x20 = Intel order (low byte first), 0x40 = a 32-bit IEEE float; a word or long without
// 0x20 is Motorola order. The first six are the byte and word types every definition has.
namespace DataTypeCodes {
constexpr int kCount = 12;
constexpr std::array<int, kCount> kCodes = {0x01, 0x11, 0x02, 0x22, 0x12, 0x32,
                                            0x04, 0x24, 0x14, 0x34, 0x44, 0x64};
extern const std::array<const char*, kCount> kTexts;

// Combo index of a code, -1 for a code outside the table.
int IndexOf(int nCode);
// Code of a combo index, -1 for an index outside the table.
int CodeAt(int nIndex);
// Width in bytes used for strides, usage marks and export widths: the low four bits.
inline int Size(int nCode) {
    return nCode & 0x0F;
}
// Width a memory access takes: 2 for the word codes, 4 for the long and float codes, 1 for
// everything else.
inline int AccessWidth(int nCode) {
    const int n = nCode & 0x0F;
    return n == 2 || n == 4 ? n : 1;
}
// A 32-bit IEEE float: its raw value is the bit pattern (0 to 0xFFFFFFFF).
inline bool IsFloat(int nCode) {
    return (nCode & 0x4F) == 0x44;
}
} // namespace DataTypeCodes

constexpr int kFormulaCount = 8;
extern const std::array<const char*, kFormulaCount> kFormulaTexts;

// The forward formula of a raw value x (any integer, as a double); inline because views
// convert every cell they cache. X = 0 is taken as 1 by the two reciprocal formulas.
inline double FormulaToEng(double x, int nFormula, double dScale, double dOffset) {
    const double xNonZero = x == 0.0 ? 1.0 : x;
    switch (nFormula) {
    case 0:
    case 2:
        return x * dScale + dOffset;
    case 1:
        return x / dScale + dOffset;
    case 3:
        return dScale / xNonZero + dOffset;
    case 4:
    case 6:
        return dOffset - x * dScale;
    case 5:
        return dOffset - x / dScale;
    case 7:
        return dOffset - dScale / xNonZero;
    default:
        return 0.0;
    }
}
// An integer raw value through a formula (a float type's raw value goes through RawToX).
inline double RawToEng(int nRaw, int nFormula, double dScale, double dOffset) {
    return FormulaToEng(static_cast<double>(nRaw), nFormula, dScale, dOffset);
}
// The inverse formula before any rounding: the real raw value whose engineering value is
// dEng (infinite for a reciprocal formula at its Offset, 0 for an index outside the table).
// Only the value conversion (RawConversion.h) turns it into a raw value to store.
double FormulaToRaw(double dEng, int nFormula, double dScale, double dOffset);
// True for the formulas that divide Scale by X: their raw values fall into two monotonic
// runs, below -1 and above 1.
inline bool IsReciprocalFormula(int nFormula) {
    return nFormula == 3 || nFormula == 7;
}

// The map display clamp: values are kept within half a range beyond Min and Max.
double ClampMapDisplay(double dValue, double dMin, double dMax);

// A "%W.Pf" format from a binary scaling: element width in bytes, bits the integer part
// gives up, and the binary-point shift.
std::string MakeFormat(int nWidth, int nBits, int nShift);

// The kind's ID prefix, "_" and the address as four or more hex digits: "P_%04X", "M_%04X",
// "F_%04X" or "CK_%04X".
std::string DefaultId(ResourceKind kind, int nAddress);

constexpr int kLevelCount = 4;
extern const std::array<const char*, kLevelCount> kLevelNames;
