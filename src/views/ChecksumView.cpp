/*
 * Draws the checksum list as a text table, one line per checksum, and opens a definition from a
 * click position. Drawing reads the document afresh each time, so a change needs only a repaint
 * request. MeasureFont sets the character width, line height and ascent that sizing, drawing and
 * hit testing share, so it has to run before them. Screen and print both go through PaintTable,
 * print with a scaled painter.
 */
#include "views/ChecksumView.h"

#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "views/CommandIds.h"
#include "views/DisplaySettings.h"
#include "views/StatePictures.h"
#include "views/ViewEvents.h"
#include "views/ViewFrameFit.h"
#include "views/ViewServices.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace ChecksumColumns {

const std::array<const char*, kCount> kHeaders = {"Name", "Address", "Type", "Begin", "End",
                                                  "Type", "Op",      "Cpl",  "Calc",  "Actual"};
const std::array<int, kCount> kLeftChars = {0, 24, 34, 42, 50, 58, 66, 74, 82, 90};

namespace {
// At least four digits, with longer values not cut: 0x12 gives "0012", and -1 gives "FFFFFFFF",
// which still fits the buffer.
std::string Hex4(int nValue) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(nValue));
    return text;
}
// The range check comes first, so ShortTypeText is called only with 0 to 2.
std::string TypeText(int nCode) {
    return nCode >= 0 && nCode <= 2 ? CChecksumRes::ShortTypeText(nCode) : "";
}
std::string ComplementText(int nCode) {
    return nCode >= 0 && nCode <= 2 ? CChecksumRes::ComplementText(nCode) : "";
}
} // namespace

std::array<std::string, kCount> RowTexts(const CChecksumRes& c, bool bImageLoaded) {
    return {c.m_strName,
            Hex4(c.m_nAddress),
            TypeText(c.m_nChkType),
            Hex4(c.m_nBegin),
            Hex4(c.m_nEnd),
            TypeText(c.m_nElemType),
            c.m_nOperation == 0 ? "Sum" : "???",
            ComplementText(c.m_nComplement),
            Hex4(c.m_nCalc),
            bImageLoaded ? Hex4(c.ReadStored()) : std::string()};
}

} // namespace ChecksumColumns

namespace {
constexpr int kMargin = 2;
constexpr int kTableChars = 98; // the Actual column ends eight characters after its edge

} // namespace

CChecksumView::CChecksumView(COrvelDoc& doc, QWidget* pParent) : CViewBase(&doc, pParent) {
    // Qt then does not clear the background, so PaintTable has to fill the whole area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    MeasureFont();
    SetCaptionSuffix("Checksum");
}

// The lower bound of 1 keeps LineAt from dividing by zero and the table from having no width.
void CChecksumView::MeasureFont() {
    m_Font = DisplaySettings().m_TextFont;
    const QFontMetrics fm(m_Font);
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nAscent = fm.ascent();
}

// Room for one line is kept when the list is empty. With character width 8, line height 16 and
// three checksums the table is 98 * 8 + 4 = 788 wide and 16 + 4 + 48 + 2 = 70 high.
QSize CChecksumView::TableSize() const {
    const int nLines = static_cast<int>(Document()->m_Checksums.size());
    return QSize(kTableChars * m_nCharWidth + 2 * kMargin,
                 m_nLineHeight + 4 + std::max(nLines, 1) * m_nLineHeight + kMargin);
}

void CChecksumView::OnInitialUpdate() {
    MeasureFont();
    // The window opens just large enough for the whole table.
    FitFrameToClient(this, TableSize());
    update();
}

void CChecksumView::OnUpdate(CDocView*, int nHint, void*) {
    switch (nHint) {
    case HINT_INITIAL:
    case HINT_IMAGE_ADDED:
    case HINT_IMAGE_REMOVED:
    case HINT_CHECKSUM_ADDED:
    case HINT_CHECKSUM_CHANGED:
    case HINT_CHECKSUM_GOING:
    case HINT_CHECKSUMS_COMPUTED:
        // Only schedules a paint, so the list is read later, not while the document is still
        // sending the hint.
        update();
        break;
    default:
        break;
    }
}

void CChecksumView::OnFontChange(int nWhich) {
    if (nWhich != ViewEvent::kTextFont) return;
    MeasureFont();
    update();
}

void CChecksumView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    PaintView(painter, pEvent->rect());
}

void CChecksumView::PaintView(QPainter& painter, const QRect& rcArea) {
    MeasureFont();
    PaintTable(painter, rcArea, m_Font);
}

void CChecksumView::PaintTable(QPainter& painter, const QRect& rcArea, const QFont& font) const {
    const CDisplaySettings& ds = DisplaySettings();
    painter.fillRect(rcArea, ds.m_crCell);
    painter.setFont(font);
    painter.setPen(ds.m_crText);
    auto drawLine = [&](int y, auto&& textAt) {
        if (y > rcArea.bottom() || y + m_nLineHeight <= rcArea.top()) return;
        for (int c = 0; c < ChecksumColumns::kCount; ++c) {
            const QString text = textAt(c);
            if (!text.isEmpty())
                painter.drawText(ChecksumColumns::kLeftChars[c] * m_nCharWidth + kMargin,
                                 y + m_nAscent, text);
        }
    };
    drawLine(kMargin, [](int c) { return QString::fromLatin1(ChecksumColumns::kHeaders[c]); });
    const COrvelDoc& doc = *Document();
    // The same start as in LineAt and TableSize; all three must agree or clicks hit the wrong
    // line.
    int y = m_nLineHeight + 4;
    for (const auto& pChecksum : doc.m_Checksums) {
        const auto texts = ChecksumColumns::RowTexts(*pChecksum, doc.m_nCount > 0);
        drawLine(y, [&](int c) { return DisplayText(texts[static_cast<size_t>(c)]); });
        y += m_nLineHeight;
    }
}

// The table scaled to the page width, the same layout as on screen.
void CChecksumView::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    MeasureFont();
    const QSize table = TableSize();
    // The floor of 640 limits enlargement: a table 400 wide on a page 1280 wide is scaled by 2,
    // not 3.2.
    const double dScale = static_cast<double>(rcPage.width()) / std::max(640, table.width());
    // A pixel-sized font keeps the screen metrics under the page transform.
    QFont font = m_Font;
    font.setPixelSize(std::max(1, QFontInfo(m_Font).pixelSize()));
    painter.save();
    painter.translate(rcPage.topLeft());
    painter.scale(dScale, dScale);
    PaintTable(painter, QRect(QPoint(0, 0), table), font);
    painter.restore();
}

// With line height 16 the lines start at 20, so y = 52 gives (52 - 20) / 16 = 2, the third
// checksum. The early return is needed since -10 / 16 truncates to 0 and would hit the first line.
int CChecksumView::LineAt(int nY) const {
    // Lines are drawn from y = line height + 4; the header and the gap below it are no line.
    const int nTop = m_nLineHeight + 4;
    if (nY < nTop) return -1;
    const int nLine = (nY - nTop) / m_nLineHeight;
    return nLine < static_cast<int>(Document()->m_Checksums.size()) ? nLine : -1;
}

void CChecksumView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::RightButton) return;
    const int nLine = LineAt(pEvent->position().toPoint().y());
    if (nLine < 0) return;
    Document()->m_Checksums[static_cast<size_t>(nLine)]->EditDefinition(
        ViewServices().DefinitionDialogsFor());
}

CViewKind ChecksumViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kChecksum;
    kind.strCaption = "Checksum";
    kind.nOpenCommand = Cmd::kNewChecksum;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CChecksumView(doc); };
    // A local copy, so the added entry appears in this kind's menu only.
    CMenuItem view = MenuParts::ViewPopup();
    view.children.push_back(CMenuItem::Separator());
    view.children.push_back({"Update Checksums", Cmd::kUpdateChecksums, {}});
    kind.menu = {MenuParts::ProjectFilePopup(), view, MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}
