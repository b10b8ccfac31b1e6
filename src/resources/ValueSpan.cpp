#include "resources/ValueSpan.h"

#include "resources/RawConversion.h"
#include "resources/ValueDef.h"

#include <algorithm>
#include <cmath>

void CSpanFit::Add(double d) {
    if (!std::isfinite(d)) return;
    if (!m_bAny) {
        m_dLow = m_dHigh = d;
        m_bAny = true;
        return;
    }
    m_dLow = std::min(m_dLow, d);
    m_dHigh = std::max(m_dHigh, d);
}

std::optional<ValueSpan> CSpanFit::Fitted() const {
    if (!m_bAny) return std::nullopt;
    const double span = m_dHigh - m_dLow;
    const double margin =
        span > 0 && std::isfinite(span) ? span * 0.1 : std::max(std::fabs(m_dLow) * 0.1, 1.0);
    return ValueSpan{m_dLow - margin, m_dHigh + margin};
}

bool SetsNarrowRange(const CRangedValueDef& def) {
    if (!std::isfinite(def.m_dMin) || !std::isfinite(def.m_dMax) || !(def.m_dMin < def.m_dMax))
        return false;
    const StorableRange r = StorableRangeOf(def.Scaling());
    if (!r.bValid) return true;
    // A hundredth of the storable span of slack: a range written out rounded is still "all".
    return def.m_dMax - def.m_dMin < std::fabs(r.dHighest - r.dLowest) * 0.99;
}

ValueSpan OpeningSpan(const CRangedValueDef& def, const CSpanFit& values) {
    if (!SetsNarrowRange(def))
        if (const auto fitted = values.Fitted()) return *fitted;
    return ValueSpan{def.m_dMin, def.m_dMax};
}
