#pragma once

#include <string>

// Display of one value through a printf-style format taken from a definition file.
//
// The format is outside input, so it never reaches printf as it stands. It is accepted
// when it holds literal text ("%%" for a percent sign) and at most one conversion of a
// numeric kind: flags "-+ #0", a width of at most 64, a precision of at most 30, an
// optional length letter (h, l, L, ignored) and one of "fFeEgGaA" (real) or "diouxX"
// (integer). Anything else (%s, %n, %p, "*", two conversions, a width of 99999) falls
// back to kDefaultValueFormat. A real conversion shows the value as it is; an integer
// conversion shows it truncated toward zero, as a 32-bit integer (NaN and infinity as
// "nan" and "inf"); a raw value beyond 32 bits is shown whole.
inline constexpr const char* kDefaultValueFormat = "%3.2f";

std::string FormatValue(const std::string& strFormat, double dValue);
std::string FormatRawValue(const std::string& strFormat, long long nRaw);

// True when strFormat is accepted as it stands (no fallback).
bool IsSafeValueFormat(const std::string& strFormat);
