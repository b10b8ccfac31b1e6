/*
 * Shows the bytes of the document's first image as a texture picture beside a ramp bar, with the
 * current settings in a line above. BuildPicture renders both bitmaps from the settings and the
 * ramp, and PaintView copies them at positions taken from the text font. A key passes through
 * HandleCharacter, which changes a setting and returns true when the key was used; keyPressEvent
 * then rebuilds before it repaints. The ramp has to be built before the picture, because the
 * picture takes its palette from it.
 */
#include "views/kaleidoscope/KaliView.h"

#include "document/OrvelDoc.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewEvents.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

CKaliView::CKaliView(COrvelDoc& doc, QWidget* pParent) : CViewBase(&doc, pParent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background for an opaque widget, so PaintView has to fill its whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The argument must agree with the initial value of m_bColor, since HandleCharacter ignores a
    // request for the palette already selected.
    m_Ramp.BuildRamp(true);
    SetCaptionSuffix("Kaleidoscope");
}

void CKaliView::OnInitialUpdate() {
    BuildPicture();
    update();
}

// Document changes leave the picture as it was built; the window only repaints.
void CKaliView::OnUpdate(CDocView*, int, void*) {
    update();
}

void CKaliView::OnFontChange(int nWhich) {
    // The font affects only the layout, which is measured afresh on every paint, so no rebuild is
    // needed.
    if (nWhich == ViewEvent::kTextFont) update();
}

void CKaliView::BuildPicture() {
    const COrvelDoc& doc = *Document();
    const std::vector<uint8_t>* pData = doc.m_nCount > 0 ? &doc.m_Image[0].m_pData : nullptr;
    // The count is limited by both the stated file size and the bytes held, so the copy below
    // cannot read past the vector; a negative size becomes 0.
    const long long nBytes = pData ? std::clamp<long long>(doc.m_Image[0].m_nFileSize, 0,
                                                           static_cast<long long>(pData->size()))
                                   : 0;
    const long long w = std::max(2, m_nStripWidth);
    const long long s = std::max(0, m_nSpace);
    m_nRows = 256;
    // With w = 16 a strip holds 4096 bytes: 4096 bytes give 4095 / 4096 + 1 = 1 strip, 4097 give
    // 2.
    const long long nStrips = (nBytes - 1) / (w * 256) + 1; // truncating: an empty image has one
    // The last strip has no gap after it: two strips of 16 with a gap of 1 make 17 * 2 - 1 = 33
    // pixels.
    const long long nWidth = (w + s) * nStrips - s;
    m_nStrips = static_cast<int>(std::min<long long>(nStrips, INT_MAX));
    m_nPictureWidth = static_cast<int>(std::min<long long>(nWidth, INT_MAX));
    const int nBuilt = static_cast<int>(std::min<long long>(nWidth, kMaxBuiltWidth));

    // One palette index per pixel; gaps and bytes after the image's end stay index 0.
    QImage indexed(nBuilt, m_nRows, QImage::Format_Indexed8);
    indexed.fill(0);
    const uint8_t* pBytes = pData ? pData->data() : nullptr;
    for (int i = 0; i < m_nRows; ++i) {
        uchar* pLine = indexed.scanLine(i);
        for (long long j = 0; j < nStrips; ++j) {
            const long long x = (w + s) * j;
            if (x >= nBuilt) break;
            // Row i of strip j starts here in the image: for w = 16, strip 1, row 2 this is 4096 +
            // 32 = 4128.
            const long long nFrom = j * 256 * w + i * w;
            // The run ends at the strip's edge, the last byte or the picture's right edge,
            // whichever comes first. Past the data the count is 0 or negative, which also keeps a
            // null pBytes from being used.
            const long long nCount = std::min({w, nBytes - nFrom, nBuilt - x});
            if (nCount <= 0) continue;
            std::memcpy(pLine + x, pBytes + nFrom, static_cast<size_t>(nCount));
        }
    }
    // The palette must be set before the conversion, which replaces each index by its colour.
    m_Ramp.CopyPalette(indexed);
    m_Picture = indexed.convertToFormat(QImage::Format_RGB32);
    if (m_bColor && s > 0) {
        // Palette entry 0 is a colour in the colour ramp: the gaps are painted black instead.
        for (int i = 0; i < m_nRows; ++i) {
            auto* pLine = reinterpret_cast<QRgb*>(m_Picture.scanLine(i));
            for (long long j = 0; j + 1 < nStrips; ++j) {
                const long long x = (w + s) * j + w;
                if (x >= nBuilt) break;
                const long long nEnd = std::min<long long>(x + s, nBuilt);
                std::fill(pLine + x, pLine + nEnd, qRgb(0, 0, 0));
            }
        }
    }
    m_RampBar = m_Ramp.MakeRampBitmap().convertToFormat(QImage::Format_RGB32);
}

QPoint CKaliView::PictureOrigin() const {
    const QFontMetrics fm(DisplaySettings().m_TextFont);
    return QPoint(5 * fm.averageCharWidth() + 24, fm.lineSpacing() + 4);
}

void CKaliView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    PaintView(painter, pEvent->rect());
}

void CKaliView::PaintView(QPainter& painter, const QRect& rcArea) {
    painter.fillRect(rcArea, Qt::white);
    const QFont& font = DisplaySettings().m_TextFont;
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int H = fm.lineSpacing();
    const int W = fm.averageCharWidth();
    painter.setPen(Qt::black);
    painter.drawText(
        2, 2 + fm.ascent(),
        QString::asprintf("Width: %i  Space: %i  Offset: %i", m_nStripWidth, m_nSpace, 0));
    // This is the point PictureOrigin returns, so the two must change together. The 16-pixel ramp
    // bar at 5 * W leaves 8 pixels free before the picture.
    painter.drawImage(QPoint(5 * W + 24, H + 4), m_Picture);
    painter.drawImage(QPoint(5 * W, H + 4), m_RampBar);
    for (int v = 16; v <= 240; v += 16) {
        painter.setPen(QColor(m_Ramp.RampColor(v)));
        // Centres the label on ramp row v: with H = 16 and v = 16 the box starts at 28, and its
        // middle, 36, is where row 16 of the bar lies.
        const int y = H + 4 - H / 2 + v;
        painter.drawText(QRect(0, y, std::max(0, 5 * W - 2), H), Qt::AlignRight | Qt::AlignTop,
                         QString::number(v));
    }
}

bool CKaliView::HandleCharacter(QChar ch) {
    switch (ch.unicode()) {
    case 'C':
    case 'c':
        // False means the key changed nothing: keyPressEvent skips the rebuild and passes the key
        // to the base class.
        if (m_bColor) return false;
        m_bColor = true;
        m_Ramp.BuildRamp(true);
        return true;
    case 'M':
    case 'm':
        if (!m_bColor) return false;
        m_bColor = false;
        m_Ramp.BuildRamp(false);
        return true;
    case '[':
        if (m_nStripWidth < 3) return false;
        --m_nStripWidth;
        return true;
    case ']':
        if (m_nStripWidth >= kMaxBuiltWidth) return false;
        ++m_nStripWidth;
        return true;
    case '{':
        if (m_nSpace <= 0) return false;
        --m_nSpace;
        return true;
    case '}':
        if (m_nSpace >= kMaxBuiltWidth) return false;
        ++m_nSpace;
        return true;
    case 'o':
        ++m_nCounterIO;
        return true;
    case 'i':
        --m_nCounterIO;
        return true;
    case 'l':
        ++m_nCounterKL;
        return true;
    case 'k':
        --m_nCounterKL;
        return true;
    default:
        return false;
    }
}

void CKaliView::keyPressEvent(QKeyEvent* pEvent) {
    const QString strText = pEvent->text();
    if (strText.size() == 1 && HandleCharacter(strText[0])) {
        BuildPicture();
        update();
        pEvent->accept();
        return;
    }
    CViewBase::keyPressEvent(pEvent);
}

CViewKind KaliViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kKali;
    kind.strCaption = "Kaleidoscope";
    kind.nOpenCommand = Cmd::kNewKali;
    // The document arrives as an argument, so one kind record can open views on different
    // documents; each call makes a new view without a parent widget.
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CKaliView(doc); };
    kind.menu = {MenuParts::ProjectFilePopup(), MenuParts::ViewPopup(), MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}
