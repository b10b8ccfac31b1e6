#pragma once

#include <QPoint>
#include <QRect>

// Geometry of the function view apart from the widget: the table's columns, the graph's
// plot area and the mapping of engineering values onto it.

// The layout for a client of cx x cy pixels with n loaded images (n >= 1), from the
// average character widths and line heights of the text font (cw, lh) and of the graphic
// font (gcw, glh).
struct CFuncLayout {
    int m_nRowHeight = 0;
    int m_nHeaderHeight = 0;
    int m_nIndexWidth = 0;
    int m_nColWidth = 0;
    int m_nYColLeft = 0;
    QRect m_rcGraph; // left, top, right, bottom as the plot area's edges (right/bottom inclusive)

    static CFuncLayout Compute(int cx, int cy, int nImages, int cw, int lh, int gcw, int glh);
};

// One axis as the graph shows it. A display range from a definition can be anything: MIN
// equal to MAX, MIN above MAX, a range too wide for a double or not a number. The shown
// range is always finite and of non-zero width: MIN = MAX shows MIN +- 10 % of |MIN| (+-1
// at zero); a range that is not finite shows 0..100. MIN above MAX is kept and draws the
// axis reversed.
struct CGraphAxis {
    double dMin = 0.0;
    double dMax = 100.0;
    static CGraphAxis Shown(double dMin, double dMax);
    double Span() const { return dMax - dMin; }
    // v limited to the range; a value that is not a number counts as the minimum.
    double Clamp(double v) const;
};

// Engineering values onto the plot area: units per pixel on each axis, and the clamped,
// truncated screen position of a value pair.
class CGraphMapping {
public:
    CGraphMapping() = default;
    CGraphMapping(const QRect& rcGraph, const CGraphAxis& x, const CGraphAxis& y);

    QPoint ToScreen(double x, double y) const;
    double ScaleX() const { return m_dScaleX; }
    double ScaleY() const { return m_dScaleY; }
    const CGraphAxis& X() const { return m_x; }
    const CGraphAxis& Y() const { return m_y; }

private:
    QRect m_rc;
    CGraphAxis m_x, m_y;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
};
