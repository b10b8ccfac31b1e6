/*
 * Shows a document's checksums as lines of text with a coloured verdict beside them, on screen and
 * on paper. Document changes arrive in OnUpdate, which starts a single-shot timer, and when it
 * fires RecomputeNow computes the sums and repaints. Painting formats the results held by the
 * checksum objects, so a changed byte reaches the computed column only after the timer has run.
 * Screen and print share PaintTable, which works in table coordinates: paintEvent maps them to the
 * window by the scroll offset, PrintPage by a scale. Painting, sizing, scrolling and hit testing
 * all rest on the metrics from MeasureFont.
 */
#include "views/checksums/ChecksumView.h"

#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/StatePictures.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

namespace ChecksumColumns {

const std::array<const char*, kCount> kHeaders = {"Name", "Address", "Type", "Begin", "End",
                                                  "Type", "Op",      "Cpl",  "Calc",  "Actual"};
// The gap to the next edge is a column's width: 24 characters for the name, 10 for the address, 8
// for the others. At 8 pixels a character the address starts at 24 * 8 + 2 = 194.
const std::array<int, kCount> kLeftChars = {0, 24, 34, 42, 50, 58, 66, 74, 82, 90};

namespace {
// Four digits are the minimum, not a limit: 0x1A2B3 gives five, and a negative value gives eight
// because of the cast, -1 becoming FFFFFFFF.
std::string Hex4(int nValue) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(nValue));
    return text;
}
std::string TypeText(int nCode) {
    return nCode >= 0 && nCode <= 2 ? CChecksumRes::ShortTypeText(nCode) : "";
}
std::string ComplementText(int nCode) {
    return nCode >= 0 && nCode <= 2 ? CChecksumRes::ComplementText(nCode) : "";
}
} // namespace

// The position in the array is the column, so the order must stay that of kHeaders and kLeftChars.
// The first Type column comes from m_nChkType, the second from m_nElemType. Without an image the
// last text is empty and ReadStored is not called.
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

Verdict VerdictOf(const CChecksumRes& c, bool bImageLoaded) {
    if (!bImageLoaded || !c.m_bComputed) return Verdict::None;
    return c.Matches() ? Verdict::Ok : Verdict::Mismatch;
}

} // namespace ChecksumColumns

namespace {
constexpr int kMargin = 2;
constexpr int kVerdictChars = 98; // the Actual column ends eight characters after its edge
constexpr int kVerdictWidthChars = 10;
constexpr int kTableChars = kVerdictChars + kVerdictWidthChars;
const QColor kOkColor(0, 128, 0);
const QColor kMismatchColor(192, 0, 0);

} // namespace

CChecksumView::CChecksumView(COrvelDoc& doc, QWidget* pParent)
    : CViewBase(&doc, pParent), m_pHorz(new QScrollBar(Qt::Horizontal, this)),
      m_pVert(new QScrollBar(Qt::Vertical, this)) {
    // Qt no longer clears the background with this attribute, so each paint has to cover its whole
    // area; PaintTable does so with its first fillRect.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pHorz->hide();
    m_pVert->hide();
    connect(m_pHorz, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(m_pVert, &QScrollBar::valueChanged, this, [this] { update(); });
    m_Recompute.setSingleShot(true);
    m_Recompute.setInterval(kRecomputeDelayMs);
    connect(&m_Recompute, &QTimer::timeout, this, &CChecksumView::RecomputeNow);
    MeasureFont();
    SetCaptionSuffix("Checksum");
}

void CChecksumView::RecomputeNow() {
    // Stopping the timer lets a direct call take the place of a pending recompute, which would
    // otherwise do the same work again.
    m_Recompute.stop();
    for (const auto& pChecksum : Document()->m_Checksums)
        pChecksum->Compute();
    update();
}

// An empty mode is accepted and changes nothing; an unknown one is refused with false.
bool CChecksumView::SetRenderFace(const QString& strMode) {
    if (strMode.isEmpty()) return true;
    if (strMode != "updated") return false;
    Document()->UpdateChecksums();
    return true;
}

QPoint CChecksumView::ScrollOffset() const {
    return QPoint(m_pHorz->isVisible() ? m_pHorz->value() : 0,
                  m_pVert->isVisible() ? m_pVert->value() : 0);
}

void CChecksumView::UpdateScrollBars() {
    const QSize table = TableSize();
    const int nBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A bar on one side takes room from the other.
    bool bHorz = table.width() > width();
    // The width is tested twice because the vertical bar may take the room the table needed. With
    // a table of 868 x 70, a window of 870 x 60 and bars of 16, the width fits at first, the
    // height does not, and then 868 > 854 brings in the horizontal bar too. No third pass is
    // needed, since the second width test can change its answer only when the vertical bar is
    // already there.
    bool bVert = table.height() > height() - (bHorz ? nBar : 0);
    bHorz = table.width() > width() - (bVert ? nBar : 0);
    const int nViewW = width() - (bVert ? nBar : 0);
    const int nViewH = height() - (bHorz ? nBar : 0);
    m_pHorz->setVisible(bHorz);
    m_pVert->setVisible(bVert);
    m_pHorz->setGeometry(0, height() - nBar, nViewW, nBar);
    m_pVert->setGeometry(width() - nBar, 0, nBar, nViewH);
    m_pHorz->setRange(0, std::max(0, table.width() - nViewW));
    m_pHorz->setPageStep(std::max(1, nViewW));
    m_pHorz->setSingleStep(m_nCharWidth * 4);
    m_pVert->setRange(0, std::max(0, table.height() - nViewH));
    m_pVert->setPageStep(std::max(1, nViewH));
    m_pVert->setSingleStep(m_nLineHeight);
}

void CChecksumView::resizeEvent(QResizeEvent* pEvent) {
    CViewBase::resizeEvent(pEvent);
    UpdateScrollBars();
}

void CChecksumView::wheelEvent(QWheelEvent* pEvent) {
    QScrollBar* pBar = m_pVert->isVisible() ? m_pVert : m_pHorz;
    if (!pBar->isVisible()) return;
    // One notch is 120 units and moves three single steps, 48 pixels at a line height of 16.
    // Turning the wheel up gives a positive delta and so lowers the value.
    pBar->setValue(pBar->value() - pEvent->angleDelta().y() / 120 * pBar->singleStep() * 3);
}

void CChecksumView::MeasureFont() {
    m_Font = DisplaySettings().m_TextFont;
    const QFontMetrics fm(m_Font);
    // The lower limit of 1 keeps the sizes usable as factors and the line height usable as the
    // divisor in LineAt.
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nAscent = fm.ascent();
}

// With a character width of 8, a line height of 16 and three checksums this gives 108 * 8 + 4 =
// 868 by 16 + 4 + 48 + 2 = 70. An empty list still gets the height of one line.
QSize CChecksumView::TableSize() const {
    const int nLines = static_cast<int>(Document()->m_Checksums.size());
    return QSize(kTableChars * m_nCharWidth + 2 * kMargin,
                 m_nLineHeight + 4 + std::max(nLines, 1) * m_nLineHeight + kMargin);
}

void CChecksumView::OnInitialUpdate() {
    RecomputeNow();
    // The metrics must be current before TableSize turns them into the window's size.
    MeasureFont();
    // The window opens just large enough for the whole table.
    FitFrameToClient(this, TableSize());
    update();
}

// A running timer is left alone: changes at 0, 40 and 90 ms lead to one computation at about 100
// ms, while restarting it would put the result off for as long as a drag lasts.
void CChecksumView::OnUpdate(CDocView*, int nHint, void*) {
    switch (nHint) {
    case HINT_BYTE_CHANGED:
    case HINT_RESDEF_LOADED:
        // Memory 1 or the list changed: the verdicts follow, once for a burst of changes.
        if (!m_Recompute.isActive()) m_Recompute.start();
        break;
    // These hints also refit the scroll bars and repaint at once, without waiting for the sums.
    case HINT_INITIAL:
    case HINT_IMAGE_ADDED:
    case HINT_IMAGE_REMOVED:
    case HINT_CHECKSUM_ADDED:
    case HINT_CHECKSUM_CHANGED:
    case HINT_CHECKSUM_GOING:
        if (!m_Recompute.isActive()) m_Recompute.start();
        UpdateScrollBars();
        update();
        break;
    case HINT_CHECKSUMS_COMPUTED:
        UpdateScrollBars();
        update();
        break;
    default:
        break;
    }
}

void CChecksumView::OnFontChange(int nWhich) {
    if (nWhich != ViewEvent::kTextFont) return;
    MeasureFont();
    UpdateScrollBars();
    update();
}

void CChecksumView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    const QPoint offset = ScrollOffset();
    // The painter moves up and left by the offset while the dirty rectangle moves the other way:
    // scrolled down by 32, window row 0 is table row 32.
    painter.translate(-offset);
    PaintView(painter, pEvent->rect().translated(offset));
}

void CChecksumView::PaintView(QPainter& painter, const QRect& rcArea) {
    // Measuring on each paint picks up the font now in the display settings.
    MeasureFont();
    PaintTable(painter, rcArea, m_Font);
}

void CChecksumView::PaintTable(QPainter& painter, const QRect& rcArea, const QFont& font) const {
    const CDisplaySettings& ds = DisplaySettings();
    painter.fillRect(rcArea, ds.m_crCell);
    painter.setFont(font);
    painter.setPen(ds.m_crText);
    auto drawLine = [&](int y, auto&& textAt) {
        // QRect::bottom() is the last row inside the area, hence the strict test there and the
        // inclusive one at the top. With lines of 16 and an area from 32 to 47, the line at 20 is
        // drawn and the one at 52 is skipped.
        if (y > rcArea.bottom() || y + m_nLineHeight <= rcArea.top()) return;
        for (int c = 0; c < ChecksumColumns::kCount; ++c) {
            const QString text = textAt(c);
            if (!text.isEmpty())
                painter.drawText(ChecksumColumns::kLeftChars[c] * m_nCharWidth + kMargin,
                                 y + m_nAscent, text);
        }
    };
    drawLine(kMargin, [](int c) { return QString::fromLatin1(ChecksumColumns::kHeaders[c]); });
    const int nVerdictLeft = kVerdictChars * m_nCharWidth + kMargin;
    if (kMargin <= rcArea.bottom())
        painter.drawText(nVerdictLeft, kMargin + m_nAscent, ChecksumColumns::kVerdictHeader);
    const COrvelDoc& doc = *Document();
    // The first line's top must agree with LineAt and TableSize, or clicks and the window size no
    // longer match the drawing.
    int y = m_nLineHeight + 4;
    for (const auto& pChecksum : doc.m_Checksums) {
        const auto texts = ChecksumColumns::RowTexts(*pChecksum, doc.m_nCount > 0);
        drawLine(y, [&](int c) { return DisplayText(texts[static_cast<size_t>(c)]); });
        const auto verdict = ChecksumColumns::VerdictOf(*pChecksum, doc.m_nCount > 0);
        if (verdict != ChecksumColumns::Verdict::None && y <= rcArea.bottom() &&
            y + m_nLineHeight > rcArea.top()) {
            // The mark: the verdict on a cell of its colour.
            const bool bOk = verdict == ChecksumColumns::Verdict::Ok;
            // The cell starts half a character left of its text and is one pixel short of the line
            // height, which keeps neighbouring marks apart.
            const QRect rcCell(nVerdictLeft - m_nCharWidth / 2, y,
                               kVerdictWidthChars * m_nCharWidth, m_nLineHeight - 1);
            painter.fillRect(rcCell, bOk ? kOkColor : kMismatchColor);
            painter.setPen(Qt::white);
            painter.drawText(nVerdictLeft, y + m_nAscent, bOk ? "ok" : "MISMATCH");
            // The next line's texts are drawn with whatever pen is set, so the white must not
            // remain.
            painter.setPen(ds.m_crText);
        }
        y += m_nLineHeight;
    }
}

// The table scaled to the page width, the same layout as on screen.
void CChecksumView::PrintPage(QPainter& painter, const QRect& rcPage, int) {
    MeasureFont();
    const QSize table = TableSize();
    // A table narrower than 640 is scaled as if it were 640 wide, which limits the enlargement. A
    // table of 868 on a page of 1736 is doubled.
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

int CChecksumView::LineAt(int nY) const {
    // Lines are drawn from y = line height + 4; the header and the gap below it are no line.
    const int nTop = m_nLineHeight + 4;
    if (nY < nTop) return -1;
    const int nLine = (nY - nTop) / m_nLineHeight;
    return nLine < static_cast<int>(Document()->m_Checksums.size()) ? nLine : -1;
}

void CChecksumView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::RightButton) return;
    // LineAt counts from the top of the table, so the scroll offset is added to the window
    // position first. The x position plays no part.
    const int nLine = LineAt(pEvent->position().toPoint().y() + ScrollOffset().y());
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
    // The View popup is extended in a local item before it goes into the menu list. No keys are
    // set for this kind here.
    CMenuItem view = MenuParts::ViewPopup();
    view.children.push_back(CMenuItem::Separator());
    view.children.push_back({"Update Checksums", Cmd::kUpdateChecksums, {}});
    view.children.push_back({"&Correct Checksums", Cmd::kCorrectChecksums, {}});
    kind.menu = {MenuParts::ProjectFilePopup(), view, MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}
