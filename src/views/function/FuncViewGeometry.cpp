#include "views/function/FuncViewGeometry.h"

#include <algorithm>
#include <cmath>

CFuncLayout CFuncLayout::Compute(int cx, int cy, int nImages, int cw, int lh, int gcw, int glh) {
    const int n = std::max(1, nImages);
    cw = std::max(1, cw);
    gcw = std::max(1, gcw);
    glh = std::max(1, glh);
    const int w = std::max(cx, 48 * gcw);
    const int h = std::max(cy, (n + 14) * glh);
    CFuncLayout l;
    l.m_rcGraph = QRect(QPoint(8 * gcw, glh), QPoint(w - 8 * gcw, h - (n + 2) * glh - 6));
    l.m_nRowHeight = lh + 3;
    l.m_nHeaderHeight = lh + 3;
    l.m_nIndexWidth = 5 * cw;
    // The lower bound is tested first: with many images the upper bound lies below it.
    int nCol = (w - 5 * cw) / (2 * n);
    if (nCol < 12 * cw + 3)
        nCol = 12 * cw + 3;
    else if (nCol > 40 * cw / n + 3)
        nCol = 40 * cw / n + 3;
    l.m_nColWidth = nCol;
    l.m_nYColLeft = 5 * cw + n * nCol;
    return l;
}

CGraphAxis CGraphAxis::Shown(double dMin, double dMax) {
    // Usable: finite ends and a span wide enough to divide by.
    auto usable = [](const CGraphAxis& a) {
        return std::isfinite(a.dMin) && std::isfinite(a.dMax) && std::isfinite(a.Span()) &&
               std::fabs(a.Span()) > 1e-250;
    };
    const CGraphAxis given{dMin, dMax};
    if (usable(given)) return given;
    if (std::isfinite(dMin) && dMin == dMax) {
        const double dHalf = dMin != 0.0 ? std::fabs(dMin) * 0.1 : 1.0;
        if (const CGraphAxis a{dMin - dHalf, dMin + dHalf}; usable(a)) return a;
        if (const CGraphAxis a{dMin - 1.0, dMin + 1.0}; usable(a)) return a;
    }
    return {0.0, 100.0};
}

double CGraphAxis::Clamp(double v) const {
    if (std::isnan(v)) return dMin;
    const double lo = std::min(dMin, dMax), hi = std::max(dMin, dMax);
    return std::clamp(v, lo, hi);
}

CGraphMapping::CGraphMapping(const QRect& rcGraph, const CGraphAxis& x, const CGraphAxis& y)
    : m_rc(rcGraph), m_x(x), m_y(y) {
    // The plot area is at least a few pixels in each direction (CFuncLayout), and the
    // shown ranges are never empty: neither scale is 0.
    m_dScaleX = m_x.Span() / std::max(1, m_rc.right() - m_rc.left());
    m_dScaleY = m_y.Span() / std::max(1, m_rc.bottom() - m_rc.top());
}

QPoint CGraphMapping::ToScreen(double x, double y) const {
    const double px = (m_x.Clamp(x) - m_x.dMin) / m_dScaleX + m_rc.left();
    const double py = m_rc.bottom() - (m_y.Clamp(y) - m_y.dMin) / m_dScaleY;
    // Clamped values map inside the plot area; the limits only guard the conversion.
    auto toInt = [](double d) {
        return std::isnan(d) ? 0 : static_cast<int>(std::clamp(d, -1.0e9, 1.0e9));
    };
    return QPoint(toInt(px), toInt(py));
}
