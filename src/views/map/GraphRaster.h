#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

#include <cstdint>

class QPainter;

// Direct drawing of one-pixel lines, dotted lines and filled quadrilaterals into the
// 32-bit picture a painter paints on. The graphs draw tens of thousands of short segments
// per frame; Qt's general stroker takes several times the frame budget for them, so the
// off-screen bitmap, pictures and printing to a picture draw through this instead. It
// works only for a painter on a 32-bit QImage with no transform beyond a translation,
// full opacity, source-over and at most one clip rectangle; Begin says whether it can.
class CGraphRaster {
public:
    // False when the painter's device or state is not one this can draw into; the caller
    // then draws through the painter.
    bool Begin(QPainter& painter);
    bool IsActive() const { return m_pBits != nullptr; }

    // Every point of a polyline but the last segment's end, then that end too.
    void Polyline(const QPoint* pPoints, int nCount, QRgb crColor);
    // The same, one pixel drawn and two left out along the whole line.
    void DottedPolyline(const QPoint* pPoints, int nCount, QRgb crColor);
    // Fills the quadrilateral (odd-even rule, pixel centres inside) and outlines it.
    void FillQuad(const QPoint* pCorners, QRgb crFill, QRgb crOutline);

private:
    // Draws a -> b without b; nPhase counts pixels for the dotted pattern (null: solid).
    void Segment(QPoint a, QPoint b, uint32_t crColor, int* pPhase);
    void Plot(int x, int y, uint32_t crColor) {
        if (x >= m_rcClip.left() && x <= m_rcClip.right() && y >= m_rcClip.top() &&
            y <= m_rcClip.bottom())
            m_pBits[static_cast<ptrdiff_t>(y) * m_nStride + x] = crColor;
    }

    uint32_t* m_pBits = nullptr;
    ptrdiff_t m_nStride = 0; // in pixels
    QRect m_rcClip;          // device pixels
    QPoint m_ptOffset;       // the painter's translation
};
