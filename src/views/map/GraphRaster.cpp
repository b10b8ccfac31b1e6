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
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rc.left(), rc.right() - x0, y0 - rc.top(), rc.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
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
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

} // namespace

bool CGraphRaster::Begin(QPainter& painter) {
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
    if (transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return false;
    m_ptOffset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    m_rcClip = pImage->rect();
    if (painter.hasClipping()) {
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
    if (!ClipSegment(x0, y0, x1, y1, m_rcClip.adjusted(-1, -1, 1, 1))) return;
    const QPoint from(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)));
    const QPoint to(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    const bool bEndCut = to != b;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        const bool bLast = x == to.x() && y == to.y();
        if (bLast && !bEndCut) return;
        if (!pPhase || (*pPhase)++ % 3 == 0) Plot(x, y, crColor);
        if (bLast) return;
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
            const double dLeft = std::max(std::ceil(xs[i] - 0.5), double(m_rcClip.left()));
            const double dRight =
                std::min(std::ceil(xs[i + 1] - 0.5) - 1.0, double(m_rcClip.right()));
            if (dLeft <= dRight)
                std::fill(pRow + static_cast<int>(dLeft), pRow + static_cast<int>(dRight) + 1, cr);
        }
    }
    const QPoint outline[5] = {pCorners[0], pCorners[1], pCorners[2], pCorners[3], pCorners[0]};
    Polyline(outline, 5, crOutline);
}
