#include "resources/RawConversion.h"

#include "resources/Scaling.h"
#include "resources/ValueEquation.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Two distances closer than this share of the gap between their raw values' engineering
// values are a tie: a value typed halfway between two steps is a tie even when the
// decimal text and the Scale are not exact in binary.
constexpr double kTieShare = 1e-9;

// The raw values where the formula's monotonic runs begin and end within the limits: the
// limits themselves, and -1 and 1 for a reciprocal formula (0 reads as 1 there, so it is
// never nearer than 1). The extremes of the engineering values lie among them.
std::vector<int64_t> RunEnds(const ValueScaling& s, const RawLimits& limits) {
    std::vector<int64_t> ends = {limits.nMin, limits.nMax};
    if (IsReciprocalFormula(s.nFormula))
        for (int64_t r : {int64_t{-1}, int64_t{1}})
            if (r >= limits.nMin && r <= limits.nMax) ends.push_back(r);
    return ends;
}

// Distance from the raw value at nAt to the nearest raw neighbour with another value.
double StepAt(const ValueScaling& s, const RawLimits& limits, int64_t nAt) {
    const double e = s.ToEng(nAt);
    double step = 0.0;
    for (int64_t n : {nAt - 1, nAt + 1}) {
        if (n < limits.nMin || n > limits.nMax) continue;
        const double d = std::fabs(s.ToEng(n) - e);
        if (d > 0.0 && (step == 0.0 || d < step)) step = d;
    }
    return step;
}

bool Farther(int64_t a, int64_t b) {
    const int64_t ma = a < 0 ? -a : a, mb = b < 0 ? -b : b;
    return ma != mb ? ma > mb : a > b;
}

// True when raw value a is the better choice for dEng than raw value b.
bool Nearer(const ValueScaling& s, double dEng, int64_t a, int64_t b) {
    const double ea = s.ToEng(a), eb = s.ToEng(b);
    const double da = std::fabs(ea - dEng), db = std::fabs(eb - dEng);
    const double tie = kTieShare * std::fabs(ea - eb);
    if (da < db - tie) return true;
    if (db < da - tie) return false;
    return Farther(a, b); // a tie goes to the raw value farther from zero
}

// A float type: the floats next to the exact inverse are the candidates; a value whose
// inverse lies beyond the largest finite float (by more than half its step) is refused.
RawConversion ConvertToFloat(const ValueScaling& s, double dEng, RawConversion result) {
    if (!result.range.bValid) {
        result.status = RawConversion::kNoScaling;
        return result;
    }
    const double r = FormulaToRaw(dEng, s.nFormula, s.dScale, s.dOffset);
    const double top = static_cast<double>(FLT_MAX);
    const double half = 0.5 * (top - static_cast<double>(std::nextafter(FLT_MAX, 0.0f)));
    if (std::isnan(r) || std::fabs(r) > top + half) {
        result.status = RawConversion::kBeyond;
        return result;
    }
    const float f = static_cast<float>(std::clamp(r, -top, top));
    int64_t best = FloatBits(f);
    for (float c : {std::nextafter(f, -FLT_MAX), std::nextafter(f, FLT_MAX)})
        if (Nearer(s, dEng, FloatBits(c), best)) best = FloatBits(c);
    result.status = RawConversion::kStored;
    result.nRaw = best;
    return result;
}

// The engineering values of a float type's largest finite floats, lower one first.
StorableRange FloatRangeOf(const ValueScaling& s) {
    StorableRange range;
    const double a = s.ToEng(FloatBits(-FLT_MAX)), b = s.ToEng(FloatBits(FLT_MAX));
    if (!std::isfinite(a) || !std::isfinite(b) || a == b) return range;
    range.dLowest = std::min(a, b);
    range.dHighest = std::max(a, b);
    const float below = std::nextafter(FLT_MAX, 0.0f);
    range.dLowStep = range.dHighStep =
        std::fabs(s.ToEng(FloatBits(FLT_MAX)) - s.ToEng(FloatBits(below)));
    range.bValid = true;
    return range;
}

// An equation's raw values in rising X: the raw value itself, or for a float an index over
// the finite floats (negative for the negative ones), so that neighbours are next floats.
struct RawAxis {
    bool bFloat = false;
    int64_t nLo = 0, nHi = 0;

    explicit RawAxis(int nType) : bFloat(DataTypeCodes::IsFloat(nType)) {
        const RawLimits limits = RawLimitsOf(nType);
        nLo = bFloat ? -0x7F7FFFFFLL : limits.nMin;
        nHi = bFloat ? 0x7F7FFFFFLL : limits.nMax;
    }
    int64_t Raw(int64_t k) const { return !bFloat || k >= 0 ? k : (0x80000000LL | -k); }
};

// Samples across an equation's raw values: every value up to this many, else this many
// evenly spread. Between two samples the equation is taken to be monotonic.
constexpr int64_t kSamples = 1025;

struct EquationSamples {
    std::vector<int64_t> at;   // positions on the raw axis, rising
    std::vector<double> eng;   // their engineering values
    size_t nLowest = SIZE_MAX; // the samples with the lowest and highest finite value
    size_t nHighest = SIZE_MAX;
};

EquationSamples SampleEquation(const ValueScaling& s, const RawAxis& axis) {
    EquationSamples out;
    const __int128 span = static_cast<__int128>(axis.nHi) - axis.nLo;
    const int64_t n = span + 1 <= kSamples ? static_cast<int64_t>(span + 1) : kSamples;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = n == 1 ? axis.nLo : static_cast<int64_t>(axis.nLo + span * i / (n - 1));
        const double e = s.ToEng(axis.Raw(k));
        out.at.push_back(k);
        out.eng.push_back(e);
        if (!std::isfinite(e)) continue;
        if (out.nLowest == SIZE_MAX || e < out.eng[out.nLowest]) out.nLowest = out.at.size() - 1;
        if (out.nHighest == SIZE_MAX || e > out.eng[out.nHighest]) out.nHighest = out.at.size() - 1;
    }
    return out;
}

double EquationStepAt(const ValueScaling& s, const RawAxis& axis, int64_t k) {
    const double e = s.ToEng(axis.Raw(k));
    double step = 0.0;
    for (int64_t n : {k - 1, k + 1}) {
        if (n < axis.nLo || n > axis.nHi) continue;
        const double d = std::fabs(s.ToEng(axis.Raw(n)) - e);
        if (std::isfinite(d) && d > 0.0 && (step == 0.0 || d < step)) step = d;
    }
    return step;
}

StorableRange EquationRangeOf(const ValueScaling& s, const RawAxis& axis,
                              const EquationSamples& samples) {
    StorableRange range;
    if (samples.nLowest == SIZE_MAX) return range;
    range.dLowest = samples.eng[samples.nLowest];
    range.dHighest = samples.eng[samples.nHighest];
    if (!(range.dLowest < range.dHighest)) return range;
    range.dLowStep = EquationStepAt(s, axis, samples.at[samples.nLowest]);
    range.dHighStep = EquationStepAt(s, axis, samples.at[samples.nHighest]);
    range.bValid = true;
    return range;
}

// Refuses, in the result's status, a value the range cannot store: none without a valid
// range, and one more than half a step beyond an end. Exactly half a step beyond an end is a
// tie with a raw value the type does not have: it is stored as the end.
bool RefusedByRange(const StorableRange& range, double dEng, RawConversion& result) {
    if (!range.bValid) {
        result.status = RawConversion::kNoScaling;
        return true;
    }
    const double slack = 1.0 + kTieShare;
    if (dEng > range.dHighest + range.dHighStep * 0.5 * slack ||
        dEng < range.dLowest - range.dLowStep * 0.5 * slack) {
        result.status = RawConversion::kBeyond;
        return true;
    }
    return false;
}

RawConversion ConvertByEquation(const ValueScaling& s, double dEng, RawConversion result) {
    const RawAxis axis(s.nType);
    const EquationSamples samples = SampleEquation(s, axis);
    result.range = EquationRangeOf(s, axis, samples);
    const StorableRange& range = result.range;
    if (!std::isfinite(dEng)) {
        result.status = RawConversion::kNotFinite;
        return result;
    }
    if (RefusedByRange(range, dEng, result)) return result;
    std::vector<int64_t> candidates;
    for (size_t i = 0; i < samples.at.size(); ++i)
        if (std::isfinite(samples.eng[i])) candidates.push_back(samples.at[i]);
    // Each sampled step whose ends lie on either side of dEng holds a crossing: bisect it.
    for (size_t i = 0; i + 1 < samples.at.size(); ++i) {
        double ea = samples.eng[i] - dEng, eb = samples.eng[i + 1] - dEng;
        if (!std::isfinite(ea) || !std::isfinite(eb) || (ea > 0) == (eb > 0)) continue;
        int64_t a = samples.at[i], b = samples.at[i + 1];
        while (b - a > 1) {
            const int64_t m = a + (b - a) / 2;
            const double em = s.ToEng(axis.Raw(m)) - dEng;
            if (!std::isfinite(em)) break;
            if ((em > 0) == (ea > 0)) {
                a = m;
                ea = em;
            } else {
                b = m;
                eb = em;
            }
        }
        candidates.push_back(a);
        candidates.push_back(b);
    }
    int64_t best = axis.Raw(candidates.front());
    for (int64_t k : candidates)
        if (Nearer(s, dEng, axis.Raw(k), best)) best = axis.Raw(k);
    result.status = RawConversion::kStored;
    result.nRaw = best;
    return result;
}

} // namespace

RawLimits RawLimitsOf(int nType) {
    if (DataTypeCodes::IsFloat(nType)) return {0, 0xFFFFFFFFLL};
    if ((nType & 0x0F) == 2) return (nType & 0x10) ? RawLimits{-32768, 32767} : RawLimits{0, 65535};
    if ((nType & 0x0F) == 4)
        return (nType & 0x10) ? RawLimits{INT32_MIN, INT32_MAX} : RawLimits{0, 0xFFFFFFFFLL};
    if (nType == 0x11) return {-128, 127};
    return {0, 255};
}

double RawToX(int nType, int64_t nRaw) {
    if (!DataTypeCodes::IsFloat(nType)) return static_cast<double>(nRaw);
    return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(nRaw)));
}

int64_t FloatBits(float f) {
    if (f == 0.0f) f = 0.0f;
    return std::bit_cast<uint32_t>(f);
}

double ValueScaling::ToEng(int64_t nRaw) const {
    if (pEquation) return pEquation->Evaluate(RawToX(nType, nRaw), nSlot);
    return FormulaToEng(RawToX(nType, nRaw), nFormula, dScale, dOffset);
}

StorableRange StorableRangeOf(const ValueScaling& scaling) {
    if (scaling.pEquation) {
        const RawAxis axis(scaling.nType);
        return EquationRangeOf(scaling, axis, SampleEquation(scaling, axis));
    }
    if (DataTypeCodes::IsFloat(scaling.nType)) return FloatRangeOf(scaling);
    StorableRange range;
    const RawLimits limits = RawLimitsOf(scaling.nType);
    int64_t nLowest = limits.nMin, nHighest = limits.nMin;
    // Of two raw values at the same end (0 and 1 of a reciprocal formula) the one farther
    // from zero, as the conversion chooses it.
    for (int64_t r : RunEnds(scaling, limits)) {
        const double e = scaling.ToEng(r);
        if (!std::isfinite(e)) return range;
        if (e < scaling.ToEng(nLowest) || (e == scaling.ToEng(nLowest) && Farther(r, nLowest)))
            nLowest = r;
        if (e > scaling.ToEng(nHighest) || (e == scaling.ToEng(nHighest) && Farther(r, nHighest)))
            nHighest = r;
    }
    range.dLowest = scaling.ToEng(nLowest);
    range.dHighest = scaling.ToEng(nHighest);
    // Every raw value the same engineering value (a Scale of 0): nothing can be chosen.
    if (!(range.dLowest < range.dHighest)) return range;
    range.dLowStep = StepAt(scaling, limits, nLowest);
    range.dHighStep = StepAt(scaling, limits, nHighest);
    range.bValid = true;
    return range;
}

RawConversion ConvertToRaw(const ValueScaling& scaling, double dEng) {
    RawConversion result;
    if (scaling.pEquation) return ConvertByEquation(scaling, dEng, result);
    result.range = StorableRangeOf(scaling);
    const StorableRange& range = result.range;
    if (!std::isfinite(dEng)) {
        result.status = RawConversion::kNotFinite;
        return result;
    }
    if (DataTypeCodes::IsFloat(scaling.nType)) return ConvertToFloat(scaling, dEng, result);
    if (RefusedByRange(range, dEng, result)) return result;
    const RawLimits limits = RawLimitsOf(scaling.nType);
    std::vector<int64_t> candidates = RunEnds(scaling, limits);
    // Within a monotonic run the nearest raw value is next to the exact inverse.
    const double r = FormulaToRaw(dEng, scaling.nFormula, scaling.dScale, scaling.dOffset);
    if (!std::isnan(r)) {
        const double lo = static_cast<double>(limits.nMin), hi = static_cast<double>(limits.nMax);
        candidates.push_back(static_cast<int64_t>(std::clamp(std::floor(r), lo, hi)));
        candidates.push_back(static_cast<int64_t>(std::clamp(std::ceil(r), lo, hi)));
    }
    int64_t best = candidates.front();
    for (int64_t c : candidates)
        if (Nearer(scaling, dEng, c, best)) best = c;
    result.status = RawConversion::kStored;
    result.nRaw = best;
    return result;
}

RawConversion CheckRaw(const ValueScaling& scaling, int64_t nRaw) {
    RawConversion result;
    result.range = StorableRangeOf(scaling);
    const RawLimits limits = RawLimitsOf(scaling.nType);
    result.status = nRaw >= limits.nMin && nRaw <= limits.nMax ? RawConversion::kStored
                                                               : RawConversion::kBeyond;
    // A float that is NaN or infinite is never written from another item's values.
    if (result.Stored() && !std::isfinite(RawToX(scaling.nType, nRaw)))
        result.status = RawConversion::kNotFinite;
    result.nRaw = nRaw;
    return result;
}

int64_t StepRaw(int nType, int64_t nRaw, int64_t nDelta) {
    if (DataTypeCodes::IsFloat(nType)) {
        const double x = RawToX(nType, nRaw);
        if (!std::isfinite(x)) return nRaw;
        const double top = static_cast<double>(FLT_MAX);
        return FloatBits(
            static_cast<float>(std::clamp(x + static_cast<double>(nDelta), -top, top)));
    }
    const RawLimits limits = RawLimitsOf(nType);
    const __int128 v = static_cast<__int128>(nRaw) + nDelta;
    if (v < limits.nMin) return limits.nMin;
    if (v > limits.nMax) return limits.nMax;
    return static_cast<int64_t>(v);
}
