/*
 * Supplies the display texts for type codes, formulas and levels, and the arithmetic between
 * engineering and raw values. FormulaToRaw undoes FormulaToEng of the header, case by case under
 * the same formula number. The functions keep no state, so they can be called in any order.
 */
#include "resources/Scaling.h"

#include "resources/ItemKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// Runs parallel to kCodes: index 3 is code 0x22 and "Unsigned Intel WORD", so both tables must be
// reordered together.
const std::array<const char*, DataTypeCodes::kCount> DataTypeCodes::kTexts = {
    "Unsigned BYTE",        "Signed BYTE",       "Unsigned Motorola WORD", "Unsigned Intel WORD",
    "Signed Motorola WORD", "Signed Intel WORD", "Unsigned Motorola LONG", "Unsigned Intel LONG",
    "Signed Motorola LONG", "Signed Intel LONG", "Motorola FLOAT",         "Intel FLOAT",
};

const std::array<const char*, kFormulaCount> kFormulaTexts = {
    "X * Scale + Offset",     "X / Scale + Offset",     "Reserved", "Scale / X + Offset",
    "Offset - ( X * Scale )", "Offset - ( X / Scale )", "Reserved", "Offset - ( Scale / X )",
};

const std::array<const char*, kLevelCount> kLevelNames = {"Basic", "Advanced", "Expert", "Genius"};

int DataTypeCodes::IndexOf(int nCode) {
    for (int i = 0; i < kCount; ++i)
        if (kCodes[i] == nCode) return i;
    return -1;
}

int DataTypeCodes::CodeAt(int nIndex) {
    return nIndex >= 0 && nIndex < kCount ? kCodes[nIndex] : -1;
}

double FormulaToRaw(double dEng, int nFormula, double dScale, double dOffset) {
    switch (nFormula) {
    case 0:
    // The reserved formulas 2 and 6 convert like 0 and 4, as they do in FormulaToEng.
    case 2:
        return (dEng - dOffset) / dScale;
    case 1:
        return (dEng - dOffset) * dScale;
    case 3:
        // With scale 100 and offset 10, 30 gives 100 / 20 = 5, and forward 100 / 5 + 10 is 30
        // again.
        return dScale / (dEng - dOffset);
    case 4:
    case 6:
        return (dOffset - dEng) / dScale;
    case 5:
        return (dOffset - dEng) * dScale;
    case 7:
        return dScale / (dOffset - dEng);
    default:
        return 0.0;
    }
}

double ClampMapDisplay(double dValue, double dMin, double dMax) {
    // For 0 to 200 the half range is 100, so values from -100 to 300 pass unchanged.
    const double h = (dMax - dMin) * 0.5;
    if (dValue < dMin - h) return dMin - h;
    if (dValue > dMax + h) return dMax + h;
    return dValue;
}

std::string MakeFormat(int nWidth, int nBits, int nShift) {
    // d is the count of decimal digits the integer bits need, and f the digits the shift moves
    // across the point. One byte without a shift gives d = 2.408 and "%3.0f"; two bytes shifted by
    // 8 give f = -2.408 and "%3.3f".
    const double d = std::log10(std::pow(2.0, 8.0 * nWidth - nBits));
    double f = std::log10(std::pow(2.0, std::abs(static_cast<double>(nShift))));
    if (nShift > 0) f = -f;
    // The inputs come from an outside file: keep both numbers within printable bounds.
    const double p = std::trunc(0.999 - f);
    const double w = std::trunc(f + d + 0.999);
    // The limit is applied while the number is still a double, because converting an infinite or
    // huge double to int is undefined. A NaN fails the comparison and takes the fallback.
    int precision = p > 0 ? static_cast<int>(std::min(p, 30.0)) : 0;
    int width = w > 1 ? static_cast<int>(std::min(w, 60.0)) : 1;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%%%i.%if", width, precision);
    return buf;
}

std::string DefaultId(ResourceKind kind, int nAddress) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%04X", static_cast<unsigned>(nAddress));
    return std::string(KindTraits(kind).strIdPrefix) + buf;
}
