/*
 * Writes lines and quadrilaterals directly into a QImage's pixels, either over what is there or
 * front to back. Begin must succeed first, as it sets the pixel pointer, stride, clip rectangle
 * and translation that the drawing methods rely on. The public drawing methods add the
 * translation, force the alpha byte to opaque and pass device coordinates to the private ones. For
 * front-to-back work BeginCover creates one list of taken runs per clip column; CoverSpan, where
 * all such drawing ends, fills only pixels outside the runs and then adds its span to them.
 */
#include "views/map/GraphRaster.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Cuts the segment a -> b to the rectangle (Liang-Barsky); false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRect& rc) {
    // Points on the segment are a + t * (b - a), with t from 0 to 1. Each of the four edges
    // narrows t0..t1: with x going from 0 to 10 and a left edge at 5, t = -5 / -10 = 0.5 raises
    // t0, so the segment starts at x = 5.
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rc.left(), rc.right() - x0, y0 - rc.top(), rc.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is wholly outside or not cut by it;
        // dividing by p[i] is impossible here.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The far end is computed first because it needs x0 and y0 before they are moved.
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

// Nearest integer, halves away from zero, without a library call (the front-to-back
// drawing rounds a few million times per frame). The values are far inside int.
int Round(double d) {
    // The cast drops the fraction toward zero, and the remainder corrects it: 2.5 gives 2 + 1 = 3,
    // -2.5 gives -2 - 1 = -3.
    const int n = static_cast<int>(d);
    const double dRest = d - n;
    return n + (dRest >= 0.5) - (dRest <= -0.5);
}

} // namespace

bool CGraphRaster::Begin(QPainter& painter) {
    // Cleared first, so that IsActive is false after any early return.
    m_pBits = nullptr;
    QPaintDevice* pDevice = painter.device();
    if (!painter.isActive() || !pDevice || pDevice->devType() != QInternal::Image) return false;
    QImage* pImage = static_cast<QImage*>(pDevice);
    const QImage::Format format = pImage->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Only whole-pixel translations are accepted, because the offset is kept as integers.
    if (transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return false;
    m_ptOffset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    m_rcClip = pImage->rect();
    if (painter.hasClipping()) {
        // The painter reports its clip in logical coordinates; the offset moves it to device
        // pixels, where m_rcClip lives.
        const QRegion region = painter.clipRegion().translated(m_ptOffset);
        if (region.rectCount() > 1) return false;
        m_rcClip &= region.boundingRect();
    }
    m_nStride = pImage->bytesPerLine() / 4;
    m_pBits = reinterpret_cast<uint32_t*>(pImage->bits());
    return m_pBits != nullptr;
}

void CGraphRaster::Segment(QPoint a, QPoint b, uint32_t crColor, int* pPhase) {
    double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    // Clipping to a rectangle one pixel larger keeps the rounded cut ends from shortening the line
    // inside the real clip; Plot rejects the extra border pixels.
    if (!ClipSegment(x0, y0, x1, y1, m_rcClip.adjusted(-1, -1, 1, 1))) return;
    const QPoint from(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)));
    const QPoint to(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    // An end that was not cut is left out because the next segment, or Polyline, draws it. A cut
    // end has no such successor, so it is drawn here.
    const bool bEndCut = to != b;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        const bool bLast = x == to.x() && y == to.y();
        if (bLast && !bEndCut) return;
        // The phase belongs to the caller and runs on across segments, so the dots keep their
        // spacing over joints: pixels 0, 3, 6 and so on are drawn.
        if (!pPhase || (*pPhase)++ % 3 == 0) Plot(x, y, crColor);
        if (bLast) return;
        // Bresenham stepping: err decides whether x, y or both advance. From (0,0) to (4,2) it
        // visits (1,1), (2,1), (3,2) and (4,2).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void CGraphRaster::Polyline(const QPoint* pPoints, int nCount, QRgb crColor) {
    const uint32_t cr = 0xFF000000u | crColor;
    for (int i = 1; i < nCount; ++i)
        Segment(pPoints[i - 1] + m_ptOffset, pPoints[i] + m_ptOffset, cr, nullptr);
    // Adds the end that Segment left out; a polyline of one point thus becomes one pixel.
    if (nCount > 0) {
        const QPoint last = pPoints[nCount - 1] + m_ptOffset;
        Plot(last.x(), last.y(), cr);
    }
}

void CGraphRaster::DottedPolyline(const QPoint* pPoints, int nCount, QRgb crColor) {
    const uint32_t cr = 0xFF000000u | crColor;
    int nPhase = 0;
    for (int i = 1; i < nCount; ++i)
        Segment(pPoints[i - 1] + m_ptOffset, pPoints[i] + m_ptOffset, cr, &nPhase);
}

void CGraphRaster::FillQuad(const QPoint* pCorners, QRgb crFill, QRgb crOutline) {
    QPoint p[4];
    int nTop = INT32_MAX, nBottom = INT32_MIN;
    for (int i = 0; i < 4; ++i) {
        p[i] = pCorners[i] + m_ptOffset;
        nTop = std::min(nTop, p[i].y());
        nBottom = std::max(nBottom, p[i].y());
    }
    nTop = std::max(nTop, m_rcClip.top());
    nBottom = std::min(nBottom, m_rcClip.bottom());
    const uint32_t cr = 0xFF000000u | crFill;
    for (int y = nTop; y <= nBottom; ++y) {
        // Corners have integer coordinates, so a line through the pixel centres never meets one.
        // The crossings therefore come in pairs, at most four, and a horizontal edge is never
        // counted, which rules out a division by zero.
        const double yc = y + 0.5;
        double xs[4];
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            const QPoint& u = p[i];
            const QPoint& v = p[(i + 1) & 3];
            if ((u.y() <= yc) != (v.y() <= yc))
                xs[n++] = u.x() + (yc - u.y()) * (v.x() - u.x()) / double(v.y() - u.y());
        }
        std::sort(xs, xs + n);
        uint32_t* pRow = m_pBits + static_cast<ptrdiff_t>(y) * m_nStride;
        for (int i = 0; i + 1 < n; i += 2) {
            // A pixel is inside when its centre is: crossings at 2.0 and 5.0 fill pixels 2 to 4,
            // so quads sharing an edge do not both fill the same pixel.
            const double dLeft = std::max(std::ceil(xs[i] - 0.5), double(m_rcClip.left()));
            const double dRight =
                std::min(std::ceil(xs[i + 1] - 0.5) - 1.0, double(m_rcClip.right()));
            if (dLeft <= dRight)
                std::fill(pRow + static_cast<int>(dLeft), pRow + static_cast<int>(dRight) + 1, cr);
        }
    }
    // The outline goes over the fill, so it comes last. It uses the original corners because
    // Polyline adds the offset itself.
    const QPoint outline[5] = {pCorners[0], pCorners[1], pCorners[2], pCorners[3], pCorners[0]};
    Polyline(outline, 5, crOutline);
}

// --- Front-to-back drawing -------------------------------------------------------------

void CGraphRaster::BeginCover() {
    // Sized from the clip rectangle, so it must follow Begin; calling it again forgets all taken
    // pixels.
    m_Cover.assign(static_cast<size_t>(std::max(0, m_rcClip.width())), CoverColumn());
}

void CGraphRaster::CoverSpan(int x, int y0, int y1, uint32_t crColor) {
    if (x < m_rcClip.left() || x > m_rcClip.right()) return;
    y0 = std::max(y0, m_rcClip.top());
    y1 = std::min(y1, m_rcClip.bottom());
    if (y0 > y1) return;
    CoverColumn& column = m_Cover[static_cast<size_t>(x - m_rcClip.left())];
    int* r = column.runs.data();
    // The pixels outside the column's runs are drawn.
    auto fill = [this, x, crColor](int a, int b) {
        uint32_t* p = m_pBits + static_cast<ptrdiff_t>(a) * m_nStride + x;
        for (int y = a; y <= b; ++y, p += m_nStride)
            *p = crColor;
    };
    // Walks the runs from top to bottom and fills the holes between them: a span 5..25 over a run
    // 10..20 draws 5..9 and 21..25.
    int nCursor = y0;
    for (int i = 0; i < column.nRuns && nCursor <= y1; ++i) {
        const int lo = r[2 * i], hi = r[2 * i + 1];
        if (hi < nCursor) continue;
        if (lo > y1) break;
        if (lo > nCursor) fill(nCursor, lo - 1);
        nCursor = hi + 1;
    }
    if (nCursor <= y1) fill(nCursor, y1);
    // The span joins the runs it touches.
    int nFirst = 0;
    // Runs that merely adjoin the span count as touching, which keeps the list short: 10..20 and a
    // new 21..25 become 10..25.
    while (nFirst < column.nRuns && r[2 * nFirst + 1] < y0 - 1)
        ++nFirst;
    int nEnd = nFirst;
    int lo = y0, hi = y1;
    while (nEnd < column.nRuns && r[2 * nEnd] <= y1 + 1) {
        lo = std::min(lo, r[2 * nEnd]);
        hi = std::max(hi, r[2 * nEnd + 1]);
        ++nEnd;
    }
    const int nRemoved = nEnd - nFirst;
    if (nRemoved == 0) {
        // Opens a slot in ascending order; the spare pair in the array holds the ninth run until
        // the merge below.
        std::copy_backward(r + 2 * nFirst, r + 2 * column.nRuns, r + 2 * column.nRuns + 2);
        ++column.nRuns;
    } else if (nRemoved > 1) {
        std::copy(r + 2 * nEnd, r + 2 * column.nRuns, r + 2 * nFirst + 2);
        column.nRuns -= nRemoved - 1;
    }
    r[2 * nFirst] = lo;
    r[2 * nFirst + 1] = hi;
    if (column.nRuns <= CoverColumn::kRuns) return;
    // One run too many: the two with the smallest gap between them become one.
    int nBest = 0;
    // Of runs 0..5, 7..9 and 20..30 the first two are closest and become 0..9, so pixel 6 counts
    // as taken from now on.
    for (int i = 1; i + 1 < column.nRuns; ++i)
        if (r[2 * i + 2] - r[2 * i + 1] < r[2 * nBest + 2] - r[2 * nBest + 1]) nBest = i;
    r[2 * nBest + 1] = r[2 * nBest + 3];
    std::copy(r + 2 * nBest + 4, r + 2 * column.nRuns, r + 2 * nBest + 2);
    --column.nRuns;
}

// Each column the segment crosses takes the part of the segment over that column.
void CGraphRaster::CoverSegment(QPoint a, QPoint b, uint32_t crColor) {
    double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    const QRect rcInside = m_rcClip.adjusted(-1, -1, 1, 1);
    if ((!rcInside.contains(a) || !rcInside.contains(b)) && !ClipSegment(x0, y0, x1, y1, rcInside))
        return;
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int nLeft = Round(x0), nRight = Round(x1);
    // Handles vertical and very short segments, and guarantees x1 > x0 for the slope below.
    if (nLeft == nRight) {
        CoverSpan(nLeft, Round(std::min(y0, y1)), Round(std::max(y0, y1)), crColor);
        return;
    }
    const double dSlope = (y1 - y0) / (x1 - x0);
    // The segment's height at the left edge of each column, from the first to the last.
    double ya = y0;
    for (int x = nLeft; x <= nRight; ++x) {
        // Neighbouring columns share the height at their common edge, so the line has no breaks.
        // From (0,0) to (4,2) column 1 spans heights 0.25 to 0.75, which round to rows 0..1.
        const double yb = x == nRight ? y1 : y0 + (x + 0.5 - x0) * dSlope;
        const int n0 = Round(ya), n1 = Round(yb);
        CoverSpan(x, std::min(n0, n1), std::max(n0, n1), crColor);
        ya = yb;
    }
}

void CGraphRaster::CoverPolyline(const QPoint* pPoints, int nCount, QRgb crColor) {
    const uint32_t cr = 0xFF000000u | crColor;
    for (int i = 1; i < nCount; ++i)
        CoverSegment(pPoints[i - 1] + m_ptOffset, pPoints[i] + m_ptOffset, cr);
    // A single point forms no segment; longer polylines already include both ends, as CoverSegment
    // draws them.
    if (nCount == 1) {
        const QPoint pt = pPoints[0] + m_ptOffset;
        CoverSpan(pt.x(), pt.y(), pt.y(), cr);
    }
}

void CGraphRaster::CoverQuad(const QPoint* pCorners, QRgb crFill, QRgb crOutline) {
    QPoint p[4];
    int nLeft = INT32_MAX, nRight = INT32_MIN;
    for (int i = 0; i < 4; ++i) {
        p[i] = pCorners[i] + m_ptOffset;
        nLeft = std::min(nLeft, p[i].x());
        nRight = std::max(nRight, p[i].x());
    }
    const uint32_t crEdge = 0xFF000000u | crOutline;
    // The first colour on a pixel stays, so the outline must come before the fill, the reverse of
    // FillQuad.
    for (int i = 0; i < 4; ++i)
        CoverSegment(p[i], p[(i + 1) & 3], crEdge);
    const uint32_t cr = 0xFF000000u | crFill;
    nLeft = std::max(nLeft, m_rcClip.left());
    nRight = std::min(nRight, m_rcClip.right());
    for (int x = nLeft; x <= nRight; ++x) {
        double dTop = 1e18, dBottom = -1e18;
        for (int i = 0; i < 4; ++i) {
            const QPoint& u = p[i];
            const QPoint& v = p[(i + 1) & 3];
            if (std::min(u.x(), v.x()) > x || std::max(u.x(), v.x()) < x) continue;
            // A vertical edge has no single height in its column, so both its ends count, and the
            // division below is avoided.
            if (u.x() == v.x()) {
                dTop = std::min(dTop, double(std::min(u.y(), v.y())));
                dBottom = std::max(dBottom, double(std::max(u.y(), v.y())));
                continue;
            }
            const double y = u.y() + (x - u.x()) * double(v.y() - u.y()) / double(v.x() - u.x());
            dTop = std::min(dTop, y);
            dBottom = std::max(dBottom, y);
        }
        if (dTop <= dBottom)
            CoverSpan(x, static_cast<int>(std::lround(dTop)),
                      static_cast<int>(std::lround(dBottom)), cr);
    }
}
