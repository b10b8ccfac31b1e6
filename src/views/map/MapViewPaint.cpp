// CMapView: drawing the numeric grid (from the value cache only) and the graph face.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ValueFormat.h"
#include "views/common/DisplaySettings.h"
#include "views/common/SlotTextColor.h"
#include "views/common/StatePictures.h"
#include "views/map/MapLabels.h"
#include "views/map/MapView.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The colours are named by their part in the picture, so two names may share a value (kOutsideGrey
// and kDarkLine). In the headers a kDarkLine line beside a kWhite one draws the edge between two
// labels.
const QColor kHeaderGrey(192, 192, 192);
const QColor kOutsideGrey(128, 128, 128);
const QColor kDarkLine(128, 128, 128);
const QColor kGridLine(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kDifferenceMark(220, 0, 0);

} // namespace

// With a shown address of 0x1000, 16 columns at step 1 and 8 rows at step 16 the text is "1000
// 16[1] 8[16]". A negative column step adds " FC", a negative row step " FR", and a row step
// smaller in size than the column step " ERC"; swapping the two steps of the example would
// therefore give " ERC".
QString CMapView::BrowseText(const CMapRes& map) {
    // Without a memory there is nothing to translate the address, so it is shown as stored.
    const long long nShown = map.m_pMem ? map.m_pMem->ShownAddress(map.m_nAddress) : map.m_nAddress;
    QString strText = QString::asprintf("%04X %i[%i] %i[%i]", static_cast<unsigned>(nShown),
                                        map.m_nCols, map.m_nColStep, map.m_nRows, map.m_nRowStep);
    if (map.m_nColStep < 0) strText += " FC";
    if (map.m_nRowStep < 0) strText += " FR";
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    if (std::llabs(static_cast<long long>(map.m_nRowStep)) <
        std::llabs(static_cast<long long>(map.m_nColStep)))
        strText += " ERC";
    return strText;
}

// Gives the text of image k's cell in the map's format, cut to the length allowed for a label. The
// cut is made after the conversion to QString, so it can't split a multi-byte character of the
// UTF-8 text. Empty without a map.
QString CMapView::CellText(int k, int nCol, int nRow) const {
    if (!m_pMap) return QString();
    return QString::fromStdString(FormatValue(m_pMap->m_strFormat, Value(k, nCol, nRow)))
        .left(CLabelReader::kMaxChars);
}

// MAX equal to MIN (or not a number) leaves no scale: values at or below MIN take the first
// colour, values above it the last. A tiny allowance keeps MAX itself on colour 250 where
// the division rounds just below it.
int CMapView::RampIndex(double dValue, double dMin, double dMax) {
    // For MIN 0 and MAX 200, a value of 100 gives 100 / 200 * 250 = 125 and 200 gives 250. Values
    // a little above MAX still move on through 251 to 254 (201 gives 251), and from 204 on the
    // result stays at 255.
    const double dRange = dMax - dMin;
    // Written as a negated comparison so that a NaN range is caught too, as is a MAX below MIN.
    if (!(dRange > 0.0) || !std::isfinite(dRange)) return dValue > dMin ? 255 : 0;
    const double dIndex = (dValue - dMin) / dRange * 250.0 + 1e-9;
    // Also catches a NaN value, which must not reach the cast to int below.
    if (!(dIndex > 0.0)) return 0;
    return dIndex >= 255.0 ? 255 : static_cast<int>(dIndex);
}

void CMapView::paintEvent(QPaintEvent* pEvent) {
    // Cleared before drawing, so a request that is made while painting is still set afterwards.
    m_bRepaintRequested = false;
    QPainter painter(this);
    // The drawing code below works with the bounding box of this region; the painter itself cuts
    // the result to the exact region.
    painter.setClipRegion(pEvent->region());
    // The square between two scroll bars belongs to neither of them.
    if (m_pHBar->isVisible() && m_pVBar->isVisible())
        painter.fillRect(QRect(m_pVBar->x(), m_pHBar->y(), m_pVBar->width(), m_pHBar->height()),
                         palette().window());
    // Set only around this call: PrintPage() goes through the same PaintView() without setting it.
    m_bOnScreen = true; // the graphs may go through their off-screen bitmap
    PaintView(painter, ClientRect());
    m_bOnScreen = false;
}

// Scales the painter so that the view's own drawing code, which counts in window pixels from (0,
// 0), fills the page.
void CMapView::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    // The grid is drawn 640 wide into the page, keeping its proportions; a graph as the
    // window shows it.
    const QSizeF extent = m_bNumeric ? QSizeF(640, 100) : QSizeF(ClientRect().size());
    // On a page of 1280 x 1000 the grid's scale is min(1280 / 640, 1000 / 100) = 2. The width
    // decides unless the page is more than 6.4 times as wide as high. The lower bound of 1 keeps
    // an empty window from causing a division by zero.
    const double dScale = std::min(rcPage.width() / std::max(1.0, extent.width()),
                                   rcPage.height() / std::max(1.0, extent.height()));
    painter.save();
    // Moved first and scaled second, so that the offset counts in page units and is not scaled
    // itself.
    painter.translate(rcPage.topLeft());
    painter.scale(dScale, dScale);
    // The page measured in the view's units: in the example above 640 x 500, so the grid may use
    // the full height and not just the 100 of the extent.
    const QRect rcArea(0, 0, static_cast<int>(rcPage.width() / dScale),
                       static_cast<int>(rcPage.height() / dScale));
    // Set after the scaling, so the rectangle is in view units; it keeps long texts and wide
    // tables from running off the page area.
    painter.setClipRect(rcArea);
    m_bPrinting = true; // no selection marks on paper
    PaintView(painter, rcArea);
    m_bPrinting = false;
    painter.restore();
}

// Common entry for screen and paper. rcArea is the whole drawing area, on which the layout is
// based; rcClip is the part that has to be redrawn and only serves to leave out work.
void CMapView::PaintView(QPainter& painter, const QRect& rcArea) {
    // The clip may have fractions when the painter is scaled; toAlignedRect() rounds outwards, so
    // no partly covered pixel is missed.
    const QRect rcClip =
        painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & rcArea : rcArea;
    if (rcClip.isEmpty()) return;
    if (!m_pMap) {
        painter.fillRect(rcClip, DisplaySettings().m_crCell);
        return;
    }
    if (!m_bNumeric) {
        UpdateDifferenceSurface(); // the Differences window may have chosen another reference
        PaintGraph(painter, rcArea, rcClip);
        return;
    }
    PaintGrid(painter, rcArea, rcClip);
}

// Draws the bands from top to bottom: the browse line when browsing is on, the title and column
// headers, then the row labels beside the cells.
void CMapView::PaintGrid(QPainter& painter, const QRect& rcArea, const QRect& rcClip) const {
    painter.setFont(m_Font);
    int nTop = 0;
    if (m_pMap->m_bBrowse) {
        // right() is the last pixel inside the rectangle, hence the + 1 to get a width.
        const QRect rcLine(0, 0, rcArea.right() + 1, m_nLineHeight + 2);
        if (rcLine.intersects(rcClip)) {
            painter.fillRect(rcLine, kWhite);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(0, m_nAscent), BrowseText(*m_pMap));
        }
        // Moved down even when the line itself lies outside the clip, since the bands below keep
        // their place either way.
        nTop = m_nLineHeight + 2;
    }
    // The headers are placed from nTop, but the row labels and cells from DataTop(). The two bands
    // of the headers are m_nLineHeight + 3 and m_nLineHeight + 2 high, so DataTop() has to equal
    // nTop + 2 * m_nLineHeight + 5 for the parts to meet. Change these heights together.
    PaintHeaders(painter, rcArea, rcClip, nTop);
    PaintRowLabels(painter, rcClip, nTop);
    PaintCells(painter, rcArea, rcClip, nTop);
    // Drawn last, because PaintCells() fills this area and would cover the message.
    if (Document()->m_nCount == 0) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(m_nLabelWidth, DataTop() + m_nAscent), "Problem: No Memory Loaded");
    }
}

void CMapView::PaintHeaders(QPainter& painter, const QRect& rcArea, const QRect& rcClip,
                            int nTop) const {
    const CMapRes& map = *m_pMap;
    const QFontMetrics fm(m_Font);
    // Title band: the column axis name centred over the columns.
    const int nTitleBottom = nTop + m_nLineHeight + 3;
    // Each band is tested against the clip by itself, so scrolling the cells doesn't redraw the
    // title.
    if (rcClip.top() < nTitleBottom && rcClip.bottom() >= nTop) {
        painter.fillRect(QRect(QPoint(0, nTop), QPoint(rcClip.right(), nTitleBottom - 1)),
                         kHeaderGrey);
        QString strTitle = DisplayText(map.m_strColName);
        if (!map.m_strColUnits.empty()) strTitle += " [" + DisplayText(map.m_strColUnits) + "]";
        // Multiplied as long long so that many wide columns can't overflow, then cut at the right
        // edge of the area.
        const long long nSpanRight = std::min<long long>(
            m_nLabelWidth + static_cast<long long>(m_nColWidth) * (m_nLastCol + 1), rcArea.right());
        const int nSpan = static_cast<int>(std::max<long long>(0, nSpanRight - m_nLabelWidth));
        const int nText = fm.horizontalAdvance(strTitle);
        // With a span of 200 and a text 80 wide, the title starts 60 to the right of the label
        // column. A text that doesn't fit starts right at that column's edge, so its beginning
        // stays readable.
        const int x = m_nLabelWidth + (nText < nSpan ? (nSpan - nText) / 2 : 0);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x, nTop + 1 + m_nAscent), strTitle);
        painter.drawLine(m_nLabelWidth, nTitleBottom - 1, rcArea.right(), nTitleBottom - 1);
    }
    // Column headers.
    const int nHeadTop = nTitleBottom, nHeadHeight = m_nLineHeight + 2;
    if (rcClip.top() >= nHeadTop + nHeadHeight || rcClip.bottom() < nHeadTop) return;
    painter.fillRect(QRect(0, nHeadTop, m_nLabelWidth, nHeadHeight), kHeaderGrey);
    // The first column touched by the clip. With a label width of 60, columns 40 wide, m_nFirstCol
    // 3 and a clip from x = 150, (150 - 60) / 40 = 2, so drawing starts with column 5 at x = 140.
    // The inner max covers a clip that begins inside the label column.
    const int nFirst = std::max(
        m_nFirstCol, m_nFirstCol + std::max(0, (rcClip.left() - m_nLabelWidth) / m_nColWidth));
    CLabelReader labels(map.m_strColLabels);
    // The label list counts from column 0, so the labels before the first drawn column are passed
    // over; after that the loop must take exactly one label per column.
    labels.Skip(nFirst);
    int x = m_nLabelWidth + (nFirst - m_nFirstCol) * m_nColWidth;
    for (int c = nFirst; c <= m_nLastCol && x <= rcClip.right(); ++c, x += m_nColWidth) {
        const QString strLabel = labels.NextLabel();
        // One dark and one white line form the left edge, which is why the label's box starts two
        // pixels further in.
        painter.setPen(kDarkLine);
        painter.drawLine(x, nHeadTop, x, nHeadTop + nHeadHeight - 1);
        painter.setPen(kWhite);
        painter.drawLine(x + 1, nHeadTop, x + 1, nHeadTop + nHeadHeight - 1);
        const QRect rc(x + 2, nHeadTop, m_nColWidth - 2, nHeadHeight);
        painter.fillRect(rc, kHeaderGrey);
        painter.setPen(Qt::black);
        painter.drawText(rc, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, strLabel);
    }
    // After the loop x is the right edge of the last column drawn. It is still inside the clip
    // only if the columns ran out first, and then the rest of the band is filled.
    if (x <= rcClip.right())
        painter.fillRect(
            QRect(QPoint(x, nHeadTop), QPoint(rcClip.right(), nHeadTop + nHeadHeight - 1)),
            kOutsideGrey);
}

// Draws the two parts left of the cells: the strip with the row title, then the row labels between
// that strip and m_nLabelWidth.
void CMapView::PaintRowLabels(QPainter& painter, const QRect& rcClip, int) const {
    const CMapRes& map = *m_pMap;
    const int nDataTop = DataTop();
    if (rcClip.bottom() < nDataTop) return;
    // The vertical row title, one character per line.
    const int nStripRight = 2 * m_nCharWidth + 1;
    if (rcClip.left() <= nStripRight) {
        painter.fillRect(QRect(QPoint(0, nDataTop), QPoint(nStripRight - 1, rcClip.bottom())),
                         kHeaderGrey);
        painter.setPen(Qt::black);
        painter.drawLine(nStripRight, nDataTop, nStripRight, rcClip.bottom());
        const QString strName = DisplayText(map.m_strRowName);
        int y = nDataTop;
        for (int i = 0; i < strName.size() && y <= rcClip.bottom(); ++i, y += m_nLineHeight)
            painter.drawText(QPoint(0, y + m_nAscent), QString(strName[i]));
    }
    // The strip is finished by now; a clip that starts at the cells has nothing more to draw here.
    if (rcClip.left() >= m_nLabelWidth) return;
    const int nLeft = nStripRight + 1, nWidth = m_nLabelWidth - nLeft;
    // Stays at the data top when no labels are drawn, so the fill at the end then covers the whole
    // label column.
    int y = nDataTop;
    // The height test also guards the division below.
    if (!m_bSingleRow && m_nRowHeight > 0) {
        // Same reckoning as for the columns: with the data top at 50, rows 20 high and a clip from
        // y = 95, 45 / 20 = 2 rows are passed over and drawing starts at y = 90.
        const int nFirst = std::max(
            m_nFirstRow, m_nFirstRow + std::max(0, (rcClip.top() - nDataTop) / m_nRowHeight));
        CLabelReader labels(map.m_strRowLabels);
        labels.Skip(nFirst);
        y = nDataTop + (nFirst - m_nFirstRow) * m_nRowHeight;
        for (int r = nFirst; r <= m_nLastRow && y <= rcClip.bottom(); ++r, y += m_nRowHeight) {
            const QString strLabel = labels.NextLabel();
            painter.setPen(kDarkLine);
            painter.drawLine(nLeft, y, nLeft + nWidth - 1, y);
            painter.setPen(kWhite);
            painter.drawLine(nLeft, y + 1, nLeft + nWidth - 1, y + 1);
            const QRect rc(nLeft, y + 2, nWidth, m_nRowHeight - 2);
            painter.fillRect(rc, kHeaderGrey);
            painter.setPen(Qt::black);
            painter.drawText(rc, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, strLabel);
        }
    }
    if (y <= rcClip.bottom())
        painter.fillRect(QRect(QPoint(nLeft, y), QPoint(m_nLabelWidth - 1, rcClip.bottom())),
                         kOutsideGrey);
}

// The cells of the rows in the clip: per line of an image one white strip, the selected
// cells yellow, the grid lines in one call, and the texts as glyph runs (one per colour);
// the rare text that is not plain Latin-1 or overflows its cell is drawn shaped and cut.
// Each pixel of a cell's box is its grid line (left and top edge) or its background.
void CMapView::PaintCells(QPainter& painter, const QRect&, const QRect& rcClip, int) const {
    const CMapRes& map = *m_pMap;
    const COrvelDoc& doc = *Document();
    // k indexes both m_pValues and the document's images, so the count is held to the number of
    // slots.
    const int nImages = std::clamp(doc.m_nCount, 0, CMemorySet::kMaxImages);
    const int nDataTop = DataTop();
    // A row is a stack of such lines, one per image. With a line of 16 and a row top of 100, image
    // 2 takes y = 132 up to, but not including, 148.
    const int nLine = m_nLineHeight + m_nCellPad;
    int nBottom = nDataTop; // below the last line drawn
    int nRight = m_nLabelWidth;
    // Without cells nBottom stays at the data top, and the last fill then greys the whole area.
    if (HasCells() && nImages > 0 && m_nRowHeight > 0) {
        const int nFirstRow = std::max(
            m_nFirstRow, m_nFirstRow + std::max(0, (rcClip.top() - nDataTop) / m_nRowHeight));
        const int nFirstCol = std::max(
            m_nFirstCol, m_nFirstCol + std::max(0, (rcClip.left() - m_nLabelWidth) / m_nColWidth));
        const int nLastCol = std::min(
            m_nLastCol, m_nFirstCol + std::max(0, (rcClip.right() - m_nLabelWidth) / m_nColWidth));
        // Taken from m_nLastCol and not from nLastCol: the grey begins behind the table's last
        // column, not behind the last one in the clip.
        nRight = m_nLabelWidth + (m_nLastCol - m_nFirstCol + 1) * m_nColWidth;
        const int nLastRow = LastRealRow();
        nBottom = nDataTop + (nLastRow - m_nFirstRow + 1) * m_nRowHeight;
        const bool bByValue = m_nColorMode == 1;
        // The difference faces: memory 1's cells that differ from the reference are marked,
        // and coloured by how far they differ when the colour mode asks for it.
        const int nRef = ReferenceSlot();
        // Image 0 is the one compared, so a reference has to be a slot above 0.
        const bool bDiffFace =
            nRef > 0 && (m_referenceFace != ReferenceFace::Values || m_nColorMode == 2);
        // The largest difference sets the scale for DifferenceColor(), so it is worked out only in
        // the colour mode that uses it.
        const double dLargest = nRef > 0 && m_nColorMode == 2 ? LargestDifference() : 0.0;
        // Collected and drawn after the cells' backgrounds, so the yellow of a selected cell
        // doesn't hide a mark.
        std::vector<QRect> marks;
        const QFontMetrics fmDiff(m_Font);
        const int nStripLeft = m_nLabelWidth + (nFirstCol - m_nFirstCol) * m_nColWidth;
        const int nStripRight = m_nLabelWidth + (nLastCol - m_nFirstCol + 1) * m_nColWidth - 1;
        // The text and glyph helpers need the current format, font and widths before the loop asks
        // them for anything.
        m_CellTexts.Prepare(map.m_strFormat, m_Font, m_nColWidth, m_nCharWidth);
        m_Glyphs.SetFont(m_Font);
        std::vector<QLine> lines;
        struct Shaped {
            QRect rc;
            QPoint pt;
            QRgb colour;
            QString strText;
        };
        std::vector<Shaped> shaped;
        for (int r = nFirstRow; r <= nLastRow && nLastCol >= nFirstCol; ++r) {
            const int nRowTop = nDataTop + (r - m_nFirstRow) * m_nRowHeight;
            if (nRowTop > rcClip.bottom()) break;
            const bool bSelRow = r >= m_nSelRow0 && r <= m_nSelRow1;
            for (int k = 0; k < nImages; ++k) {
                const int top = nRowTop + k * nLine, bottom = top + nLine;
                // bottom is the first pixel of the next line, hence the <= in the second test.
                if (top > rcClip.bottom() || bottom <= rcClip.top()) continue;
                const std::vector<double>& values = m_pValues[static_cast<size_t>(k)];
                const QRgb crSlot =
                    SlotTextColor(doc.m_Image[static_cast<size_t>(k)].m_crColor, kWhite).rgb();
                // The selection is shown only on the first image's line of a row.
                const bool bHighlight = k == 0 && bSelRow;
                const bool bDiffText =
                    k > 0 && nRef > 0 && m_referenceFace != ReferenceFace::Values;
                painter.fillRect(QRect(QPoint(nStripLeft, top), QPoint(nStripRight, bottom - 1)),
                                 kWhite);
                for (int c = nFirstCol; c <= nLastCol; ++c) {
                    const int left = m_nLabelWidth + (c - m_nFirstCol) * m_nColWidth;
                    // The cache is stored row by row, m_nStride values to a row. An index outside
                    // it reads as 0.0 below.
                    const size_t i = static_cast<size_t>(r) * m_nStride + c;
                    const double v = i < values.size() ? values[i] : 0.0;
                    lines.emplace_back(left, bottom - 1, left, top);
                    lines.emplace_back(left, top, left + m_nColWidth, top);
                    // Leaves out the left and top pixels, which belong to the grid lines.
                    const QRect rcText(QPoint(left + 1, top + 1),
                                       QPoint(left + m_nColWidth - 1, bottom - 1));
                    if (k == 0 && bDiffFace) {
                        const std::vector<double>& ref = m_pValues[static_cast<size_t>(nRef)];
                        // A cell the reference has no value for counts as equal.
                        const double dDelta = i < ref.size() ? v - ref[i] : 0.0;
                        if (dDelta != 0.0) {
                            if (m_nColorMode == 2)
                                painter.fillRect(rcText, DifferenceColor(dDelta, dLargest));
                            // Two pixels wide, at left + 1 and left + 2; the text starts at left +
                            // 3 and so stays clear of it.
                            marks.emplace_back(left + 1, top + 1, 2, nLine - 1);
                        }
                    }
                    // Comes after the difference colour, so a selected cell is yellow in every
                    // colour mode.
                    if (bHighlight && c >= m_nSelCol0 && c <= m_nSelCol1)
                        painter.fillRect(rcText, kYellow);
                    // In the difference faces the lines of the other images take their text from
                    // GridText() and bypass m_CellTexts, so the checks for plain glyphs are made
                    // here. They keep the image's own colour even when colouring by value.
                    if (bDiffText) {
                        const QString strText = GridText(k, c, r);
                        const QPoint ptText(left + 3, top + 3 + m_nAscent);
                        const QByteArray latin1 = strText.toLatin1();
                        // In a column 40 wide a text of up to 36 fits, from left + 3 to left + 38.
                        // Characters outside Latin-1 are replaced in the conversion, so the text
                        // compared after converting back shows whether anything was lost.
                        if (fmDiff.horizontalAdvance(strText) <= m_nColWidth - 4 &&
                            QString::fromLatin1(latin1) == strText)
                            m_Glyphs.Add(crSlot, ptText.x(), ptText.y(), latin1.constData());
                        else
                            shaped.push_back({rcText, ptText, crSlot, strText});
                        continue;
                    }
                    const QRgb colour =
                        bByValue ? m_Ramp.RampColor(RampIndex(v, map.m_dMin, map.m_dMax)) : crSlot;
                    const CMapCellTexts::Text& text = m_CellTexts.TextOf(k, i, v);
                    const QPoint ptText(left + 3, top + 3 + m_nAscent);
                    if (text.bPlain)
                        m_Glyphs.Add(colour, ptText.x(), ptText.y(), text.strText.c_str());
                    else
                        shaped.push_back(
                            {rcText, ptText, colour, QString::fromStdString(text.strText)});
                }
            }
        }
        // All backgrounds are filled by now. The order from here on matters: lines, marks, then
        // texts on top, since a later fill would erase what lies beneath it.
        painter.setPen(QPen(kGridLine, 1));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        for (const QRect& rc : marks)
            painter.fillRect(rc, kDifferenceMark);
        m_Glyphs.Draw(painter);
        for (const Shaped& cell : shaped) {
            // The clip is only ever narrowed, so it has to be restored for each cell; otherwise
            // the next cell's box would be cut with this one's and nothing would be left to draw
            // in.
            painter.save();
            painter.setClipRect(cell.rc, Qt::IntersectClip);
            painter.setPen(QColor::fromRgb(cell.colour));
            painter.drawText(cell.pt, cell.strText);
            painter.restore();
        }
    }
    // Beyond the last column and below the last row.
    if (nRight <= rcClip.right() && nBottom > nDataTop)
        painter.fillRect(QRect(QPoint(nRight, nDataTop), QPoint(rcClip.right(), nBottom - 1)),
                         kOutsideGrey);
    // Runs the full width from the label column, while the fill to the right of the cells stops at
    // nBottom, so the two don't overlap.
    if (nBottom <= rcClip.bottom())
        painter.fillRect(QRect(QPoint(m_nLabelWidth, std::max(nBottom, nDataTop)),
                               QPoint(rcClip.right(), rcClip.bottom())),
                         kOutsideGrey);
}
