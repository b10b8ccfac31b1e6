#pragma once

#include <optional>

struct CRangedValueDef;

// The value range a graph opens with. A definition's Min..Max is kept when it is narrower
// than what the data type can store (somebody chose it); a range as wide as the type, or
// none that makes sense, shows a flat line, so the graph is fitted to the values instead.
struct ValueSpan {
    double dMin = 0.0;
    double dMax = 0.0;
};

// Collects values (non-finite ones are left out) and gives their span with a tenth of it
// added on each side; equal values get a tenth of their size (at least 1) on each side.
class CSpanFit {
public:
    void Add(double d);
    std::optional<ValueSpan> Fitted() const;

private:
    bool m_bAny = false;
    double m_dLow = 0.0;
    double m_dHigh = 0.0;
};

// Min < Max, both finite, and Max - Min below the span of the storable values.
bool SetsNarrowRange(const CRangedValueDef& def);
// The definition's range when it sets a narrow one, else the fitted values' span (the
// definition's range when there are no values).
ValueSpan OpeningSpan(const CRangedValueDef& def, const CSpanFit& values);
