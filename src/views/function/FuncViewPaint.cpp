// CFuncView: drawing of both faces, one routine for the window, printing and pictures.
#include "views/common/SlotTextColor.h"
#include "views/function/FuncView.h"

#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/ValueFormat.h"
#include "views/common/DisplaySettings.h"
#include "views/common/StatePictures.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

const char* const kNoMemory = "Problem: No Memory Loaded";

QColor ToColor(const CRgb& c) {
    return QColor(c.r, c.g, c.b);
}

// The units follow in brackets only when there are some, so an axis without units shows no empty
// pair.
QString AxisTitle(const FuncAxis& axis) {
    QString str = DisplayText(axis.m_strLabel);
    if (!axis.m_strUnits.empty()) str += " [" + DisplayText(axis.m_strUnits) + "]";
    return str;
}

// A font that keeps its screen size in pixels under the page transform of printing.
QFont PixelFont(const QFont& font) {
    QFont f = font;
    // A size in points would be converted with the printer's resolution and then scaled again by
    // the page transform; a size in pixels is scaled once. Qt accepts only sizes above 0, hence
    // the lower limit of 1.
    f.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return f;
}

QString ValueText(const std::string& strFormat, double d) {
    return QString::fromStdString(FormatValue(strFormat, d));
}

// The circles around the points, each in the box (px - 5, py - 5) to (px + 6, py + 6). On a
// painter that only translates, one circle is drawn into a small picture that is then copied
// to every point: hundreds of copies cost less than hundreds of ellipses.
void DrawCircles(QPainter& painter, const QPoint* pPoints, int nCount, const QPen& pen,
                 const QBrush& brush) {
    // The width from px - 5 up to but not including px + 6.
    constexpr int kBox = 11;
    if (nCount <= 0) return;
    // Under a scaling transform, as in printing, the small picture would be enlarged pixel by
    // pixel and look coarse, so there each circle is drawn as an ellipse.
    if (painter.transform().type() > QTransform::TxTranslate) {
        painter.setPen(pen);
        painter.setBrush(brush);
        for (int i = 0; i < nCount; ++i)
            painter.drawEllipse(QRect(pPoints[i].x() - 5, pPoints[i].y() - 5, kBox, kBox));
        return;
    }
    // One pixel larger than the box each way, because the outline of a rectangle's ellipse reaches
    // one pixel past its width and height. Without it the right and lower edges would be cut off.
    QImage stamp(kBox + 1, kBox + 1, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is copied from; an image should not
        // be read while a painter is still active on it.
        QPainter p(&stamp);
        p.setPen(pen);
        p.setBrush(brush);
        p.drawEllipse(QRect(0, 0, kBox, kBox));
    }
    for (int i = 0; i < nCount; ++i)
        painter.drawImage(pPoints[i].x() - 5, pPoints[i].y() - 5, stamp);
}

} // namespace

void CFuncView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    PaintView(painter, pEvent->rect().intersected(ClientRect()));
}

// The common entry for window and print. It settles the cases with nothing to draw, so PaintTable
// and PaintGraph may use the function and its image without testing for them. RefreshStale comes
// first because PaintTable is const and reads the cached texts as they are.
void CFuncView::PaintView(QPainter& painter, const QRect& rcArea) {
    RefreshStale();
    const CDisplaySettings& ds = DisplaySettings();
    if (!m_pFunc) {
        painter.fillRect(rcArea, ds.m_crCell);
        return;
    }
    if (!HasImage()) {
        painter.fillRect(rcArea, ds.m_crCell);
        painter.setPen(ds.m_crText);
        const QFont& font = m_bNumeric ? m_TextFont : m_GraphFont;
        painter.setFont(m_bPrinting ? PixelFont(font) : font);
        const QFontMetrics fm(painter.font());
        // The message starts near the top of the table, or below the plot rectangle on the graph.
        // drawText wants the baseline, so the font's ascent is added to this upper edge.
        const QPoint pt = m_bNumeric
                              ? QPoint(5 * m_nCharWidth, m_nLineHeight + 2)
                              : QPoint(0, m_nGraphLineHeight + m_Layout.m_rcGraph.bottom() + 2);
        painter.drawText(pt.x(), pt.y() + fm.ascent(), kNoMemory);
        return;
    }
    if (m_bNumeric)
        PaintTable(painter, rcArea);
    else
        PaintGraph(painter, rcArea, m_bPrinting);
}

// --- Numeric table -------------------------------------------------------------------------

void CFuncView::PaintTable(QPainter& painter, const QRect& rcArea) const {
    const CDisplaySettings& ds = DisplaySettings();
    const COrvelDoc& doc = *Document();
    const CFuncLayout& l = m_Layout;
    const int n = m_nSlots;
    const int nSize = Size();
    const QColor crLight(255, 255, 255);
    const QColor& crDark = ds.m_crBorder;
    const QColor& crGrey = ds.m_crHeader;
    const QFont font = m_bPrinting ? PixelFont(m_TextFont) : m_TextFont;
    painter.setFont(font);
    const QFontMetrics fm(font);
    // QRect's right and bottom are the last pixels inside, so 1 is added to get ends that can be
    // subtracted to give widths and heights.
    const int nRight = rcArea.right() + 1;
    const int nBottom = rcArea.bottom() + 1;

    // 1. The title band.
    if (rcArea.top() < l.m_nHeaderHeight) {
        painter.fillRect(QRect(0, 0, l.m_nIndexWidth, l.m_nHeaderHeight), crGrey);
        auto title = [&](int x0, int nWidth, const QString& strText) {
            painter.fillRect(QRect(x0, 0, 1, l.m_nHeaderHeight), crDark);
            painter.fillRect(QRect(x0 + 1, 0, 1, l.m_nHeaderHeight), crLight);
            // The first two pixels of a title are the dark and light lines of the bevel, so the
            // text area starts after them and never gets a negative width.
            const QRect rc(x0 + 2, 0, std::max(0, nWidth - 2), l.m_nHeaderHeight);
            painter.fillRect(rc, crGrey);
            const int nText = fm.horizontalAdvance(strText);
            // A title that fits is centred; a longer one starts at the left, so that its beginning
            // stays readable and its end is cut.
            const int x = nText <= rc.width() ? rc.left() + (rc.width() - nText) / 2 : rc.left();
            painter.save();
            // The clip is intersected with the one already set, so drawing stays inside the area
            // being painted, and restore takes it off again before the next title.
            painter.setClipRect(rc, Qt::IntersectClip);
            painter.setPen(ds.m_crText);
            painter.drawText(x, 1 + fm.ascent(), strText);
            painter.restore();
        };
        title(l.m_nIndexWidth, l.m_nYColLeft - l.m_nIndexWidth, AxisTitle(m_pFunc->m_X));
        title(l.m_nYColLeft, n * l.m_nColWidth, AxisTitle(m_pFunc->m_Y));
        const int nBandEnd = l.m_nYColLeft + n * l.m_nColWidth;
        if (nRight > nBandEnd)
            painter.fillRect(QRect(nBandEnd, 0, nRight - nBandEnd, l.m_nHeaderHeight), crDark);
    }

    // The rows the paint area reaches.
    const int nRowH = std::max(1, l.m_nRowHeight);
    // With a header of 20, rows of 16 and first row 5, an area starting at 60 begins at row 5 + 40
    // / 16 = 7. An area that starts inside the header gives a negative quotient, and the maximum
    // brings it back to the first visible row.
    const int nFirst =
        std::max(m_nFirstRow, m_nFirstRow + (rcArea.top() - l.m_nHeaderHeight) / nRowH);
    // For the same sizes an area ending at 100 reaches row 5 + 80 / 16 = 10, or the last point if
    // that comes earlier. Without points this is -1, below nFirst, and no row is drawn.
    const int nLast =
        std::min(nSize - 1, m_nFirstRow + (rcArea.bottom() - l.m_nHeaderHeight) / nRowH);
    const int nRowsEnd = l.m_nHeaderHeight + (nSize - m_nFirstRow) * nRowH; // below the last row
    auto rowTop = [&](int i) { return l.m_nHeaderHeight + (i - m_nFirstRow) * nRowH; };

    // 2. The point-number column: the bevel lines of all rows, then the numbers.
    if (rcArea.left() < l.m_nIndexWidth && nFirst <= nLast) {
        const int nRowsTop = rowTop(nFirst), nRowsBottom = rowTop(nLast + 1);
        painter.fillRect(QRect(0, nRowsTop, l.m_nIndexWidth, nRowsBottom - nRowsTop), crGrey);
        for (int i = nFirst; i <= nLast; ++i) {
            painter.fillRect(QRect(0, rowTop(i), l.m_nIndexWidth, 1), crDark);
            painter.fillRect(QRect(0, rowTop(i) + 1, l.m_nIndexWidth, 1), crLight);
        }
        const int nDescent = fm.descent();
        for (int i = nFirst; i <= nLast; ++i) {
            // Enough for any 32-bit int with its sign and the closing zero. A negative result of
            // snprintf is turned into an empty text below.
            char text[16];
            const int nLength = std::snprintf(text, sizeof text, "%d", i + 1);
            const std::string_view str(text, static_cast<size_t>(std::max(0, nLength)));
            // Numbers are only queued here and come out with the Flush after the cells, so the
            // fills of this column have to be done before that.
            m_Text.Queue(painter, (l.m_nIndexWidth - m_Text.Width(str)) / 2,
                         rowTop(i) + nRowH - nDescent, str, ds.m_crText);
        }
    }
    if (rcArea.left() < l.m_nIndexWidth && nRowsEnd < nBottom)
        painter.fillRect(QRect(0, std::max(nRowsEnd, l.m_nHeaderHeight), l.m_nIndexWidth,
                               nBottom - std::max(nRowsEnd, l.m_nHeaderHeight)),
                         crDark);

    // 3. The value cells: the x column of every slot, then the y column of every slot.
    const int nColumnsEnd = l.m_nYColLeft + n * l.m_nColWidth;
    // The face alone is not enough: with no reference slot the plain values are shown, whatever
    // face was last chosen.
    const bool bDiffFace = m_referenceFace != ReferenceFace::Values && ReferenceSlot() > 0;
    const QColor crMark(220, 0, 0);
    for (int nAxis = 0; nAxis < 2; ++nAxis)
        for (int k = 0; k < n; ++k) {
            // With an index width of 40, y columns from 200 and a column width of 80, slot 1 has
            // its x column at 120 and its y column at 280.
            const int x0 = (nAxis == 0 ? l.m_nIndexWidth : l.m_nYColLeft) + k * l.m_nColWidth;
            // Columns wholly outside the paint area are skipped, which keeps small repaints cheap.
            if (x0 > rcArea.right() || x0 + l.m_nColWidth <= rcArea.left()) continue;
            const SlotCache& c = m_Cache[static_cast<size_t>(k)];
            const std::vector<std::string>& texts = nAxis == 0 ? c.strX : c.strY;
            const QColor crText =
                SlotTextColor(doc.m_Image[static_cast<size_t>(k)].m_crColor, ds.m_crCell);
            if (nFirst > nLast) continue;
            // The column's background and its left grid line in one fill each; the selected
            // rows of memory 1 on top; the top grid line of every cell below.
            const int nTop = rowTop(nFirst), nHeight = rowTop(nLast + 1) - nTop;
            painter.fillRect(QRect(x0, nTop, l.m_nColWidth, nHeight), ds.m_crCell);
            if (k == 0) {
                // The part of the selection that is being painted: for rows 5 to 10 and a
                // selection of 3 to 7 these are rows 5 to 7. If s0 is above s1 no selected row is
                // in sight.
                const int s0 = std::max(nFirst, m_nSelStart), s1 = std::min(nLast, m_nSelEnd);
                if (s0 <= s1)
                    painter.fillRect(
                        QRect(x0, rowTop(s0), l.m_nColWidth, rowTop(s1 + 1) - rowTop(s0)),
                        ds.m_crSelection);
            }
            painter.fillRect(QRect(x0, nTop, 1, nHeight), crGrey);
            for (int i = nFirst; i <= nLast; ++i) {
                const int y = rowTop(i);
                painter.fillRect(QRect(x0, y, l.m_nColWidth, 1), crGrey);
                // Where memory 1 differs from the reference, a red strip two pixels wide marks the
                // cell beside its grid line. It appears in memory 1's x and y columns alike and
                // only while a difference face is shown.
                if (k == 0 && bDiffFace && PointDiffers(i))
                    painter.fillRect(QRect(x0 + 1, y + 1, 2, nRowH - 1), crMark);
                // The difference text needs a variable of its own, because str below only refers
                // to a string. In the other case str refers to the cached text, and no copy is
                // made per cell.
                const std::string strDiff =
                    k > 0 && bDiffFace ? TableText(k, nAxis, i).toStdString() : std::string();
                const std::string& str =
                    k > 0 && bDiffFace ? strDiff : texts[static_cast<size_t>(i)];
                const int nTextRight = x0 + 3 + m_Text.Width(str);
                // Text too wide for its cell is drawn at once under a clip. Queued text is drawn
                // later, when the clip has been taken off again, and would run into the next
                // column.
                if (nTextRight > x0 + l.m_nColWidth) {
                    painter.save();
                    painter.setClipRect(QRect(x0 + 1, y + 1, l.m_nColWidth - 1, nRowH - 1),
                                        Qt::IntersectClip);
                    painter.setPen(crText);
                    m_Text.Draw(painter, x0 + 3, y + 3 + m_nAscent, str);
                    painter.restore();
                } else {
                    m_Text.Queue(painter, x0 + 3, y + 3 + m_nAscent, str, crText);
                }
            }
        }
    // Must follow the fills of all cells, or they would cover the queued texts. The fills after it
    // lie to the right of the columns or below the rows.
    m_Text.Flush(painter);
    const int nCellsTop = std::max(l.m_nHeaderHeight, rcArea.top());
    if (nRight > nColumnsEnd && nBottom > nCellsTop)
        painter.fillRect(QRect(nColumnsEnd, nCellsTop, nRight - nColumnsEnd, nBottom - nCellsTop),
                         crDark);
    if (nRowsEnd < nBottom && nColumnsEnd > l.m_nIndexWidth) {
        const int y = std::max(nRowsEnd, nCellsTop);
        painter.fillRect(QRect(l.m_nIndexWidth, y, nColumnsEnd - l.m_nIndexWidth, nBottom - y),
                         crDark);
    }
}

// --- Graph -------------------------------------------------------------------------------

void CFuncView::PaintGraph(QPainter& painter, const QRect& rcArea, bool bPrinting) {
    const CDisplaySettings& ds = DisplaySettings();
    const COrvelDoc& doc = *Document();
    const QRect& rc = m_Layout.m_rcGraph;
    // Qt's backing store already draws the window off screen and shows it in one transfer,
    // so the double-buffer setting needs no picture of its own: the area is cleared either way.
    painter.fillRect(rcArea, Qt::white);
    // Set anew on each paint, before anything is placed, from the plot rectangle and the two axis
    // ranges shown.
    m_Mapping = CGraphMapping(rc, ShownAxisX(), ShownAxisY());
    const CGraphAxis& ax = m_Mapping.X();
    const CGraphAxis& ay = m_Mapping.Y();
    const QFont font = bPrinting ? PixelFont(m_GraphFont) : m_GraphFont;
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int glh = m_nGraphLineHeight;

    // The grid and its labels.
    QPen penGrid(ds.m_crBorder, 1, Qt::DotLine);
    // Eleven lines divide the range into ten equal parts: from 0 to 50 they stand at 0, 5, 10 and
    // so on. The loop counts whole numbers, so rounding in the added steps cannot lose the last
    // line.
    double x = ax.dMin;
    const double dStepX = ax.Span() * 0.1;
    QRect rcLastLabel;
    for (int i = 0; i <= 10; ++i, x += dStepX) {
        const int px = ToScreen(x, ay.dMax).x();
        painter.setPen(penGrid);
        painter.drawLine(px, rc.top(), px, rc.bottom());
        const std::string str = FormatValue(m_pFunc->m_X.m_strFormat, x);
        const QRect rcLabel(px, rc.bottom() + 2, m_GraphText.Width(str), fm.height());
        // A label that would touch the last one drawn is left out, though its grid line stays. The
        // remembered rectangle changes only when a label is drawn, so after a gap the next one is
        // compared with the label really standing there.
        if (i == 0 || !rcLabel.intersects(rcLastLabel)) {
            m_GraphText.Queue(painter, rcLabel.left(), rcLabel.top() + fm.ascent(), str,
                              ds.m_crText);
            rcLastLabel = rcLabel;
        }
    }
    double y = ay.dMin;
    const double dStepY = ay.Span() * 0.1;
    for (int k = 0; k <= 10; ++k, y += dStepY) {
        const int py = ToScreen(ax.dMin, y).y();
        painter.setPen(penGrid);
        painter.drawLine(rc.left(), py, rc.right(), py);
        // Half a line height is taken off so that the label is centred on its grid line.
        m_GraphText.Queue(painter, 0, py - glh / 2 + fm.ascent(),
                          FormatValue(m_pFunc->m_Y.m_strFormat, y), ds.m_crText);
    }
    // The labels are put out before the curves, so that the curves lie over them.
    m_GraphText.Flush(painter);

    // One curve per slot, memory 1 last so that it lies on top.
    const int nSize = Size();
    // One polygon is reused for all slots; pointsOf overwrites each of its nSize points.
    QPolygon poly(nSize);
    auto pointsOf = [&](int k) {
        const SlotCache& c = m_Cache[static_cast<size_t>(k)];
        for (int i = 0; i < nSize; ++i)
            poly[i] = ToScreen(c.x[static_cast<size_t>(i)], c.y[static_cast<size_t>(i)]);
    };
    for (int k = m_nSlots - 1; k >= 0; --k) {
        pointsOf(k);
        const QColor cr = ToColor(doc.m_Image[static_cast<size_t>(k)].m_crColor);
        painter.setPen(QPen(cr, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolyline(poly);
        // Drawn after the slot's line, so the white filling hides the line inside each circle.
        DrawCircles(painter, poly.constData(), nSize, QPen(cr, 1), QBrush(Qt::white));
    }

    // The selection marks on memory 1's points.
    if (!bPrinting) {
        pointsOf(0);
        // Both ends are held within the points. The inner maximum is needed because std::clamp
        // requires a lower limit no greater than the upper one; without points both ends become 0
        // and neither circles nor line are drawn.
        const int nFirst = std::clamp(m_nSelStart, 0, std::max(0, nSize - 1));
        const int nLast = std::clamp(m_nSelEnd, 0, std::max(0, nSize - 1));
        if (nSize > 0)
            DrawCircles(painter, poly.constData() + nFirst, nLast - nFirst + 1,
                        QPen(ds.m_crText, 1), QBrush(ds.m_crSelection));
        if (nLast > nFirst) {
            painter.setPen(QPen(ds.m_crSelection, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPolyline(poly.constData() + nFirst, nLast - nFirst + 1);
        }
        painter.setBrush(Qt::NoBrush);
        PaintGraphText(painter);
    }
    painter.setBrush(Qt::NoBrush);
}

// Gives the selection as text: first the point numbers, counted from 1, then one line per slot
// with y and x divided by a tab. A selection of indexes 2 to 6 starts with "3-7", and each value
// is given as that of the first and the last point; those between are not listed. PaintGraphText
// relies on this order and on the tab.
QStringList CFuncView::GraphTextLines() const {
    RefreshStale();
    QStringList lines;
    if (!m_pFunc || Size() == 0) return lines;
    const FuncAxis& ax = m_pFunc->m_X;
    const FuncAxis& ay = m_pFunc->m_Y;
    const bool bRange = m_nSelEnd > m_nSelStart;
    lines << (bRange ? QString("%1-%2").arg(m_nSelStart + 1).arg(m_nSelEnd + 1)
                     : QString::number(m_nSelStart + 1));
    // The end is limited to the last point before it is used as an index into the cached values.
    const int nEnd = std::min(m_nSelEnd, Size() - 1);
    for (int k = 0; k < m_nSlots; ++k) {
        const SlotCache& c = m_Cache[static_cast<size_t>(k)];
        auto text = [&](const std::string& strFormat, const std::vector<double>& v) {
            QString s = ValueText(strFormat, v[static_cast<size_t>(m_nSelStart)]);
            if (bRange) s += "-" + ValueText(strFormat, v[static_cast<size_t>(nEnd)]);
            return s;
        };
        lines << text(ay.m_strFormat, c.y) + "\t" + text(ax.m_strFormat, c.x);
    }
    return lines;
}

// The text block below the plot: the titles, the selected point numbers and, per slot in
// its colour, the selected y and x values.
void CFuncView::PaintGraphText(QPainter& painter) const {
    const COrvelDoc& doc = *Document();
    const QRect& rc = m_Layout.m_rcGraph;
    const QFontMetrics fm(painter.font());
    const int glh = m_nGraphLineHeight;
    const int y0 = glh + rc.bottom() + 2;
    const int xMid = (rc.left() + rc.right()) / 2;
    auto text = [&](int x, int y, const QString& str) {
        painter.drawText(x, y + fm.ascent(), str);
    };
    painter.setPen(DisplaySettings().m_crText);
    text(0, y0, "Index");
    text(rc.left(), y0, AxisTitle(m_pFunc->m_Y));
    text(xMid, y0, AxisTitle(m_pFunc->m_X));
    const QStringList lines = GraphTextLines();
    // Without points the titles remain and nothing is written under them.
    if (lines.isEmpty()) return;
    const int y1 = y0 + glh + 2;
    text(m_nGraphCharWidth, y1, lines[0]);
    for (int k = 0; k < m_nSlots && k + 1 < lines.size(); ++k) {
        painter.setPen(ToColor(doc.m_Image[static_cast<size_t>(k)].m_crColor));
        const QStringList parts = lines[k + 1].split('\t');
        // value() returns an empty string for a missing part, where an index would fail. The slots
        // stand one below the other, a line height apart.
        text(rc.left(), y1 + k * glh, parts.value(0));
        text(xMid, y1 + k * glh, parts.value(1));
    }
}

// Printing: an isotropic mapping of 640 x 100 units (table) or the client size (graph) onto
// the page, the same drawing without the selection marks and the text block.
void CFuncView::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    const QRect rcClient = ClientRect();
    // The window size is what has to fit the page, not the area drawn. The limit of 1 keeps an
    // empty client area from causing a division by 0 below.
    const QSize window = m_bNumeric
                             ? QSize(640, 100)
                             : QSize(std::max(1, rcClient.width()), std::max(1, rcClient.height()));
    // The smaller of the two factors is used in both directions, so nothing is distorted. A table
    // on a page of 1280 by 1000 gets min(2, 10) = 2.
    const double dScale = std::min(static_cast<double>(rcPage.width()) / window.width(),
                                   static_cast<double>(rcPage.height()) / window.height());
    // Written this way the test also stops on a value that is not a number; an empty page gives 0
    // and ends here too.
    if (!(dScale > 0)) return;
    painter.save();
    painter.translate(rcPage.topLeft());
    painter.scale(dScale, dScale);
    // Holds only while PaintView runs. It selects the pixel-sized fonts and leaves out the graph's
    // selection marks and text block, so it has to be cleared before the window is painted again.
    m_bPrinting = true;
    // The table reads the text tables made for the screen font; they are pixel-sized.
    PaintView(painter, QRect(0, 0, static_cast<int>(rcPage.width() / dScale),
                             static_cast<int>(rcPage.height() / dScale)));
    m_bPrinting = false;
    painter.restore();
}
