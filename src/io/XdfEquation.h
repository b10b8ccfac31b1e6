#pragma once

#include <span>
#include <string>
#include <string_view>

// How an XDF equation in the raw value X becomes one of the eight formulas.
//
// The equation is parsed (numbers, the value variable, + - * / and brackets) and folded
// into a*X + b or a/X + b. Those are exactly the formulas "X * Scale + Offset",
// "X / Scale + Offset", "Scale / X + Offset" and the three "Offset - ..." forms; anything
// else (another item's value, a function, a power, X*X, a constant) is not exact.
//
// Scale and Offset are chosen as a definition file keeps them (six decimals, read back as
// a single-precision real), so a saved and reloaded definition converts exactly as the
// import does: X/32768 becomes formula 1 with Scale 32768, never formula 0 with 0.000031.
struct XdfScaling {
    bool bExact = false;
    int nFormula = 0;
    double dScale = 1.0;
    double dOffset = 0.0;
    bool bClamped = false; // not exact for a factor or offset beyond single precision
    std::string strWhy;    // why not exact
};

// valueVars: the names that stand for the raw value (case-insensitive); empty means "X".
XdfScaling ScalingOfEquation(std::string_view equation, std::span<const std::string> valueVars);

// A real as the definition file gives it back: written with six decimals, read as float.
double AsStoredReal(double dValue);
