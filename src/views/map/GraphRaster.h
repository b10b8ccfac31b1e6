#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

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

    // Front-to-back drawing for pictures of more lines than pixels: between BeginCover and
    // EndCover a pixel takes the first colour drawn on it and is never drawn again, so a
    // frame costs the segments' columns and the picture's pixels, not the lines' lengths.
    // The nearest lines and quads come first. Each column keeps a few runs of taken pixels;
    // beyond that the closest two merge, and the pixels between them stay as they were.
    void BeginCover();
    void EndCover() { m_Cover.clear(); }
    void CoverPolyline(const QPoint* pPoints, int nCount, QRgb crColor);
    // The quadrilateral's outline, then its inside (each column from its top edge to its
    // bottom edge).
    void CoverQuad(const QPoint* pCorners, QRgb crFill, QRgb crOutline);

private:
    // Draws a -> b without b; nPhase counts pixels for the dotted pattern (null: solid).
    void Segment(QPoint a, QPoint b, uint32_t crColor, int* pPhase);
    void Plot(int x, int y, uint32_t crColor) {
        if (x >= m_rcClip.left() && x <= m_rcClip.right() && y >= m_rcClip.top() &&
            y <= m_rcClip.bottom())
            m_pBits[static_cast<ptrdiff_t>(y) * m_nStride + x] = crColor;
    }

    struct CoverColumn {
        static constexpr int kRuns = 8;
        std::array<int, kRuns * 2 + 2> runs; // low, high of each run, ascending; one spare
        int nRuns = 0;
    };
    // Device coordinates.
    void CoverSegment(QPoint a, QPoint b, uint32_t crColor);
    void CoverSpan(int x, int y0, int y1, uint32_t crColor);

    std::vector<CoverColumn> m_Cover; // one per column of the clip rectangle
    uint32_t* m_pBits = nullptr;
    ptrdiff_t m_nStride = 0; // in pixels
    QRect m_rcClip;          // device pixels
    QPoint m_ptOffset;       // the painter's translation
};
