/*
 * Lists the bytes that changed since the window was last painted. A byte hint goes through
 * OnUpdate to RecordChange, which stores offset and value in two fixed arrays and asks for a
 * repaint. Painting leaves the list in place but clears m_bPending, and the next change then
 * starts an empty list. Lines() and PaintView build the same texts from the arrays, so a change to
 * one has to be made in the other.
 */
#include "views/emulator/EmulatorView.h"

#include "base/HintPayload.h"
#include "document/OrvelDoc.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDataColumnChars = 10;
}

CEmulatorView::CEmulatorView(COrvelDoc& doc, QWidget* pParent) : CViewBase(&doc, pParent) {
    SetCaptionSuffix("Emulator");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, DisplaySettings().m_crCell);
    setPalette(pal);
    MeasureFont();
}

void CEmulatorView::MeasureFont() {
    const QFontMetrics fm(font());
    // At least one pixel, so that rows cannot fall onto each other with a font that reports zero.
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nCharWidth = std::max(1, fm.averageCharWidth());
}

void CEmulatorView::OnInitialUpdate() {
    MeasureFont();
    update();
}

void CEmulatorView::OnUpdate(CDocView*, int nHint, void* pObject) {
    if (nHint == HINT_INITIAL) {
        update();
    } else if (const auto offset = HintByteOffset(nHint, pObject);
               nHint == HINT_BYTE_CHANGED && offset) {
        RecordChange(*offset);
        update();
    }
}

// The value is read now, not at paint time: a byte that changes twice in a burst takes two rows.
// The first 64 changes are kept; the 65th sets m_bMore and is not stored.
void CEmulatorView::RecordChange(int nOffset) {
    if (!m_bPending) {
        m_nEntries = 0;
        m_bMore = false;
    }
    if (m_nEntries == kMaxEntries) {
        m_bMore = true;
    } else {
        m_nAddress[static_cast<size_t>(m_nEntries)] = nOffset;
        m_nValue[static_cast<size_t>(m_nEntries)] = Document()->ReadByte(nOffset, 0);
        ++m_nEntries;
    }
    m_bPending = true;
}

unsigned long long CEmulatorView::ShownAddressAt(int i) const {
    // The mask keeps 32 bits: an address of -1 shows as 0xFFFFFFFF and not with sixteen digits.
    return static_cast<unsigned long long>(Document()->ShownAddress(AddressAt(i))) & 0xFFFFFFFFULL;
}

QStringList CEmulatorView::Lines() const {
    QStringList lines = {"Emulator Status: Offline", "", "Address\tData"};
    for (int i = 0; i < m_nEntries; ++i)
        lines << QString::asprintf("0x%04llX\t0x%02X", ShownAddressAt(i),
                                   static_cast<unsigned>(ValueAt(i)));
    if (m_bMore) lines << "More...";
    return lines;
}

void CEmulatorView::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    // PaintView does not touch m_bPending, so drawing on another device does not end the burst.
    PaintView(painter, pEvent->rect());
    // The burst has been shown: the next change starts a new list.
    m_bPending = false;
}

void CEmulatorView::PaintView(QPainter& painter, const QRect&) {
    // Measured on the painter's device, so that a printed page keeps the lines apart.
    const QFont fontOnDevice(font(), painter.device());
    painter.setFont(fontOnDevice);
    painter.setPen(DisplaySettings().m_crText);
    const QFontMetrics fm(fontOnDevice);
    const bool bScreen = painter.device() == this;
    const int lh = bScreen ? m_nLineHeight : fm.lineSpacing();
    const int xData = kDataColumnChars * (bScreen ? m_nCharWidth : fm.averageCharWidth());
    auto text = [&](int x, int nLine, const QString& str) {
        painter.drawText(x, nLine * lh + fm.ascent(), str);
    };
    text(0, 0, "Emulator Status: Offline");
    text(0, 2, "Address");
    text(xData, 2, "Data");
    for (int i = 0; i < m_nEntries; ++i) {
        text(0, 3 + i, QString::asprintf("0x%04llX", ShownAddressAt(i)));
        text(xData, 3 + i, QString::asprintf("0x%02X", static_cast<unsigned>(ValueAt(i))));
    }
    if (m_bMore) text(0, 3 + m_nEntries, "More...");
}

CViewKind EmulatorViewKind() {
    CViewKind kind;
    kind.nId = ViewKindId::kEmulator;
    kind.strCaption = "Emulator";
    kind.nOpenCommand = Cmd::kNewEmulator;
    kind.factory = [](COrvelDoc& doc) -> CViewBase* { return new CEmulatorView(doc); };
    kind.menu = {MenuParts::ShortFilePopup(), MenuParts::ViewPopup(), MenuParts::WindowPopup(),
                 MenuParts::HelpPopup()};
    return kind;
}
