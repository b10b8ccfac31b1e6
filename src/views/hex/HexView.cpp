/*
 * Lays out, scrolls and drives a hex view in which each row of addresses takes one text line per
 * image. Addresses are mapped to the screen through the top address, the bytes per row and the row
 * block height, and the end address is derived from these. Any change to columns, cell size, font
 * or window size therefore has to pass through RecalcLayout before the view is used again. Menu
 * entries and keys share one command table, whose handlers change the state and then lay out or
 * repaint. Keyboard, wheel, scroll bar and mouse input end in a few operations for the top
 * address, the caret, the selection and the values.
 */
#include "views/hex/HexView.h"
#include "views/common/ScrollStep.h"
#include "views/common/TypedAddress.h"

#include "base/HintPayload.h"
#include "document/OrvelDoc.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"
#include "views/hex/HexSearchDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kPageRows = 16; // scroll bar page up / page down
constexpr int kWheelRows = 3;
constexpr int kFrameLeft = 250;

// Row start of address a in the row grid whose rows start at nTop + k x nBytesPerRow.
int RowStartOf(int a, int nTop, int nBytesPerRow) {
    // Division in C++ rounds toward zero, so addresses above the grid's start need one row less.
    // With nTop 0x103, a 0x100 and 16 bytes per row, d is -3 and the quotient 0; the correction
    // makes it -1 and the row start 0xF3.
    const long long d = static_cast<long long>(a) - nTop;
    long long nRow = d / nBytesPerRow;
    if (d < 0 && d % nBytesPerRow != 0) --nRow;
    return static_cast<int>(nTop + nRow * nBytesPerRow);
}

} // namespace

CHexView::CHexView(COrvelDoc& doc, QWidget* pParent)
    : CCommandTableView(&doc, pParent), m_pScrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt doesn't clear the background for this widget, so painting has to cover every pixel it is
    // asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pScrollBar->setSingleStep(1);
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, &CHexView::OnScrollAction);
    // Both word types pair 8 columns with 2-byte cells, which keeps the 16 bytes per row of the
    // byte default.
    switch (DisplaySettings().m_nHexViewType) {
    case 1:
        m_nDataType = 2;
        m_nColumns = 8;
        m_nCellBytes = 2;
        break;
    case 2:
        m_nDataType = 1;
        m_nColumns = 8;
        m_nCellBytes = 2;
        break;
    default:
        break;
    }
    // In word mode the selection covers whole words, so the first one spans bytes 0 and 1.
    if (m_nCellBytes == 2) m_nSelEnd = 1;
    m_Ramp.BuildRamp(true);
    m_SearchPrompt = [](QWidget* pParent) { return RunHexSearchDialog(pParent); };
    m_AddressPrompt = AskAddress;
    MeasureFont();
    RecalcLayout(width(), height());
    SetCaptionSuffix("Hex");
}

CHexView::~CHexView() {
    // The view can be closed in the middle of a drag, which must end while the widget still
    // exists.
    if (m_Drag.IsActive()) EndValueDrag();
}

// --- Layout -------------------------------------------------------------------------------

void CHexView::MeasureFont() {
    m_Font = DisplaySettings().m_TextFont;
    const QFontMetrics fm(m_Font);
    // At least one pixel each: the line height is a divisor in UpdateScrollBar.
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nAscent = fm.ascent();
}

int CHexView::RowBlockHeight() const {
    // Zero while no image is loaded; EndAddressFor tests for that before it divides.
    return Document()->m_nCount * m_nLineHeight;
}

QRect CHexView::ClientRect() const {
    return QRect(0, 0, std::max(0, width() - m_pScrollBar->sizeHint().width()), height());
}

void CHexView::RecalcLayout(int cx, int cy) {
    // The order matters: the font gives the character size, that gives the cell width and header
    // height, and the end address and scroll bar are worked out from them last.
    MeasureFont();
    const int cw = m_nCharWidth;
    m_nHeaderHeight = m_nLineHeight + 2;
    m_nHexLeft = 7 * cw;
    // Cells are 5 or 7 characters wide in decimal and 3.5 or 6 in hex. The multiplication comes
    // before the halving to keep the half: with 7-pixel characters a hex byte gets 49 / 2 = 24
    // pixels.
    if (m_bDecimal)
        m_nCellWidth = m_nCellBytes == 1 ? 5 * cw : 7 * cw;
    else
        m_nCellWidth = m_nCellBytes == 1 ? 7 * cw / 2 : 6 * cw;
    // With 8-pixel characters and 16 hex bytes of 28 pixels, the ASCII column starts at 64 + 448 =
    // 512. The graph follows at 512 + 256 = 768, or at 56 + 448 = 504 when ASCII is off.
    m_nAsciiLeft = 8 * cw + m_nColumns * m_nCellWidth;
    m_nGraphLeft =
        m_bAscii ? m_nAsciiLeft + 2 * cw * BytesPerRow() : 7 * cw + m_nColumns * m_nCellWidth;
    const int nBar = m_pScrollBar->sizeHint().width();
    m_pScrollBar->setGeometry(std::max(0, cx - nBar), 0, nBar, std::max(0, cy));
    m_nEndAddress = EndAddressFor(m_nTopAddress, cy);
    UpdateScrollBar();
}

// The first address after the rows a client area nClientHeight high shows from nTop.
int CHexView::EndAddressFor(int nTop, int nClientHeight) const {
    const int nBlock = RowBlockHeight();
    const int nSize = Document()->m_nSize;
    if (nBlock <= 0 || nTop >= nSize) return nTop;
    // Rounded up so that a row cut off at the bottom counts as shown. For a height of 420, a
    // header of 18 and a block of 48, (402 + 47) / 48 gives 9 rows, the last one partial.
    const int nRowsFit = std::max(0, (nClientHeight - m_nHeaderHeight + nBlock - 1) / nBlock);
    // The last row counts even when memory ends inside it, so the result can lie beyond the image:
    // 100 bytes in rows of 16 give 7 rows and an end address of 112.
    const long long nRowsLeft =
        (static_cast<long long>(nSize) - nTop + BytesPerRow() - 1) / BytesPerRow();
    return static_cast<int>(nTop + std::min<long long>(nRowsFit, nRowsLeft) * BytesPerRow());
}

void CHexView::UpdateScrollBar() {
    const int n = BytesPerRow();
    const int nPos = m_nTopAddress / n;
    const int nPage = std::max(1, (height() - m_nHeaderHeight) / m_nLineHeight);
    // The current row plus a page is always inside the range, so setValue below is never cut back.
    // With 4096 rows and a page of 20 the range ends at 4076; with the top at row 4090 it grows to
    // 4090.
    const int nMax = std::max(Document()->m_nSize / n, nPos + nPage) - 1;
    QSignalBlocker block(m_pScrollBar);
    // The bar's range runs to the last position a whole page can start at.
    m_pScrollBar->setRange(0, std::max(0, nMax - nPage + 1));
    m_pScrollBar->setPageStep(nPage);
    m_pScrollBar->setValue(nPos);
    m_pScrollBar->setEnabled(m_pScrollBar->maximum() > 0);
}

void CHexView::Relayout() {
    RecalcLayout(width(), height());
    update();
}

void CHexView::AutoSizeFrame(bool bInitial) {
    if (m_bAutoSize) {
        const int cw = m_nCharWidth;
        int nWidth = m_nHexLeft + m_nColumns * m_nCellWidth;
        // Two characters per byte, and one for the gap between the cells and the ASCII column.
        if (m_bAscii) nWidth += (2 * BytesPerRow() + 1) * cw;
        if (m_bGraph) nWidth += kGraphWidth;
        nWidth += m_pScrollBar->sizeHint().width();
        int nHeight = -1;
        // The requested row count sizes the frame once; later calls pass -1 as the height. Ten
        // rows of three images with 16-pixel lines need (30 + 1) * 16 + 2 = 498 pixels, the header
        // included.
        if (m_bRequestPending) {
            m_bRequestPending = false;
            nHeight = (m_nRequestRows * Document()->m_nCount + 1) * m_nLineHeight + 2;
        }
        FitFrameToClient(this, QSize(nWidth, nHeight), bInitial ? kFrameLeft : -1);
    }
    update();
}

// --- Life cycle and hints -----------------------------------------------------------------

void CHexView::OnInitialUpdate() {
    HexViewRequest request;
    // A request without columns is ignored and the type chosen in the constructor stays.
    if (Document()->TakeHexViewRequest(request) && request.nCols != 0) {
        m_nColumns = std::clamp(request.nCols, 1, 256);
        m_nTopAddress = std::max(0, request.nTop);
        m_nDataType = 0;
        m_nCellBytes = 1;
        if (request.nType == 0x02 || request.nType == 0x12) m_nDataType = 1;
        if (request.nType == 0x22 || request.nType == 0x32) m_nDataType = 2;
        if (m_nDataType != 0) {
            m_nCellBytes = 2;
            // The request counts columns in bytes, so 16 become 8 words; a single byte column
            // still leaves one word.
            m_nColumns = std::max(1, m_nColumns / 2);
        }
        m_nRequestRows = std::clamp(request.nRows, 0, 256);
        m_bRequestPending = true;
    }
    // The requested top may lie beyond the image. Without an image the upper bound is 0 too, which
    // keeps the clamp's bounds in order.
    m_nTopAddress = std::clamp(m_nTopAddress, 0, std::max(0, Document()->m_nSize - 1));
    if (m_nCellBytes == 2) m_nSelEnd = m_nSelStart | 1;
    RecalcLayout(width(), height());
    // Set before the call, because AutoSizeFrame fits the frame only while this flag is on.
    m_bAutoSize = true;
    AutoSizeFrame(true);
    SetCaptionSuffix("Hex");
}

void CHexView::OnUpdate(CDocView*, int nHint, void* pObject) {
    if (nHint == HINT_BYTE_CHANGED) {
        const auto offset = HintByteOffset(nHint, pObject);
        if (!offset) return;
        const int a = *offset;
        // Bytes off screen need no repaint, since memory is read when painting. In delta colouring
        // a cell's colour also depends on the image above it, so all lines of the row are
        // repainted.
        if (a >= m_nTopAddress && a < m_nEndAddress) RepaintBytes(a, a, m_nColorMode == 2);
    } else if (nHint == HINT_IMAGE_ADDED || nHint == HINT_IMAGE_REMOVED || nHint == HINT_INITIAL) {
        // The number of images sets the height of a row block, so the end address and scroll range
        // change with it.
        Relayout();
    } else if (nHint == HINT_ADDRESSES) {
        update(); // the address column
    } else if (nHint == HINT_RESDEF_LOADED || nHint >= HINT_PARAM_ADDED) {
        // Colouring by usage rests on a map that the Color by Usage command builds. When the items
        // change, the view falls back to colouring by memory until that command is chosen again.
        if (m_nColorMode == 3) {
            m_nColorMode = 0;
            update();
        }
    }
}

void CHexView::OnFontChange(int nWhich) {
    if (nWhich != ViewEvent::kTextFont) return;
    Relayout();
}

bool CHexView::SetRenderFace(const QString& strMode) {
    if (strMode.isEmpty()) return true;
    // The position in this array is the data type number passed to SetDataType, so the order must
    // stay byte, Motorola, Intel.
    static const char* const kFaces[] = {"byte", "motorola", "intel"};
    for (int i = 0; i < 3; ++i)
        if (strMode == QLatin1String(kFaces[i])) {
            SetDataType(i);
            return true;
        }
    return false;
}

// --- Commands -----------------------------------------------------------------------------

QVariantMap CHexView::WindowState() const {
    return {{"type", m_nDataType},
            {"decimal", m_bDecimal},
            {"color", m_nColorMode},
            {"top", m_nTopAddress}};
}

void CHexView::RestoreWindowState(const QVariantMap& state) {
    // A missing key reads as -1, fails the range test and leaves the current type alone.
    if (const int nType = state.value("type", -1).toInt(); nType >= 0 && nType <= 2)
        SetDataType(nType);
    m_bDecimal = state.value("decimal", m_bDecimal).toBool();
    if (const int nColor = state.value("color", -1).toInt(); nColor >= 0 && nColor <= 3)
        m_nColorMode = nColor;
    RecalcLayout(width(), height());
    // Restored last, because SetTopAddress works with the row size and end address that the layout
    // above has just set.
    if (state.contains("top")) SetTopAddress(state.value("top").toInt());
    update();
}

void CHexView::SetDataType(int nType) {
    m_nDataType = nType;
    if (nType == 0) {
        // The cell size is tested so that the bytes per row survive a switch: 16 byte columns
        // become 8 words and return to 16. Going from Motorola to Intel words leaves the columns
        // as they are. An odd count loses a byte: 5 columns become 2 words, then 4 bytes.
        if (m_nCellBytes > 1) {
            m_nCellBytes = 1;
            m_nColumns *= 2;
        }
    } else {
        if (m_nCellBytes < 2) {
            m_nCellBytes = 2;
            m_nColumns = std::max(1, m_nColumns / 2);
        }
        // Words start at even addresses, so the start values are rounded down and the selection's
        // end goes to the second byte of its word. A selection of 0x103 to 0x104 becomes 0x102 to
        // 0x105.
        m_nTopAddress &= ~1;
        m_nCaret &= ~1;
        m_nSelStart &= ~1;
        m_nSelEnd |= 1;
    }
    RecalcLayout(width(), height());
    AutoSizeFrame(false);
}

void CHexView::SetColumns(int nColumns) {
    // The count is not checked here; the enable rules of Inc Cols and Dec Cols keep their steps
    // within the limits. A view request may start outside them, with up to 256 columns.
    m_nColumns = nColumns;
    RecalcLayout(width(), height());
    AutoSizeFrame(false);
}

const CViewCommandTable<CHexView>& CHexView::Commands() {
    using namespace CommandKeys;
    using V = const CHexView&;
    // The helpers are static, so the handlers below can use them without a capture.
    static constexpr auto relayout = [](CHexView& v) {
        v.RecalcLayout(v.width(), v.height());
        v.AutoSizeFrame(false);
    };
    // Any other command number yields 2, so only the three data type commands may use this.
    // colorModeOf treats its last case the same way.
    static constexpr auto dataTypeOf = [](int nId) {
        return nId == HexCmd::kByte ? 0 : nId == HexCmd::kMotorolaWord ? 1 : 2;
    };
    static constexpr auto isDataType = [](V v, int nId) {
        return v.m_nDataType == dataTypeOf(nId);
    };
    static constexpr auto setDataType = [](CHexView& v, int nId) {
        v.SetDataType(dataTypeOf(nId));
    };
    static constexpr auto setDecimal = [](CHexView& v, int nId) {
        v.m_bDecimal = nId == HexCmd::kDecimal;
        relayout(v);
    };
    static constexpr auto colorModeOf = [](int nId) {
        return nId == HexCmd::kColorByMemory  ? 0
               : nId == HexCmd::kColorByValue ? 1
               : nId == HexCmd::kColorByDelta ? 2
                                              : 3;
    };
    static constexpr auto isColorMode = [](V v, int nId) {
        return v.m_nColorMode == colorModeOf(nId);
    };
    static constexpr auto setColorMode = [](CHexView& v, int nId) {
        v.m_nColorMode = colorModeOf(nId);
        v.update();
    };
    // The steps of Inc / Dec Data: one, and sixteen for the Alt steps.
    static constexpr auto adjust = [](CHexView& v, int nId) {
        const int nStep = nId == HexCmd::kAltIncData || nId == HexCmd::kAltDecData ? 16 : 1;
        v.AdjustSelection(nId == HexCmd::kIncData || nId == HexCmd::kAltIncData ? nStep : -nStep);
    };
    static constexpr auto createItem = [](CHexView& v, int nId) { v.CreateItem(nId); };
    static const CViewCommandTable<CHexView> s_commands = {
        // Edit
        {{HexCmd::kIncData,
          "Inc Data\t+",
          {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
         {{}, {}, adjust}},
        {{HexCmd::kDecData,
          "Dec Data\t-",
          {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
         {{}, {}, adjust}},
        // The same on the main keys, for keyboards without a numeric pad.
        {{HexCmd::kAltIncData,
          "Alt Inc Data\tCtrl +",
          {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
         {{}, {}, adjust}},
        {{HexCmd::kAltDecData,
          "Alt Dec Data\tCtrl -",
          {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
         {{}, {}, adjust}},
        {{HexCmd::kFind, "Find...\tCtrl+F", {K(kCtrl | Qt::Key_F)}},
         {{},
          {},
          [](CHexView& v, int) {
              // A cancelled dialog returns no text and the search isn't started.
              if (v.m_SearchPrompt)
                  if (const std::optional<QString> text = v.m_SearchPrompt(&v)) v.SearchFor(*text);
          }}},
        {{HexCmd::kGoToAddress, "&Go to Address...\tCtrl+G", {K(kCtrl | Qt::Key_G)}},
         {[](V v, int) { return v.Document()->m_nCount > 0; }, nullptr,
          [](CHexView& v, int) {
              if (v.m_AddressPrompt)
                  if (const std::optional<QString> text = v.m_AddressPrompt(&v))
                      v.GoToAddress(*text);
          }}},
        // View
        {{HexCmd::kByte, "&Byte\tF6", {K(Qt::Key_F6)}, kRadio}, {nullptr, isDataType, setDataType}},
        {{HexCmd::kMotorolaWord, "Motorola &Word\tF7", {K(Qt::Key_F7)}, kRadio},
         {nullptr, isDataType, setDataType}},
        {{HexCmd::kIntelWord, "&Intel Word\tF8", {K(Qt::Key_F8)}, kRadio},
         {nullptr, isDataType, setDataType}},
        {{HexCmd::kHex, "&Hex\tF9", {K(Qt::Key_F9)}, kRadio},
         {nullptr, [](V v, int) { return !v.m_bDecimal; }, setDecimal}},
        {{HexCmd::kDecimal, "&Decimal\tF10", {K(Qt::Key_F10)}, kRadio},
         {nullptr, [](V v, int) { return v.m_bDecimal; }, setDecimal}},
        {{HexCmd::kAscii, "&Ascii\tF11", {K(Qt::Key_F11)}},
         {nullptr, [](V v, int) { return v.m_bAscii; },
          [](CHexView& v, int) {
              v.m_bAscii = !v.m_bAscii;
              relayout(v);
          }}},
        {{HexCmd::kGraph, "&Graph\tF12", {K(Qt::Key_F12)}},
         {nullptr, [](V v, int) { return v.m_bGraph; },
          [](CHexView& v, int) {
              v.m_bGraph = !v.m_bGraph;
              relayout(v);
          }}},
        {{HexCmd::kColorByMemory, "&Color by Memory\tCtrl+F6", {K(kCtrl | Qt::Key_F6)}, kRadio},
         {nullptr, isColorMode, setColorMode}},
        {{HexCmd::kColorByValue, "Color by &Value\tCtrl+F7", {K(kCtrl | Qt::Key_F7)}, kRadio},
         {nullptr, isColorMode, setColorMode}},
        {{HexCmd::kColorByDelta, "Color by De&lta\tCtrl+F8", {K(kCtrl | Qt::Key_F8)}, kRadio},
         {nullptr, isColorMode, setColorMode}},
        {{HexCmd::kColorByUsage, "Color by &Usage\tCtrl+F9", {K(kCtrl | Qt::Key_F9)}, kRadio},
         {nullptr, isColorMode,
          [](CHexView& v, int nId) {
              // The map is brought up to date before the mode changes, so the repaint that
              // setColorMode asks for finds it ready.
              CBusyCursor busy;
              // Rebuilt only when an item or the definition changed since the last build.
              v.Document()->BuildUsageMap();
              setColorMode(v, nId);
          }}},
        {{HexCmd::kAutoSize, "Autosi&ze", {}},
         {nullptr, [](V v, int) { return v.m_bAutoSize; },
          [](CHexView& v, int) {
              v.m_bAutoSize = !v.m_bAutoSize;
              // Switching the option on fits the frame at once; switching it off leaves the frame
              // as it is.
              if (v.m_bAutoSize) v.AutoSizeFrame(false);
          }}},
        {{HexCmd::kIncCols, "Inc Cols\t]", {K(Qt::Key_BracketRight)}},
         {[](V v, int) { return v.m_nColumns < kMaxColumns; }, nullptr,
          [](CHexView& v, int) { v.SetColumns(v.m_nColumns + 1); }}},
        {{HexCmd::kDecCols, "Dec Cols\t[", {K(Qt::Key_BracketLeft)}},
         {[](V v, int) { return v.m_nColumns > kMinColumns; }, nullptr,
          [](CHexView& v, int) { v.SetColumns(v.m_nColumns - 1); }}},
        // Resource
        {{HexCmd::kParamByte, "Param (BYTE)", {}}, {{}, {}, createItem}},
        {{HexCmd::kParamWord, "Param (WORD)", {}}, {{}, {}, createItem}},
        {{HexCmd::kMapByte, "Map (BYTE)", {}}, {{}, {}, createItem}},
        {{HexCmd::kFuncByte, "Func (BYTE)", {}}, {{}, {}, createItem}},
        {{HexCmd::kFuncWord, "Func (WORD)", {}}, {{}, {}, createItem}},
        // Keys only
        {{HexCmd::kPageUp, nullptr, {K(Qt::Key_PageUp)}},
         {{},
          {},
          [](CHexView& v, int) {
              // Taken before SetTopAddress, which changes both addresses. The caret moves by the
              // same span: 8 rows of 16 bytes shift it by 128.
              const int nSpan = v.m_nEndAddress - v.m_nTopAddress;
              v.SetTopAddress(v.m_nTopAddress - nSpan);
              v.SetCaret(v.m_nCaret - nSpan);
          }}},
        {{HexCmd::kPageDown, nullptr, {K(Qt::Key_PageDown)}},
         {{},
          {},
          [](CHexView& v, int) {
              const int nSpan = v.m_nEndAddress - v.m_nTopAddress;
              v.SetTopAddress(v.m_nEndAddress);
              v.SetCaret(v.m_nCaret + nSpan);
          }}},
    };
    return s_commands;
}

// --- Scrolling ----------------------------------------------------------------------------

QRect CHexView::RowBlockRect(int nRowStart) const {
    const int n = BytesPerRow();
    if (nRowStart < m_nTopAddress || nRowStart >= m_nEndAddress) return {};
    const int nRow = (nRowStart - m_nTopAddress) / n;
    return QRect(0, m_nHeaderHeight + nRow * RowBlockHeight(), ClientRect().width(),
                 RowBlockHeight());
}

void CHexView::SetTopAddress(int a) {
    const int nSize = Document()->m_nSize;
    // An empty document gives the range 0 to 0, so the top stays at 0.
    a = std::clamp(a, 0, std::max(0, nSize - 1));
    if (a == m_nTopAddress) return;
    const int n = BytesPerRow();
    const long long nDistance = static_cast<long long>(a) - m_nTopAddress;
    const QRect rcClient = ClientRect();
    // The header band doesn't move when whole rows scroll, so it is left out of the scrolled area.
    const QRect rcRows(0, m_nHeaderHeight, rcClient.width(),
                       std::max(0, rcClient.height() - m_nHeaderHeight));
    const int nSpanRows = (m_nEndAddress - m_nTopAddress) / n;
    // Only a move by whole rows leaves each byte in its column, so that the pixels can be reused.
    // From 0x100 to 0x120 with 16 bytes per row and blocks of 48 pixels, they move up by 96. A
    // move of a full span or more leaves nothing to reuse, and any other distance repaints the
    // whole view.
    if (nDistance % n == 0) {
        const long long nRows = nDistance / n;
        if (std::abs(nRows) < nSpanRows)
            scroll(0, static_cast<int>(-nRows * RowBlockHeight()), rcRows);
        else
            update(rcRows);
    } else {
        update();
    }
    m_nTopAddress = a;
    // Must follow the new top, and the scroll bar must follow both.
    m_nEndAddress = EndAddressFor(a, height());
    UpdateScrollBar();
}

void CHexView::EnsureVisible(int a) {
    const int n = BytesPerRow();
    // Whole rows of the current grid, so that the rows keep their alignment.
    const int nRowStart = RowStartOf(a, m_nTopAddress, n);
    // An address past the top goes to the last row of the span. With 0x100 to 0x180 shown, 0x1A4
    // lies in row 0x1A0, and the new top is 0x1A0 + 0x10 - 0x80 = 0x130. There is no test for an
    // address already on screen, which would be moved to the last row as well.
    if (a >= m_nTopAddress)
        SetTopAddress(nRowStart + n - (m_nEndAddress - m_nTopAddress));
    else
        SetTopAddress(nRowStart);
}

void CHexView::OnScrollAction(int nAction) {
    const int n = BytesPerRow();
    const auto nRow = StepScrollPosition(*m_pScrollBar, nAction, m_nTopAddress / n, kPageRows);
    if (!nRow) return;
    // Scroll bar positions are row numbers, so this brings the top back to a multiple of the row
    // size: from 0x103 with 16 bytes per row, one line down leads to 0x110.
    SetTopAddress(std::max(0, *nRow) * n);
    // Qt takes the slider position as the new value once this handler returns, so it must match
    // the top address after clamping.
    m_pScrollBar->setSliderPosition(m_nTopAddress / n);
}

void CHexView::resizeEvent(QResizeEvent* pEvent) {
    CViewBase::resizeEvent(pEvent);
    RecalcLayout(width(), height());
}

void CHexView::wheelEvent(QWheelEvent* pEvent) {
    // Qt reports 120 units for one wheel notch; a smaller angle gives no step.
    const int nNotches = pEvent->angleDelta().y() / 120;
    if (nNotches != 0) {
        const int n = BytesPerRow();
        const long long nTop =
            static_cast<long long>(m_nTopAddress) - 1LL * nNotches * kWheelRows * n;
        // At the start of memory the offset within the row is kept, so the grid doesn't shift:
        // from 0x13, three rows up would be negative and the top becomes 0x03. The cap at INT_MAX
        // protects the cast, and SetTopAddress then limits the value to the image.
        SetTopAddress(nTop < 0 ? m_nTopAddress % n
                               : static_cast<int>(std::min<long long>(nTop, INT_MAX)));
    }
    pEvent->accept();
}

// --- Keyboard -----------------------------------------------------------------------------

void CHexView::keyPressEvent(QKeyEvent* pEvent) {
    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    // Steps are in bytes and a multiple of the cell size, so in word mode an even caret stays
    // even.
    int nStep = 0;
    switch (pEvent->key()) {
    case Qt::Key_Left:
        nStep = -m_nCellBytes;
        break;
    case Qt::Key_Right:
        nStep = m_nCellBytes;
        break;
    case Qt::Key_Up:
        nStep = -BytesPerRow();
        break;
    case Qt::Key_Down:
        nStep = BytesPerRow();
        break;
    default: {
        // Keys of the view's table that reach the window itself (a view outside the main
        // window) are carried out as every command is, one step of the history each.
        static const CKeyTable keys = Commands().Keys();
        const QKeySequence key(pEvent->keyCombination());
        for (const CKeyBinding& binding : keys)
            if (binding.key == key && HandlesCommand(binding.nId)) {
                ViewServices().ExecuteViewCommand(*this, Document(), binding.nId);
                pEvent->accept();
                return;
            }
        // Keys that match no command the view handles are left to the base class.
        CViewBase::keyPressEvent(pEvent);
        return;
    }
    }
    if (bShift)
        ExtendSelectionBy(nStep);
    else
        SetCaret(m_nCaret + nStep);
    pEvent->accept();
}

// --- Mouse --------------------------------------------------------------------------------

void CHexView::mousePressEvent(QMouseEvent* pEvent) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        // Set before the hit test, so a press beside the cells still starts a selection drag that
        // takes effect once the pointer reaches a cell.
        m_bSelecting = true;
        const int a = HitTest(pt.x(), pt.y());
        if (a < 0) return;
        if (pEvent->modifiers() & Qt::ShiftModifier)
            ExtendSelection(a);
        else
            SetCaret(a);
    } else if (pEvent->button() == Qt::RightButton && !m_Drag.IsActive()) {
        // Screen coordinates are used throughout the drag; the move handler measures from the
        // drag's centre in the same system.
        m_Drag.Begin(*this, pEvent->globalPosition().toPoint());
    }
}

void CHexView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_Drag.IsActive() && (pEvent->buttons() & Qt::RightButton)) {
        const QPoint pt = pEvent->globalPosition().toPoint();
        const QPoint ptFrom = m_Drag.Centre();
        const CDragStep step = MeasureDragStep(ptFrom.x(), ptFrom.y(), pt.x(), pt.y());
        if (!step.bAny) return;
        // Ctrl multiplies the steps by 16, the same factor as the Alt Inc and Alt Dec commands.
        if (step.nSteps != 0)
            AdjustSelection(pEvent->modifiers() & Qt::ControlModifier ? step.nSteps * 16
                                                                      : step.nSteps);
        // Back to the centre, keeping the part of the movement that made no step.
        m_Drag.Recentre(*this, pt, step.nRestX, step.nRestY);
        return;
    }
    if (m_bSelecting && (pEvent->buttons() & Qt::LeftButton)) {
        const QPoint pt = pEvent->position().toPoint();
        const int a = HitTest(pt.x(), pt.y());
        // Negative results mean no cell is under the pointer, and the selection stays at the last
        // cell reached.
        if (a >= 0) ExtendSelection(a);
    }
}

void CHexView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && m_bSelecting) {
        const QPoint pt = pEvent->position().toPoint();
        const int a = HitTest(pt.x(), pt.y());
        // The release point counts as a last move, so the selection ends where the button came up.
        if (a >= 0) ExtendSelection(a);
        m_bSelecting = false;
    } else if (pEvent->button() == Qt::RightButton && m_Drag.IsActive()) {
        EndValueDrag();
    }
}

void CHexView::focusOutEvent(QFocusEvent* pEvent) {
    // A drag ends with its window's focus, so the pointer is never left hidden and captured.
    if (m_Drag.IsActive()) EndValueDrag();
    // The button may be released in another window, so the selection drag must not wait for that
    // event.
    m_bSelecting = false;
    CViewBase::focusOutEvent(pEvent);
}

void CHexView::EndValueDrag() {
    // Callers check IsActive first, as this method doesn't.
    m_Drag.End(*this);
}
