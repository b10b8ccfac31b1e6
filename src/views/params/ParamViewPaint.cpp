#include "views/params/ParamView.h"

#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"
#include "views/common/DisplaySettings.h"
#include "views/common/SlotTextColor.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

// Drawing of the parameter list: one routine for the window, printing and print preview.

namespace {

constexpr int kMinUnitsWidth = 6;

// A flag's switch: a box, ticked when the flag is on, in the value's colour.
void DrawSwitch(QPainter& painter, const QRect& rcBox, bool bOn, const QColor& crLine) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(crLine, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rcBox).adjusted(0.5, 0.5, -0.5, -0.5));
    if (bOn) {
        const QRectF r = QRectF(rcBox).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(crLine, std::max(1.5, r.width() / 5)));
        painter.drawPolyline(QPolygonF({QPointF(r.left(), r.center().y()),
                                        QPointF(r.left() + r.width() * 0.4, r.bottom()),
                                        QPointF(r.right(), r.top())}));
    }
    painter.restore();
}

} // namespace

CParamView::PaintContext CParamView::ScreenContext() const {
    return {m_Text, m_nCharWidth, m_nLineHeight, m_nAscent};
}

void CParamView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    PaintView(painter, pEvent->rect());
}

// The header row, then the rows below it; both follow the sideways scrolling.
void CParamView::PaintView(QPainter& painter, const QRect& rcArea) {
    const QRect rc = ClientRect();
    const QRect rcHeader(0, 0, rc.width(), HeaderHeight());
    if (rcArea.intersects(rcHeader)) {
        painter.save();
        painter.setClipRect(rcArea & rcHeader);
        PaintHeader(painter, rcHeader);
        painter.restore();
    }
    // The corner between the two scroll bars.
    if (rc.bottom() + 1 < height())
        painter.fillRect(QRect(rc.right() + 1, rc.bottom() + 1, width(), height()) & rcArea,
                         palette().window());
    const QRect rcRows = rcArea & rc;
    if (rcRows.isEmpty()) return;
    painter.save();
    painter.setClipRect(rcRows);
    painter.translate(-m_nScrollX, rc.top());
    m_Model.m_nEndRow =
        PaintRows(painter, ScreenContext(), rcRows.translated(m_nScrollX, -rc.top()),
                  m_Model.m_nTopRow, rc.height());
    painter.restore();
}

// One line naming the columns: "Parameter", then each image's slot number and file name in
// the slot's colour (shortened with "..." to its column), then "Units".
void CParamView::PaintHeader(QPainter& painter, const QRect& rcHeader) const {
    const CDisplaySettings& ds = DisplaySettings();
    const COrvelDoc& doc = *Document();
    const CParamColumns& cols = m_Columns;
    painter.fillRect(rcHeader, ds.m_crCell);
    painter.setFont(m_Font);
    const QFontMetrics fm(m_Font);
    const int nBaseline = rcHeader.top() + m_nAscent;
    const int x0 = -m_nScrollX;
    painter.setPen(ds.m_crText);
    painter.drawText(x0, nBaseline, fm.elidedText("Parameter", Qt::ElideRight, cols.NameRight()));
    for (int k = 0; k < doc.m_nCount; ++k) {
        const QRect rcCell = HeaderCellRect(k);
        const int nRoom = rcCell.width() - 2 * cols.ValueGap();
        const QString strText = fm.elidedText(HeaderText(k), Qt::ElideRight, nRoom);
        painter.setPen(SlotTextColor(doc.m_Image[static_cast<size_t>(k)].m_crColor, ds.m_crCell));
        painter.drawText(rcCell.right() + 1 - cols.ValueGap() - fm.horizontalAdvance(strText),
                         nBaseline, strText);
    }
    painter.setPen(ds.m_crText);
    painter.drawText(x0 + cols.UnitsLeft() + CParamColumns::kUnitsIndent, nBaseline, "Units");
    painter.setPen(ds.m_crBorder);
    painter.drawLine(rcHeader.left(), rcHeader.bottom(), rcHeader.right(), rcHeader.bottom());
    // The dividers a drag can move.
    for (int c = 0; c < cols.Columns(); ++c) {
        const int x = x0 + cols.ColumnRight(c) - 1;
        painter.drawLine(x, rcHeader.top() + 2, x, rcHeader.bottom() - 2);
    }
}

// Draws rows from nFirstRow at y = 0 downward until the list or nBottom ends and fills the
// rest of rcArea with the background. Returns one past the last row drawn.
int CParamView::PaintRows(QPainter& painter, const PaintContext& ctx, const QRect& rcArea,
                          int nFirstRow, int nBottom) const {
    painter.setFont(ctx.text.Font());
    const int nCount = Count();
    int y = 0;
    int nRow = std::max(0, nFirstRow);
    // The texts go out in runs of a few rows, while those rows are still in the cache.
    constexpr int kRowsPerRun = 8;
    int nQueued = 0;
    for (; nRow < nCount && y < nBottom; ++nRow, y += ctx.nLineHeight) {
        if (y + ctx.nLineHeight <= rcArea.top() || y > rcArea.bottom()) continue;
        PaintRow(painter, ctx, rcArea, nRow, y);
        if (++nQueued % kRowsPerRun == 0) ctx.text.Flush(painter);
    }
    ctx.text.Flush(painter);
    if (y <= rcArea.bottom())
        painter.fillRect(QRect(rcArea.left(), y, rcArea.width(), rcArea.bottom() + 1 - y),
                         DisplaySettings().m_crCell);
    return nRow;
}

void CParamView::PaintRow(QPainter& painter, const PaintContext& ctx, const QRect& rcArea,
                          int nIndex, int y) const {
    const CDisplaySettings& ds = DisplaySettings();
    const COrvelDoc& doc = *Document();
    const CParamRes& p = *doc.m_Params[static_cast<size_t>(nIndex)];
    const CParamColumns& cols = m_Columns;
    const int nBaseline = y + ctx.nAscent;

    // Every cell is opaque: the row's background in one fill, the selected memory-1 cell on
    // top of it, then each text, clipped to its cell only when it would overflow it.
    painter.fillRect(QRect(rcArea.left(), y, rcArea.width(), ctx.nLineHeight), ds.m_crCell);
    const bool bSelected = m_Model.IsSelected(nIndex);
    if (bSelected && doc.m_nCount > 0)
        painter.fillRect(
            QRect(cols.ValueLeft(0), y, cols.ValueRight(0) - cols.ValueLeft(0), ctx.nLineHeight),
            ds.m_crSelection);
    // In a difference face memory 1's value of a differing row carries a red mark.
    if (m_referenceFace != ReferenceFace::Values && doc.m_nCount > 1 && RowDiffers(nIndex))
        painter.fillRect(QRect(cols.ValueLeft(0) + 1, y + 1, 2, ctx.nLineHeight - 2),
                         QColor(220, 0, 0));
    // A text from x in the cell x0..x1 (x = -1: from the cell's left end).
    auto cell = [&](int x0, int x1, std::string_view text, const QColor& crText, int x) {
        if (text.empty() || x1 <= rcArea.left() || x0 > rcArea.right()) return;
        const int nWidth = ctx.text.Width(text);
        if (x < 0) x = x0;
        // Columns fit their texts; a text wider than its cell (a chosen width the printer
        // font outgrows) is still clipped, never drawn over its neighbour.
        if (x + nWidth > x1) x = std::max(x0, x1 - nWidth);
        if (nWidth > x1 - x0 || x + nWidth > x1) {
            painter.save();
            painter.setPen(crText);
            painter.setClipRect(QRect(x0, y, x1 - x0, ctx.nLineHeight), Qt::IntersectClip);
            ctx.text.Draw(painter, x, nBaseline, text);
            painter.restore();
        } else {
            ctx.text.Queue(painter, x, nBaseline, text, crText);
        }
    };
    cell(0, cols.NameRight(), p.m_strName, ds.m_crText, -1);
    // A value keeps a gap free on each side and stands on its decimal point; an image whose
    // file ends before the value shows an empty cell.
    for (int k = 0; k < doc.m_nCount; ++k)
        if (CellHolds(nIndex, k)) {
            const std::string text = ShownText(nIndex, p, k);
            const std::string_view before(text.data(), CParamColumns::PointIndex(text));
            const QColor crText =
                SlotTextColor(doc.m_Image[static_cast<size_t>(k)].m_crColor, ds.m_crCell);
            const int x = cols.PointX(k) - ctx.text.Width(before);
            cell(cols.ValueLeft(k) + cols.ValueGap(), cols.ValueRight(k) - cols.ValueGap(), text,
                 crText, x);
            if (p.IsFlag()) {
                const int nSide = CParamColumns::SwitchSide(ctx.nAscent);
                const int nLeft = x - CParamColumns::SwitchRoom(ctx.nAscent, ctx.nCharWidth);
                if (nLeft >= cols.ValueLeft(k))
                    DrawSwitch(painter,
                               QRect(nLeft, y + (ctx.nLineHeight - nSide) / 2, nSide, nSide),
                               p.IsFlagOn(k), crText);
            }
        }
    // The units cell reaches to the right edge; narrower than 6 pixels it stays empty.
    const int nUnitsRight = std::max(rcArea.right() + 1, cols.ContentWidth());
    if (nUnitsRight - cols.UnitsLeft() >= kMinUnitsWidth)
        cell(cols.UnitsLeft() + CParamColumns::kUnitsIndent, nUnitsRight, p.m_strUnits, ds.m_crText,
             -1);
}

// A printed page shows the list from its first row: the screen layout scaled to the page
// width (at least 640 logical units wide), as many whole rows per page as fit.
namespace {
struct PrintScale {
    double dScale;
    int nRowsPerPage;
};
PrintScale MeasurePrint(int nLogicalWidth, int nLineHeight, const QRect& rcPage) {
    const double dScale = static_cast<double>(rcPage.width()) / std::max(640, nLogicalWidth);
    const int nRows = std::max(1, static_cast<int>(rcPage.height() / (dScale * nLineHeight)));
    return {dScale, nRows};
}
} // namespace

int CParamView::PrintPageCount(QPainter&, const QRect& rcPage) {
    MeasureColumns(); // values may have changed in rows out of sight
    const CParamColumns& cols = m_Columns;
    const PrintScale ps = MeasurePrint(cols.OpeningWidth(), m_nLineHeight, rcPage);
    return std::max(1, (Count() + ps.nRowsPerPage - 1) / ps.nRowsPerPage);
}

void CParamView::PrintPage(QPainter& painter, const QRect& rcPage, int nPage) {
    const CParamColumns& cols = m_Columns;
    const int nLogicalWidth = std::max(640, cols.OpeningWidth());
    const PrintScale ps = MeasurePrint(cols.OpeningWidth(), m_nLineHeight, rcPage);
    // A pixel-sized font keeps the screen metrics under the page transform.
    QFont font = m_Font;
    font.setPixelSize(std::max(1, QFontInfo(m_Font).pixelSize()));
    CParamViewText text;
    text.SetFont(font);
    const PaintContext ctx{text, m_nCharWidth, m_nLineHeight, m_nAscent};
    painter.save();
    painter.translate(rcPage.topLeft());
    painter.scale(ps.dScale, ps.dScale);
    const int nBottom = ps.nRowsPerPage * m_nLineHeight;
    PaintRows(painter, ctx, QRect(0, 0, nLogicalWidth, nBottom), nPage * ps.nRowsPerPage, nBottom);
    painter.restore();
}
