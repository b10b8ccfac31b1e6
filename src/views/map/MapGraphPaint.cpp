// Drawing of the map graphs: labels and dotted grids on the floor and the walls, the box,
// the data of each graph type and the selection.
#include "resources/ValueFormat.h"
#include "views/map/GraphRaster.h"
#include "views/map/MapGraph.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGridGrey(128, 128, 128);
const QColor kCursorYellow(255, 255, 0);
constexpr int kMaxLabelChars = 31; // labels and values live in 32-byte buffers

enum class Align { Left, Right, Centre };

Qt::PenStyle SlotPenStyle(int nStyle) {
    switch (nStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Label text drawn opaque at its rectangle's top-left, remembering the last label drawn
// of its kind so that a label overlapping it is skipped.
class CLabelPainter {
public:
    // The metrics are taken from the painter's font here, so the font must be set on the painter
    // before this object is made; CMapGraph::Draw does that before it calls DrawAxes.
    CLabelPainter(QPainter& painter, const QColor& crBackground)
        : m_painter(painter), m_fm(painter.font()), m_crBackground(crBackground) {}

    // The rectangle of text at point pt: nGap pixels beside it for Left / Right, centred
    // on it otherwise; its top at nTop.
    QRect Place(const QString& strText, const QPoint& pt, Align align, int nGap, int nTop) const {
        // With a text 20 wide and a point at x = 100, the left edge is 90 when centred, 102 for
        // Left with a gap of 2, and 78 for Right. Left therefore means that the text starts right
        // of the point.
        const int w = m_fm.horizontalAdvance(strText);
        int nLeft = pt.x() - w / 2;
        if (align == Align::Left)
            nLeft = pt.x() + nGap;
        else if (align == Align::Right)
            nLeft = pt.x() - nGap - w;
        return QRect(nLeft, nTop, w, m_fm.height());
    }
    int Height() const { return m_fm.height(); }

    // Draws when bForce or the rectangle misses rcLast; a drawn label becomes rcLast.
    void Draw(const QString& strText, const QRect& rc, QRect& rcLast, bool bForce) {
        // A fresh QRect is null and intersects nothing, so the first label of a kind is drawn even
        // without bForce. A skipped label leaves rcLast alone, and the next one is again tested
        // against the last label really drawn.
        if (!bForce && rc.intersects(rcLast)) return;
        m_painter.fillRect(rc, m_crBackground);
        m_painter.drawText(rc.left(), rc.top() + m_fm.ascent(), strText);
        rcLast = rc;
    }

private:
    QPainter& m_painter;
    QFontMetrics m_fm;
    QColor m_crBackground;
};

QString Label(const QStringList& labels, int i) {
    QString str = i < labels.size() ? labels[i] : QString();
    if (str.isEmpty()) str = QStringLiteral("[%1]").arg(i + 1);
    return str.left(kMaxLabelChars);
}

// Draws a grid line over floor and wall as one bent line from a through b to c. Without a raster
// the painter's current pen decides colour and dots, so the caller sets the dotted grid pen first.
void DottedLine(QPainter& painter, CGraphRaster* pRaster, const QPoint& a, const QPoint& b,
                const QPoint& c) {
    const QPoint points[3] = {a, b, c};
    if (pRaster)
        pRaster->DottedPolyline(points, 3, kGridGrey.rgb());
    else
        painter.drawPolyline(points, 3);
}

// crColor reaches the raster alone; the fallback draws with the pen already set on the painter, so
// callers keep both the same colour.
void Polyline(QPainter& painter, CGraphRaster* pRaster, const QPoint* pPoints, int nCount,
              const QColor& crColor) {
    if (pRaster)
        pRaster->Polyline(pPoints, nCount, crColor.rgb());
    else
        painter.drawPolyline(pPoints, nCount);
}

} // namespace

QRgb CMapGraph::LineColor(const CMapGraphFrame& frame, int nLine, int nLines) const {
    // An index past the given colours takes the ramp, where nLines has to count every line of the
    // map and not just the drawn ones, or a line would change colour with the sampling.
    if (nLine >= 0 && static_cast<size_t>(nLine) < frame.lineColors.size())
        return frame.lineColors[nLine];
    return LegendColor(nLine, nLines);
}

void CMapGraph::Draw(QPainter& painter, const CMapGraphFrame& frame) const {
    if (!m_bHasData || m_nGraphType == MapGraphType::kNumbers) return;
    EnsureQuads();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(frame.font);
    CGraphRaster raster;
    CGraphRaster* pRaster = raster.Begin(painter) ? &raster : nullptr;
    DrawAxes(painter, frame, pRaster);
    // The box.
    painter.setPen(QPen(kGridGrey, 0, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The 13 box points are three lines laid end to end by ProjectAll: the closed floor (5), then
    // the wall along the columns (4) and the wall along the rows (4), both open where they meet
    // the floor.
    Polyline(painter, pRaster, m_BoxPoints.data(), 5, kGridGrey);
    Polyline(painter, pRaster, m_BoxPoints.data() + 5, 4, kGridGrey);
    Polyline(painter, pRaster, m_BoxPoints.data() + 9, 4, kGridGrey);
    // Without an image the axes and the empty box stay visible under the message. This exit needs
    // its own restore to match the save above.
    if (m_Data.nSlots == 0) {
        painter.setPen(Qt::black);
        const QString strText = QStringLiteral("Problem: No Memory Loaded");
        const QFontMetrics fm(frame.font);
        painter.fillRect(QRect(0, 0, fm.horizontalAdvance(strText), fm.height()),
                         frame.crBackground);
        painter.drawText(0, fm.ascent(), strText);
        painter.restore();
        return;
    }
    DrawData(painter, frame, pRaster);
    if (!frame.bPrinting) DrawSelection(painter, frame);
    painter.restore();
}

void CMapGraph::DrawAxes(QPainter& painter, const CMapGraphFrame& frame,
                         CGraphRaster* pRaster) const {
    // XB and YD are the column and row where the box has its walls, the same choice as S and W in
    // ProjectAll; XA and YC are the opposite, open edges. At a turn of -45, XA is the first
    // column, XB the last, YC the first row and YD the last. If the two functions disagreed, the
    // grid lines would leave the walls.
    const int a = m_nAngleY;
    const int nLastCol = m_Data.nCols - 1, nLastRow = m_Data.nRows - 1;
    const double dMin = m_Data.dMin, dMax = m_Data.dMax;
    const double XA = a > 0 ? ColPos(nLastCol) : ColPos(0);
    const double XB = a > 0 ? ColPos(0) : ColPos(nLastCol);
    const bool bBackRows = a < -90 || a > 90;
    const double YC = bBackRows ? RowPos(nLastRow) : RowPos(0);
    const double YD = bBackRows ? RowPos(0) : RowPos(nLastRow);
    const bool bRightSide = a < -90 || (a >= 1 && a <= 90);
    QRect rcLast1, rcLast2;
    CLabelPainter labels(painter, frame.crBackground);
    const QPen penGrid(kGridGrey, 0, Qt::DotLine);
    const QPen penText(Qt::black);

    // In the column graph all columns project onto the same place, so their labels would pile up;
    // the row graph leaves out the row labels below for the same reason.
    if (m_nGraphType != MapGraphType::kCols) {
        const Align align = m_Data.bSingleRow ? Align::Centre
                            : bRightSide      ? Align::Right
                                              : Align::Left;
        for (int c = 0; c <= nLastCol; ++c) {
            const double x = ColPos(c);
            const QPoint pt = Project(x, dMin, YC);
            const QString strLabel = Label(m_Data.colLabels, c);
            painter.setPen(penText);
            labels.Draw(strLabel, labels.Place(strLabel, pt, align, 2, pt.y() + 3), rcLast1,
                        c == 0);
            painter.setPen(penGrid);
            DottedLine(painter, pRaster, pt, Project(x, dMin, YD), Project(x, dMax, YD));
        }
    }
    if (!m_Data.bSingleRow && m_nGraphType != MapGraphType::kRows) {
        const Align align = bRightSide ? Align::Left : Align::Right;
        for (int r = 0; r <= nLastRow; ++r) {
            const double y = RowPos(r);
            const QPoint pt = Project(XA, dMin, y);
            const QString strLabel = Label(m_Data.rowLabels, r);
            painter.setPen(penText);
            // rcLast1 still holds the last column label drawn. The first row label is forced past
            // that test, while later ones have to miss the label before them.
            labels.Draw(strLabel, labels.Place(strLabel, pt, align, 2, pt.y() + 3), rcLast1,
                        r == 0);
            painter.setPen(penGrid);
            DottedLine(painter, pRaster, pt, Project(XB, dMin, y), Project(XB, dMax, y));
        }
    }
    // Side of the value labels at the XB edge. At a turn of -45 that edge is the right corner of
    // the box, so Left puts the text outside it, and the labels at the XA edge go to the other
    // side through opposite.
    Align align = (a > 90 || (a >= -90 && a <= 0)) ? Align::Left : Align::Right;
    if (m_nGraphType == MapGraphType::kRows)
        align = Align::Left;
    else if (m_nGraphType == MapGraphType::kCols)
        align = Align::Right;
    const Align opposite = align == Align::Left ? Align::Right : Align::Left;
    // Eleven levels divide the range into ten steps, both ends included: -50 .. 50 gives steps of
    // 10 with 0 at i = 5. When MIN equals MAX all levels coincide and the overlap test lets
    // through at most one label per side.
    const double dStep = (dMax - dMin) * 0.1;
    const int h = labels.Height();
    for (int i = 0; i < 11; ++i) {
        // A label at the middle of a box symmetric about 0 reads "0", never "-0".
        double v = dMin + i * dStep;
        if (std::fabs(v) < std::fabs(dStep) * 1e-9) v = 0.0;
        const QPoint pt = Project(XB, v, YC);
        const QPoint q = Project(XA, v, YD);
        const QString strText =
            QString::fromStdString(FormatValue(m_Data.strFormat, v)).left(kMaxLabelChars);
        painter.setPen(penText);
        labels.Draw(strText, labels.Place(strText, pt, align, 4, pt.y() - h), rcLast1, false);
        labels.Draw(strText, labels.Place(strText, q, opposite, 4, q.y() - h), rcLast2, false);
        painter.setPen(penGrid);
        DottedLine(painter, pRaster, pt, Project(XB, v, YD), q);
    }
}

void CMapGraph::DrawData(QPainter& painter, const CMapGraphFrame& frame,
                         CGraphRaster* pRaster) const {
    EnsureDrawn();
    // A sampled map draws its lines nearest first, each pixel once, where it can.
    const bool bCover = m_bSampled && pRaster;
    const int nCols = m_bSampled ? static_cast<int>(m_DrawCols.size()) : m_Data.nCols;
    const int nRows = m_bSampled ? static_cast<int>(m_DrawRows.size()) : m_Data.nRows;
    const int nCells = nCols * nRows;
    // From here nCols and nRows count drawn lines. Both point arrays share one layout, row by row
    // in the first nCells entries and column by column in the rest, so the code below serves the
    // full and the sampled map alike.
    const auto& slotPoints = m_bSampled ? m_Drawn : m_Points;
    if (bCover) pRaster->BeginCover();
    if (m_nGraphType == MapGraphType::kSolid) {
        const QPoint* p = slotPoints[0].data();
        painter.setPen(QPen(Qt::black, 0));
        QBrush brush(Qt::SolidPattern);
        // Walks round the quad so that its outline does not cross itself: with 5 columns and
        // nCorner 6 the points are 6, 7, 12 and 11.
        auto corners = [p, nCols](const Quad& quad, QPoint* pOut) {
            const int q = quad.nCorner;
            pOut[0] = p[q];
            pOut[1] = p[q + 1];
            pOut[2] = p[q + nCols + 1];
            pOut[3] = p[q + nCols];
        };
        QPoint pts[4];
        if (bCover) {
            // m_Quads is sorted farthest first. Covering draws a pixel once, so it runs backwards
            // from the nearest quad; the painted branch runs forwards and lets near quads
            // overwrite far ones.
            for (auto it = m_Quads.rbegin(); it != m_Quads.rend(); ++it) {
                corners(*it, pts);
                pRaster->CoverQuad(pts, it->crColor, qRgb(0, 0, 0));
            }
            pRaster->EndCover();
            return;
        }
        for (const Quad& quad : m_Quads) {
            corners(quad, pts);
            if (pRaster) {
                pRaster->FillQuad(pts, quad.crColor, qRgb(0, 0, 0));
                continue;
            }
            brush.setColor(QColor::fromRgb(quad.crColor));
            painter.setBrush(brush);
            painter.drawPolygon(pts, 4);
        }
        return;
    }
    if (m_nGraphType == MapGraphType::kMesh) {
        for (int n = 0; n < m_Data.nSlots; ++n) {
            // Painted from the last slot to the first; covered from the first.
            const int k = bCover ? n : m_Data.nSlots - 1 - n;
            const QColor crColor = m_Data.pens[k].crColor;
            painter.setPen(QPen(crColor, 0));
            const QPoint* p = slotPoints[k].data();
            for (int r = 0; r < nRows; ++r)
                if (bCover)
                    pRaster->CoverPolyline(p + r * nCols, nCols, crColor.rgb());
                else
                    Polyline(painter, pRaster, p + r * nCols, nCols, crColor);
            // Columns come from the second half of the array, where the points of one column lie
            // side by side and can be drawn as one line.
            for (int c = 0; c < nCols; ++c)
                if (bCover)
                    pRaster->CoverPolyline(p + nCells + c * nRows, nRows, crColor.rgb());
                else
                    Polyline(painter, pRaster, p + nCells + c * nRows, nRows, crColor);
        }
        if (bCover) pRaster->EndCover();
        return;
    }
    const bool bRowLines = m_nGraphType == MapGraphType::kRows;
    const int nLines = bRowLines ? nRows : nCols;
    const int nLength = bRowLines ? nCols : nRows;
    // The legend numbers every line of the map; a sampled line keeps its number.
    const int nAllLines = bRowLines ? m_Data.nRows : m_Data.nCols;
    // Turns a position among the drawn lines into the map's own line number, by which lineShown,
    // lineColors and the legend are indexed.
    auto lineNumber = [&](int i) {
        if (!m_bSampled) return i;
        return bRowLines ? m_DrawRows[static_cast<size_t>(i)] : m_DrawCols[static_cast<size_t>(i)];
    };
    for (int n = 0; n < m_Data.nSlots; ++n) {
        const int k = bCover ? n : m_Data.nSlots - 1 - n;
        const CMapGraphData::SlotPen& slotPen = m_Data.pens[k];
        const int nWidth = std::clamp(slotPen.nWidth, 0, 32);
        const Qt::PenStyle style = SlotPenStyle(slotPen.nStyle);
        // The raster gets only solid lines at most one pixel wide; dashes and wider pens need
        // QPainter. Covered lines use the line colour and neither width nor style.
        CGraphRaster* pThin = nWidth <= 1 && style == Qt::SolidLine ? pRaster : nullptr;
        QPen pen(QColor(), nWidth, style);
        const QPoint* p = slotPoints[k].data() + (bRowLines ? 0 : nCells);
        for (int j = 0; j < nLines; ++j) {
            // Covered from the last line painted back to the first.
            const int i = bCover ? nLines - 1 - j : j;
            const int nLine = lineNumber(i);
            if (static_cast<size_t>(nLine) < frame.lineShown.size() && !frame.lineShown[nLine])
                continue;
            const QColor crLine = QColor::fromRgb(LineColor(frame, nLine, nAllLines));
            if (bCover) {
                pRaster->CoverPolyline(p + i * nLength, nLength, crLine.rgb());
                continue;
            }
            pen.setColor(crLine);
            painter.setPen(pen);
            Polyline(painter, pThin, p + i * nLength, nLength, crLine);
        }
    }
    if (bCover) pRaster->EndCover();
}

void CMapGraph::DrawSelection(QPainter& painter, const CMapGraphFrame& frame) const {
    const int nCols = m_Data.nCols, nRows = m_Data.nRows;
    const int nLastRealRow = m_Data.bSingleRow ? 0 : nRows - 1;
    // A selection outside the map is pulled to its edge: columns 4 .. 9 of a 6-column map become 4
    // .. 5. The lower bound of the end is the clamped start, so at least one cell remains.
    const int nC0 = std::clamp(frame.nSelCol0, 0, nCols - 1);
    const int nC1 = std::clamp(frame.nSelCol1, nC0, nCols - 1);
    const int nR0 = std::clamp(frame.nSelRow0, 0, nLastRealRow);
    const int nR1 = std::clamp(frame.nSelRow1, nR0, nLastRealRow);
    // Points of slot 1, projected here for a sampled map whose points wait (SelectionPoint).
    std::vector<QPoint> line;
    if (m_nGraphType == MapGraphType::kMesh) {
        int nSpanC0 = nC0, nSpanC1 = nC1, nSpanR0 = nR0, nSpanR1 = nR1;
        // One cell alone would give lines of a single point, so they are stretched to the
        // neighbours and form a cross: column 3, row 2 gets columns 2 .. 4 and rows 1 .. 3. On a
        // single-row map the column line runs down to the floor row.
        if (nC0 == nC1 && nR0 == nR1) {
            nSpanC0 = std::max(nC0 - 1, 0);
            nSpanC1 = std::min(nC1 + 1, nCols - 1);
            nSpanR0 = std::max(nR0 - 1, 0);
            nSpanR1 = std::min(nR1 + 1, nRows - 1);
        }
        painter.setPen(QPen(kCursorYellow, 3, Qt::SolidLine));
        for (int r = nR0; r <= nR1; ++r) {
            line.clear();
            for (int c = nSpanC0; c <= nSpanC1; ++c)
                line.push_back(SelectionPoint(c, r));
            painter.drawPolyline(line.data(), static_cast<int>(line.size()));
        }
        for (int c = nC0; c <= nC1; ++c) {
            line.clear();
            for (int r = nSpanR0; r <= nSpanR1; ++r)
                line.push_back(SelectionPoint(c, r));
            painter.drawPolyline(line.data(), static_cast<int>(line.size()));
        }
    }
    painter.setPen(QPen(Qt::black, 0));
    for (int r = nR0; r <= nR1; ++r)
        for (int c = nC0; c <= nC1; ++c) {
            QColor crFill = Qt::white;
            // Uses the map's line number and the full count, so a marker has the colour of its
            // line on a sampled map too.
            if (m_nGraphType == MapGraphType::kRows)
                crFill = QColor::fromRgb(LineColor(frame, r, nRows));
            else if (m_nGraphType == MapGraphType::kCols)
                crFill = QColor::fromRgb(LineColor(frame, c, nCols));
            else if (m_nGraphType == MapGraphType::kMesh)
                crFill = kCursorYellow;
            painter.setBrush(crFill);
            const QPoint pt = SelectionPoint(c, r);
            // Markers reach 5 pixels from the point, which the 7-pixel margin of CellsRect allows
            // for.
            painter.drawEllipse(QRect(pt.x() - 5, pt.y() - 5, 10, 10));
        }
}
