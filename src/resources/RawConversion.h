#pragma once

#include <cstdint>

// The one way from an engineering value to the raw value an item stores.
//
// Every writer of engineering values (value dialogs, pasted text, Scale, Blend, the batch
// front end) converts through ConvertToRaw, and every raw step (Inc / Dec, value drags)
// through StepRaw, so no value is ever wrapped or cut to the step below. Raw values are
// 64-bit here so that wider data types fit the same arithmetic.

// The raw values a data type code holds, as CMemorySet::ReadValue decodes it: a word or a
// long code (low four bits 2 or 4) is signed with 0x10; the byte code 0x11 is signed; any
// other code reads as an unsigned byte. A float's raw values are its bit patterns.
struct RawLimits {
    int64_t nMin = 0;
    int64_t nMax = 255;
};
RawLimits RawLimitsOf(int nType);

// The value X a raw value stands for in a formula: the raw value itself, or for a float
// type the float its bit pattern holds (NaN and infinity included).
double RawToX(int nType, int64_t nRaw);
// The bit pattern of a float (-0 stored as 0).
int64_t FloatBits(float f);

class CEquationBinding;

// How one stored value converts: its data type and its formula (index, Scale, Offset), or
// instead a bound equation (ValueEquation.h) evaluated with the linked values of nSlot.
struct ValueScaling {
    int nType = 0x01;
    int nFormula = 0;
    double dScale = 1.0;
    double dOffset = 0.0;
    const CEquationBinding* pEquation = nullptr;
    int nSlot = 0;

    double ToEng(int64_t nRaw) const;
};

// The engineering values a scaling can store: the lowest and the highest, and the
// distance from each to its nearest distinct neighbour. A value up to half that step
// beyond either end is still stored (as the end); anything further is refused.
struct StorableRange {
    bool bValid = false; // false: the raw values do not map to distinct finite values
    double dLowest = 0.0;
    double dHighest = 0.0;
    double dLowStep = 0.0;
    double dHighStep = 0.0;
};
StorableRange StorableRangeOf(const ValueScaling& scaling);

// The result of one conversion. When refused, nothing may be written; the range is what
// a message offers instead.
struct RawConversion {
    enum Status {
        kStored,    // nRaw is the raw value whose engineering value is nearest
        kNotFinite, // the value asked for is NaN or infinite
        kBeyond,    // more than half a step beyond the storable range
        kNoScaling, // the scaling cannot store any value (a Scale of 0, non-finite results)
    };
    Status status = kNoScaling;
    int64_t nRaw = 0;
    StorableRange range;

    bool Stored() const { return status == kStored; }
};

// The raw value whose engineering value is nearest to dEng; of two equally near raw values
// the one farther from zero. An equation is solved numerically: its values are sampled over
// the type's raw values (every value of a byte), and within each sampled step that holds dEng
// the raw value is found by bisection. Refused when dEng is not finite, lies more than half a step
// beyond the storable range, or the scaling stores no distinct values.
RawConversion ConvertToRaw(const ValueScaling& scaling, double dEng);

// A raw value checked against the type (a raw value pasted from another item).
RawConversion CheckRaw(const ValueScaling& scaling, int64_t nRaw);

// nRaw moved by nDelta raw steps, stopped at the type's limits (never wrapped). A float
// moves by nDelta in its value, to the nearest float, and stops at the largest finite
// ones; a float that is NaN or infinite is not moved.
int64_t StepRaw(int nType, int64_t nRaw, int64_t nDelta);
