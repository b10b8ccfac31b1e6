// Drawing the hex view: the header band, the row blocks and the graph strip. Only what meets
// the paint area is drawn, and memory is read only for the rows drawn.
#include "views/common/DisplaySettings.h"
#include "views/common/SlotTextColor.h"
#include "views/hex/HexView.h"

#include "document/OrvelDoc.h"

#include <QFontInfo>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// These are fixed colours; the text colours that depend on data come from the ramp, the usage map
// or the slot in TextColor.
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

QColor ToColor(const CRgb& rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Byte a of slot k, or -1 when it lies outside the image.
int ByteAt(const COrvelDoc& doc, int k, long long a) {
    // The slot index isn't checked here, so callers must pass k from 0 to m_nCount - 1.
    const std::vector<uint8_t>& data = doc.m_Image[static_cast<size_t>(k)].m_pData;
    // Both the recorded size and the buffer's length are tested, as either may be the smaller. The
    // 64-bit address lets callers ask for a + 1 at the top of the int range.
    if (a < 0 || a >= doc.m_nSize || a >= static_cast<long long>(data.size())) return -1;
    return data[static_cast<size_t>(a)];
}

} // namespace

void CHexView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    // Must be refreshed with the window height: SetCaret, CellRect and RepaintBytes take
    // m_nEndAddress as the exclusive end of what is on screen.
    m_nEndAddress = EndAddressFor(m_nTopAddress, height());
    PaintView(painter, pEvent->rect().intersected(ClientRect()));
}

// Shared by the screen and the printer, so it works from the painter and rcArea and leaves
// m_nEndAddress alone.
void CHexView::PaintView(QPainter& painter, const QRect& rcArea) {
    painter.setFont(m_Font);
    m_Glyphs.SetFont(m_Font);
    if (rcArea.top() < m_nHeaderHeight) PaintHeader(painter, rcArea);
    const COrvelDoc& doc = *Document();
    const int nBlock = RowBlockHeight();
    const int n = BytesPerRow();
    int y = m_nHeaderHeight;
    // With a block height of 0, y would stand still and the loop would walk the whole image.
    if (nBlock > 0) {
        for (long long a = m_nTopAddress; y <= rcArea.bottom() && a < doc.m_nSize; a += n) {
            // Rows above the area are stepped over but not drawn; y still advances so that later
            // rows land in place.
            if (y + nBlock > rcArea.top()) PaintRow(painter, rcArea, static_cast<int>(a), y);
            y += nBlock;
        }
    }
    if (y <= rcArea.bottom())
        painter.fillRect(QRect(rcArea.left(), y, rcArea.width(), rcArea.bottom() + 1 - y),
                         kDarkGrey);
}

void CHexView::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    // An isotropic 640 x 100 window on the page: the page width (or height) is 640 units.
    const double dScale = std::min(rcPage.width() / 640.0, rcPage.height() / 100.0);
    // An empty page gives a scale of 0, by which the sizes below would be divided.
    if (dScale <= 0) return;
    // PaintView takes its font from the member, so the member is swapped for the time of printing
    // and put back at the end.
    const QFont screenFont = m_Font;
    // A pixel-sized font keeps the screen metrics under the page transform.
    m_Font.setPixelSize(std::max(1, QFontInfo(screenFont).pixelSize()));
    painter.save();
    painter.translate(rcPage.topLeft());
    painter.scale(dScale, dScale);
    // The area is the page in scaled units. A page of 4800 x 6800 gives min(7.5, 68) = 7.5, hence
    // 640 x 906 units.
    PaintView(painter, QRect(0, 0, static_cast<int>(rcPage.width() / dScale),
                             static_cast<int>(rcPage.height() / dScale)));
    painter.restore();
    // m_Glyphs still has the print font here; the next PaintView sets it again before drawing.
    m_Font = screenFont;
}

// Works from left to right with x as the running edge: cells, ASCII, graph, then dark grey for the
// rest. Columns outside the area are skipped but still advance x, because the next section starts
// where the last one ended.
void CHexView::PaintHeader(QPainter& painter, const QRect& rcArea) const {
    const int cw = m_nCharWidth;
    const int h = m_nHeaderHeight;
    const int yText = 1 + m_nAscent;
    const QRgb black = kBlack.rgb();
    char sz[16];
    int x = m_nHexLeft;
    painter.fillRect(0, 0, m_nHexLeft + m_nColumns * m_nCellWidth, h, kLightGrey);
    for (int c = 0; c < m_nColumns; ++c, x += m_nCellWidth) {
        if (x > rcArea.right() || x + m_nCellWidth <= rcArea.left()) continue;
        // Labels are byte offsets within the row, not column numbers: in a word mode the third
        // column reads 4.
        std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(c * m_nCellBytes));
        m_Glyphs.Add(black, x, yText, sz);
    }
    if (m_bAscii) {
        // One character of margin, then two character widths per byte, the same spacing PaintRow
        // uses for the boxes below.
        painter.fillRect(x, 0, cw + 2 * cw * BytesPerRow(), h, kLightGrey);
        x += cw;
        for (int j = 0; j < BytesPerRow(); ++j, x += 2 * cw) {
            if (x > rcArea.right() || x + 2 * cw <= rcArea.left()) continue;
            std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(j & 0xF));
            m_Glyphs.Add(black, x, yText, sz);
        }
    }
    m_Glyphs.Draw(painter);
    if (m_bGraph) {
        painter.fillRect(x, 0, 2, h, kLightGrey);
        // One pixel column per byte value, starting 2 pixels in. PaintGraph plots a value at the
        // same offset, so a point lies straight below its ramp colour.
        for (int i = 0; i < 256; ++i)
            painter.fillRect(x + 2 + i, 0, 1, h, QColor(m_Ramp.RampColor(i)));
        painter.fillRect(x + 258, 0, 2, h, kLightGrey);
        x += kGraphWidth;
    }
    if (x <= rcArea.right()) painter.fillRect(x, 0, rcArea.right() + 1 - x, h, kDarkGrey);
}

QString CHexView::CellText(int k, int a) const {
    char sz[16];
    FormatCell(k, a, sz, sizeof sz);
    return QString::fromLatin1(sz);
}

// A byte outside the image counts as 0, so a word that starts on the last byte still gets a text.
// The longest result is five characters, well within the 16 of its callers.
void CHexView::FormatCell(int k, int a, char* psz, size_t nSize) const {
    const COrvelDoc& doc = *Document();
    const int b0 = std::max(0, ByteAt(doc, k, a));
    const int b1 = std::max(0, ByteAt(doc, k, a + 1LL));
    // The bytes 12 34 read as 1234 or 4660 in type 1, and as 3412 or 13330 in type 2.
    switch (m_nDataType) {
    case 1:
        if (m_bDecimal)
            std::snprintf(psz, nSize, "%5i", b0 * 256 + b1);
        else
            std::snprintf(psz, nSize, "%02X%02X", b0, b1);
        break;
    case 2:
        std::snprintf(psz, nSize, m_bDecimal ? "%5i" : "%04X", b1 * 256 + b0);
        break;
    default:
        std::snprintf(psz, nSize, m_bDecimal ? "%3i" : "%02X", b0);
        break;
    }
}

// Picks the colour by mode. A mode without a case, and slot 0 in the comparing mode, fall through
// to the slot's own colour at the end.
QColor CHexView::TextColor(int k, int a) const {
    const COrvelDoc& doc = *Document();
    const bool bWord = m_nCellBytes == 2;
    switch (m_nColorMode) {
    case 1: {
        // The most significant byte: a Motorola word's first, an Intel word's second.
        const int b = ByteAt(doc, k, m_nDataType == 2 ? a + 1LL : a);
        return QColor(m_Ramp.RampColor(std::max(0, b)));
    }
    case 2: {
        // Slot 0 has no slot before it to compare with.
        if (k == 0) break;
        // Bytes missing from both slots compare equal, as both read as -1. A word counts as the
        // same only if its two bytes match.
        bool bSame = ByteAt(doc, k, a) == ByteAt(doc, k - 1, a);
        if (bWord) bSame = bSame && ByteAt(doc, k, a + 1LL) == ByteAt(doc, k - 1, a + 1LL);
        return bSame ? kBlack : kRed;
    }
    case 3: {
        // A word takes the usage of its second byte: the cell at 0x10 looks at entry 0x11. An
        // address past the usage table counts as unused.
        const long long u = bWord ? a + 1LL : a;
        const int nUsage = u >= 0 && u < static_cast<long long>(doc.m_pUsage.size())
                               ? doc.m_pUsage[static_cast<size_t>(u)]
                               : 0;
        switch (nUsage) {
        case 0:
            return kBlack;
        case USAGE_PARAM:
            return kRed;
        case USAGE_MAP:
            return QColor(0, 255, 0);
        case USAGE_FUNC:
            return QColor(0, 0, 255);
        default:
            return kYellow; // claimed by more than one kind of item
        }
    }
    default:
        break;
    }
    return SlotTextColor(doc.m_Image[static_cast<size_t>(k)].m_crColor, DisplaySettings().m_crCell);
}

// Draws one row block: a line per memory slot, all showing the same n addresses. The texts are
// collected in m_Glyphs and drawn after the fills, so that no fill covers them.
void CHexView::PaintRow(QPainter& painter, const QRect& rcArea, int nRowStart, int y) const {
    const COrvelDoc& doc = *Document();
    const int cw = m_nCharWidth;
    const int lh = m_nLineHeight;
    const int n = BytesPerRow();
    const int nBlock = RowBlockHeight();
    const auto selected = [this](long long a) { return a >= m_nSelStart && a <= m_nSelEnd; };

    painter.fillRect(0, y, m_nHexLeft, nBlock, kLightGrey);
    const QRgb black = kBlack.rgb();
    char sz[16];
    std::snprintf(sz, sizeof sz, "%05X", static_cast<unsigned>(nRowStart));
    m_Glyphs.Add(black, 1, y + m_nAscent, sz);

    const int nCellsEnd = m_nHexLeft + m_nColumns * m_nCellWidth;
    // The sections are tested against the area once per row, so a narrow repaint skips whole
    // sections.
    const bool bCellsMet = nCellsEnd > rcArea.left() && m_nHexLeft <= rcArea.right();
    const bool bAsciiMet = m_bAscii && m_nGraphLeft > rcArea.left() && nCellsEnd <= rcArea.right();
    // The selected cells of the first line, as a range of columns of this row.
    const long long nSelFrom = std::max<long long>(m_nSelStart, nRowStart);
    const long long nSelTo = std::min<long long>(m_nSelEnd, nRowStart + n - 1LL);
    for (int k = 0; k < doc.m_nCount; ++k) {
        const int ly = y + k * lh;
        if (ly > rcArea.bottom() || ly + lh <= rcArea.top()) continue;
        if (bCellsMet) {
            // One fill for the line, then the selection over it.
            painter.fillRect(m_nHexLeft, ly, nCellsEnd - m_nHexLeft, lh, kWhite);
            for (int c = 0; c < m_nColumns; ++c) {
                const int x = m_nHexLeft + c * m_nCellWidth;
                if (x > rcArea.right() || x + m_nCellWidth <= rcArea.left()) continue;
                const long long a = nRowStart + 1LL * c * m_nCellBytes;
                // Testing the first byte is enough for a word cell, because SetCaret and
                // ExtendSelection keep the selection on whole words.
                if (k == 0 && selected(a)) painter.fillRect(x, ly, m_nCellWidth, lh, kYellow);
                // Cells past the image's end get no text, but the loop goes on so that a selection
                // fill is still considered for them.
                if (a >= doc.m_nSize) continue;
                FormatCell(k, static_cast<int>(a), sz, sizeof sz);
                m_Glyphs.Add(TextColor(k, static_cast<int>(a)).rgb(), x, ly + m_nAscent, sz);
            }
        }
        if (bAsciiMet) {
            painter.fillRect(nCellsEnd, ly, m_nGraphLeft - nCellsEnd, lh, kWhite);
            // The range is empty when the selection misses this row. For a 16-byte row at 0x20 and
            // a selection of 0x1E to 0x23 it is 0x20 to 0x23, which fills four boxes.
            if (k == 0 && nSelFrom <= nSelTo)
                painter.fillRect(m_nAsciiLeft + static_cast<int>(nSelFrom - nRowStart) * 2 * cw, ly,
                                 static_cast<int>(nSelTo - nSelFrom + 1) * 2 * cw, lh, kYellow);
            for (int j = 0; j < n; ++j) {
                const int x = m_nAsciiLeft + j * 2 * cw;
                if (x > rcArea.right() || x + 2 * cw <= rcArea.left()) continue;
                const int b = ByteAt(doc, k, nRowStart + 1LL * j);
                // Control codes (C0, DEL and C1) have no glyph of their own: they show as nothing.
                if (b > 32 && (b < 127 || b > 159))
                    m_Glyphs.AddChar(black, x, ly + m_nAscent, static_cast<uint8_t>(b));
            }
        }
    }
    // Has to follow the loop over the slots, whose white and yellow fills would otherwise paint
    // over the text.
    m_Glyphs.Draw(painter);
    int x = m_nGraphLeft;
    if (m_bGraph) {
        if (x <= rcArea.right() && x + kGraphWidth > rcArea.left())
            PaintGraph(painter, nRowStart, y);
        x += kGraphWidth;
    }
    if (x <= rcArea.right()) painter.fillRect(x, y, rcArea.right() + 1 - x, nBlock, kDarkGrey);
}

// Gives the height at which byte i is plotted, also for bytes above or below the visible rows;
// RepaintBytes asks for such neighbours.
int CHexView::GraphY(int i) const {
    const int n = BytesPerRow();
    const int H = RowBlockHeight();
    const long long d = static_cast<long long>(i) - m_nTopAddress;
    long long nRow = d / n;
    // Division truncates towards zero, so a byte just above the top would land in row 0. With 16
    // bytes per row, d = -1 gives 0 and is corrected to -1, which makes it the last byte of the
    // row above.
    if (d < 0 && d % n != 0) --nRow;
    const long long nRowStart = m_nTopAddress + nRow * n;
    // The middle of the byte's slice: with H = 32 and n = 16, byte 3 of row 0 lies 1 + 3 * 32 / 16
    // = 7 below the header.
    const long long y = m_nHeaderHeight + nRow * H + ((H / n) >> 1) + (i - nRowStart) * H / n;
    // Half the int range leaves callers room to add or subtract a little without overflow.
    return static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2));
}

void CHexView::PaintGraph(QPainter& painter, int nRowStart, int y) const {
    const COrvelDoc& doc = *Document();
    const int n = BytesPerRow();
    const int H = RowBlockHeight();
    const long long nRowEnd = static_cast<long long>(nRowStart) + n;
    painter.fillRect(m_nGraphLeft, y, kGraphWidth, H, kWhite);
    if (m_nSelStart < nRowEnd && m_nSelEnd >= nRowStart) {
        // Multiplies before dividing, so slices stay in proportion when H is not a multiple of n.
        // A selection that runs on past the row fills right to its edge.
        const int yTop = m_nSelStart > nRowStart ? y + (m_nSelStart - nRowStart) * H / n : y;
        const int yBottom =
            m_nSelEnd < nRowEnd - 1 ? y + (m_nSelEnd - nRowStart + 1) * H / n : y + H;
        painter.fillRect(m_nGraphLeft, yTop, kGraphWidth, yBottom - yTop, kYellow);
    }
    const int x0 = m_nGraphLeft + 2;
    const int yFirst = y + ((H / n) >> 1);
    painter.save();
    // The line from the row above may not enter the header band.
    painter.setClipRect(QRect(m_nGraphLeft, m_nHeaderHeight, kGraphWidth, 1 << 28),
                        Qt::IntersectClip);
    QPolygon line;
    line.reserve(n + 2);
    // Drawn from the last slot to the first, so slot 0 ends up on top.
    for (int k = doc.m_nCount - 1; k >= 0; --k) {
        line.clear();
        // Starts the line at the last byte of the row above, one block height higher, so that the
        // curve runs on across rows drawn separately.
        if (nRowStart > 0) {
            const int b = ByteAt(doc, k, nRowStart - 1LL);
            if (b >= 0) line << QPoint(x0 + b, yFirst + (n - 1) * H / n - H);
        }
        for (int j = 0; j < n; ++j) {
            const int b = ByteAt(doc, k, nRowStart + 1LL * j);
            // The image ends inside this row; the line stops at its last byte.
            if (b < 0) break;
            line << QPoint(x0 + b, yFirst + j * H / n);
        }
        // The link to the next row's first byte reaches below this row. When that row is painted
        // its fill covers the overhang, and its own link draws the missing piece again.
        if (nRowEnd < doc.m_nSize) {
            const int b = ByteAt(doc, k, nRowEnd);
            if (b >= 0) line << QPoint(x0 + b, yFirst + H);
        }
        // A pen of width 0 is cosmetic in Qt: it stays one pixel wide even under the scaling of
        // PrintPage.
        painter.setPen(QPen(ToColor(doc.m_Image[static_cast<size_t>(k)].m_crColor), 0));
        if (line.size() > 1) painter.drawPolyline(line);
    }
    painter.restore();
}
