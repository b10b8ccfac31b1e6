/*
 * Caches the values and texts of one function for each loaded image and lays them out as a table
 * or a graph. OnUpdate receives document hints and refreshes one point, marks slot 0 stale or
 * reloads all slots through LoadFunction. Code that changes the slots, the point count, the fitted
 * spans or the font metrics must call Relayout before the repaint, because the layout, the graph
 * mapping and the scroll range derive from them. Readers of slot 0 in this code call RefreshStale
 * first, and selection changes repaint only the affected rows in the table.
 */
#include "views/function/FuncView.h"
#include "views/common/ScrollStep.h"

#include "base/HintPayload.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/Geometry.h"
#include "resources/ItemHint.h"
#include "resources/ValueFormat.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/StatePictures.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kPageRows = 16;
constexpr int kWheelRows = 3;
constexpr int kFrameLeft = 250;
constexpr QSize kOpeningClient(550, 400);

// True when a byte may hold elements of two points (a definition with overlapping tables
// or a stride below the element size): PointFromAddress names only one of them, so a byte
// change then marks memory 1's whole cache stale instead of refreshing one point.
bool SharesBytes(const CFuncRes& f) {
    const FuncAxis& x = f.m_X;
    const FuncAxis& y = f.m_Y;
    const long long n = f.PointCount();
    if (n <= 0) return false;
    const long long sx = Geometry::Abs(x.m_nStep), sy = Geometry::Abs(y.m_nStep);
    const int ex = std::max(1, x.ElementSize()), ey = std::max(1, y.ElementSize());
    // A stride below the element size makes neighbours overlap: with stride 1 and 2-byte elements,
    // byte 1 belongs to points 0 and 1. A single point has no neighbour.
    if (n > 1 && (sx < ex || sy < ey)) return true;
    // Both ends are exclusive: address 100, stride 4, 8 points and 2-byte elements end at 100 + 28
    // + 2 = 130, so a y table starting at 130 is apart.
    const long long xEnd = x.m_nAddress + sx * (n - 1) + ex;
    const long long yEnd = y.m_nAddress + sy * (n - 1) + ey;
    if (xEnd <= y.m_nAddress || yEnd <= x.m_nAddress) return false; // apart
    // Interleaved pair by pair: one stride, and y's element between two x elements.
    if (sx != sy || sx == 0) return true;
    // The offset of y within one stride, brought into 0..sx-1 because % keeps the sign: x at 100,
    // y at 98 and stride 4 give -2, then 2. With 2-byte elements y exactly fills the gap, so
    // nothing is shared.
    const long long d = ((static_cast<long long>(y.m_nAddress) - x.m_nAddress) % sx + sx) % sx;
    return !(d >= ex && sx - d >= ey);
}
} // namespace

CFuncView::CFuncView(COrvelDoc& doc, QWidget* pParent)
    : CCommandTableView(&doc, pParent), m_pScrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bNumeric = DisplaySettings().m_nFuncViewType != 1;
    m_referenceFace = ChosenReferenceFace(doc.Settings());
    m_pScrollBar->setSingleStep(1);
    // actionTriggered reports slider actions, not setValue, so the value RecalcLayout sets does
    // not come back as a scroll.
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, &CFuncView::OnScrollAction);
    MeasureFonts();
    SetCaptionSuffix("Function");
}

CFuncView::~CFuncView() {
    if (m_Drag.IsActive()) EndValueDrag();
}

// Takes the smaller of the definition's count and the cached count, so that an index below Size
// stays inside the cache even if the definition has grown since the last LoadFunction.
int CFuncView::Size() const {
    return m_pFunc ? std::min(m_pFunc->PointCount(), static_cast<int>(m_Cache[0].x.size())) : 0;
}

// Both counts are needed: after the function is gone m_nSlots is 0 although the document may still
// hold images.
bool CFuncView::HasImage() const {
    return Document()->m_nCount > 0 && m_nSlots > 0;
}

double CFuncView::CachedX(int k, int i) const {
    RefreshStale();
    return k >= 0 && k < m_nSlots && i >= 0 && i < Size() ? m_Cache[k].x[i] : 0.0;
}

double CFuncView::CachedY(int k, int i) const {
    RefreshStale();
    return k >= 0 && k < m_nSlots && i >= 0 && i < Size() ? m_Cache[k].y[i] : 0.0;
}

QString CFuncView::CellText(int nAxis, int k, int i) const {
    RefreshStale();
    if (k < 0 || k >= m_nSlots || i < 0 || i >= Size()) return {};
    return QString::fromStdString(nAxis == 0 ? m_Cache[k].strX[i] : m_Cache[k].strY[i]);
}

void CFuncView::MeasureFonts() {
    const CDisplaySettings& ds = DisplaySettings();
    m_TextFont = ds.m_TextFont;
    m_GraphFont = ds.m_GraphicFont;
    const QFontMetrics fm(m_TextFont);
    // The floors of 1 here and below keep zero metrics out of the layout's widths and divisions.
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nAscent = fm.ascent();
    const QFontMetrics gfm(m_GraphFont);
    m_nGraphCharWidth = std::max(1, gfm.averageCharWidth());
    m_nGraphLineHeight = std::max(1, gfm.lineSpacing());
    m_Text.SetFont(m_TextFont);
    m_GraphText.SetFont(m_GraphFont);
}

// --- Cache -------------------------------------------------------------------------------

void CFuncView::FillCache(int k) {
    SlotCache& c = m_Cache[static_cast<size_t>(k)];
    const int n = m_pFunc->PointCount();
    c.x.assign(static_cast<size_t>(n), 0.0);
    c.y.assign(static_cast<size_t>(n), 0.0);
    // FillValues gets bare pointers, so both vectors must already hold n elements.
    m_pFunc->FillValues(c.x.data(), c.y.data(), k);
    c.strX.resize(static_cast<size_t>(n));
    c.strY.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        c.strX[i] = FormatValue(m_pFunc->m_X.m_strFormat, c.x[i]);
        c.strY[i] = FormatValue(m_pFunc->m_Y.m_strFormat, c.y[i]);
    }
}

// Rereads both axes of point i in memory 1; i must lie inside the cache. The spans are not fitted
// again, so the graph's range stays still while values are edited.
void CFuncView::RefreshPoint(int i) {
    SlotCache& c = m_Cache[0];
    const size_t u = static_cast<size_t>(i);
    c.x[u] = m_pFunc->GetEng(m_pFunc->PointAddress(i, CFuncRes::kAxisX), CFuncRes::kAxisX, 0);
    c.y[u] = m_pFunc->GetEng(m_pFunc->PointAddress(i, CFuncRes::kAxisY), CFuncRes::kAxisY, 0);
    c.strX[u] = FormatValue(m_pFunc->m_X.m_strFormat, c.x[u]);
    c.strY[u] = FormatValue(m_pFunc->m_Y.m_strFormat, c.y[u]);
}

void CFuncView::FitAxes(bool bAlways) {
    CSpanFit x, y;
    // With no image m_nSlots is 0, which keeps the placeholder zeros of slot 0 out of the fit.
    const int nSlots = std::min(m_nSlots, static_cast<int>(m_Cache.size()));
    for (int k = 0; k < nSlots; ++k)
        for (int i = 0, n = Size(); i < n; ++i) {
            x.Add(m_Cache[static_cast<size_t>(k)].x[static_cast<size_t>(i)]);
            y.Add(m_Cache[static_cast<size_t>(k)].y[static_cast<size_t>(i)]);
        }
    auto span = [bAlways](const FuncAxis& axis, const CSpanFit& fit) {
        const ValueSpan defined{axis.m_dMin, axis.m_dMax};
        // Fit to Data ignores the definition's range unless there is nothing to fit; on loading,
        // OpeningSpan chooses between the two.
        return bAlways ? fit.Fitted().value_or(defined) : OpeningSpan(axis, fit);
    };
    m_XSpan = span(m_pFunc->m_X, x);
    m_YSpan = span(m_pFunc->m_Y, y);
}

void CFuncView::FitToData() {
    if (!m_pFunc) return;
    // Without this the fit could use memory 1's values from before a byte change.
    RefreshStale();
    FitAxes(true);
    Relayout();
    update();
}

CGraphAxis CFuncView::ShownAxisX() const {
    return CGraphAxis::Shown(m_XSpan.dMin, m_XSpan.dMax);
}

CGraphAxis CFuncView::ShownAxisY() const {
    return CGraphAxis::Shown(m_YSpan.dMin, m_YSpan.dMax);
}

// Rebuilds the cache, the spans and the selection from m_pFunc, and returns -1 when there is none.
// It neither lays out nor repaints; callers do both afterwards.
int CFuncView::LoadFunction() {
    for (SlotCache& c : m_Cache)
        c = SlotCache();
    m_nSlots = 0;
    m_bStale = false;
    m_nCursor = m_nSelStart = m_nSelEnd = 0;
    if (!m_pFunc) {
        SetCaptionSuffix("Problem: No Functions Defined");
        return -1;
    }
    const COrvelDoc& doc = *Document();
    m_nSlots = std::clamp(doc.m_nCount, 0, CMemorySet::kMaxImages);
    // Every slot holds Size values, also with no image loaded (they read 0).
    for (int k = 0; k < std::max(1, m_nSlots); ++k)
        FillCache(k);
    // Depends on the definition alone, so it is worked out once per load instead of at each byte
    // change.
    m_bSharedBytes = SharesBytes(*m_pFunc);
    FitAxes(false);
    // The scroll position survives a reload but stays on an existing row: first row 20 with 10
    // points left becomes 9.
    m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, Size() - 1));
    SetCaptionSuffix(DisplayText(m_pFunc->m_strName));
    return 0;
}

void CFuncView::OnByteChanged(int nOffset) {
    if (!m_pFunc || m_nSlots == 0 || Size() == 0) return;
    int nIndex = 0, nAxis = 0;
    // A non-zero result means that the byte belongs to no point. The axis found is not needed,
    // since RefreshPoint reads both.
    if (m_pFunc->PointFromAddress(nOffset, nIndex, nAxis) != 0) return;
    if (m_bSharedBytes) {
        // The byte may belong to many points (a stride of 0 puts all of them on it): memory
        // 1 is read again once, before it is next shown, however many bytes change.
        m_bStale = true;
        if (m_bNumeric)
            update(QRect(m_Layout.m_nIndexWidth, m_Layout.m_nHeaderHeight,
                         (m_nSlots + 1) * m_Layout.m_nColWidth, height()));
        else
            update();
        return;
    }
    RefreshPoint(nIndex);
    if (m_bNumeric)
        UpdatePointRow(nIndex);
    else
        update();
}

// Const so that getters and HitTest can refill on demand. The flag is mutable, and the cast is
// needed because FillCache writes the cache.
void CFuncView::RefreshStale() const {
    if (!m_bStale) return;
    m_bStale = false;
    if (m_pFunc && !m_Cache[0].x.empty()) const_cast<CFuncView*>(this)->FillCache(0);
}

// --- Layout ------------------------------------------------------------------------------

QRect CFuncView::ClientRect() const {
    // Uses the bar's size hint, as RecalcLayout does, so the client and the bar split the width
    // alike even before the bar has been placed.
    return QRect(0, 0, std::max(0, width() - m_pScrollBar->sizeHint().width()), height());
}

void CFuncView::RecalcLayout(int cx, int cy) {
    const int nBar = m_pScrollBar->sizeHint().width();
    m_pScrollBar->setGeometry(width() - nBar, 0, nBar, height());
    if (!m_pFunc || Document()->m_nCount <= 0) {
        QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setRange(0, 0);
        m_pScrollBar->setEnabled(false);
        return;
    }
    m_Layout = CFuncLayout::Compute(cx, cy, m_nSlots, m_nCharWidth, m_nLineHeight,
                                    m_nGraphCharWidth, m_nGraphLineHeight);
    // Must follow Compute, because the mapping takes its plot area from the new layout.
    m_Mapping = CGraphMapping(m_Layout.m_rcGraph, ShownAxisX(), ShownAxisY());
    QSignalBlocker block(m_pScrollBar);
    if (m_bNumeric) {
        // Whole rows below the header: height 340 and line height 16 give (340 - 19) / 19 = 16.
        const int nPage = std::max(1, (cy - m_nLineHeight - 3) / m_Layout.m_nRowHeight);
        // Stretches the range so that setValue cannot pull the first row back. With 20 points, a
        // page of 16 and first row 10, nMax is 25 and the range ends at 10; from first row 0 it
        // would end at 4.
        const int nMax = std::max(m_nFirstRow + nPage - 1, Size() - 1);
        m_pScrollBar->setPageStep(nPage);
        m_pScrollBar->setRange(0, std::max(0, nMax - nPage + 1));
        m_pScrollBar->setValue(m_nFirstRow);
        m_pScrollBar->setEnabled(nMax - nPage + 1 > 0);
    } else {
        // The graph does not scroll, but m_nFirstRow is kept for the return to the table.
        m_pScrollBar->setPageStep(100);
        m_pScrollBar->setRange(0, 0);
        m_pScrollBar->setValue(0);
        m_pScrollBar->setEnabled(false);
    }
}

void CFuncView::Relayout() {
    const QRect rc = ClientRect();
    RecalcLayout(rc.width(), rc.height());
}

void CFuncView::resizeEvent(QResizeEvent* pEvent) {
    CViewBase::resizeEvent(pEvent);
    Relayout();
}

// No bounds check: a point above the first row gets a rectangle above the first visible row. With
// header and rows of 19 pixels and first row 10, point 12 starts at 19 + 2 * 19 = 57.
QRect CFuncView::RowRect(int i) const {
    return QRect(0, m_Layout.m_nHeaderHeight + (i - m_nFirstRow) * m_Layout.m_nRowHeight,
                 ClientRect().width(), m_Layout.m_nRowHeight);
}

// Accepts the rows in either order and clips them to the visible part; a run wholly above the
// first row repaints nothing.
void CFuncView::UpdateRows(int nFirst, int nLast) {
    if (nFirst > nLast) std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, m_nFirstRow);
    if (nFirst > nLast) return;
    const QRect rcTop = RowRect(nFirst);
    if (rcTop.top() > height()) return;
    const int nBottom = std::min(RowRect(nLast).bottom(), height());
    // QRect's bottom is inclusive, hence the + 1.
    update(QRect(0, rcTop.top(), ClientRect().width(), nBottom - rcTop.top() + 1));
}

// The cells a byte change can alter: every x column and memory 1's y column.
void CFuncView::UpdatePointRow(int i) {
    if (i < m_nFirstRow) return;
    const QRect rc = RowRect(i);
    if (rc.top() > height()) return;
    update(QRect(m_Layout.m_nIndexWidth, rc.top(), (m_nSlots + 1) * m_Layout.m_nColWidth,
                 rc.height()));
}

// Any point may become the top row, even the last one. Relayout is needed because the scroll range
// depends on the first row.
void CFuncView::ScrollTo(int nRow) {
    nRow = std::clamp(nRow, 0, std::max(0, Size() - 1));
    if (nRow == m_nFirstRow) return;
    m_nFirstRow = nRow;
    Relayout();
    update();
}

void CFuncView::OnScrollAction(int nAction) {
    if (!m_bNumeric) return;
    const auto nRow = StepScrollPosition(*m_pScrollBar, nAction, m_nFirstRow, kPageRows);
    if (!nRow) return;
    ScrollTo(std::max(0, *nRow));
    // Qt applies the slider position after this signal returns, so it must be set to the row
    // actually reached or the bar would drift from the table.
    m_pScrollBar->setSliderPosition(m_nFirstRow);
}

void CFuncView::wheelEvent(QWheelEvent* pEvent) {
    // Qt reports 120 per wheel notch, positive away from the user: 240 is two notches and moves
    // the table up 6 rows.
    const int nNotches = pEvent->angleDelta().y() / 120;
    if (m_bNumeric && nNotches != 0) ScrollTo(m_nFirstRow - nNotches * kWheelRows);
    pEvent->accept();
}

// --- Lifecycle and hints -----------------------------------------------------------------

void CFuncView::OnInitialUpdate() {
    COrvelDoc& doc = *Document();
    // The document's chosen function is used only while the document still lists it. The result
    // can be null, which LoadFunction handles.
    m_pFunc = doc.IndexOf(doc.m_pViewFunc) >= 0 ? doc.m_pViewFunc : doc.NextFunc(nullptr, false);
    LoadFunction();
    MeasureFonts();
    // A window opens with a client of 550 x 400 pixels; a view drawn without a window (a
    // picture of a given size) keeps its size.
    if (qobject_cast<QMdiSubWindow*>(parentWidget()))
        FitFrameToClient(this, kOpeningClient + QSize(m_pScrollBar->sizeHint().width(), 0),
                         kFrameLeft);
    Relayout();
    update();
}

void CFuncView::OnUpdate(CDocView*, int nHint, void* pObject) {
    switch (nHint) {
    case HINT_BYTE_CHANGED:
        if (const auto offset = HintByteOffset(nHint, pObject)) OnByteChanged(*offset);
        break;
    case HINT_IMAGE_ADDED:
    case HINT_IMAGE_REMOVED:
        if (m_pFunc) LoadFunction();
        Relayout();
        update();
        break;
    case HINT_REFERENCE_SLOT: // the marks compare with another slot
        update();
        break;
    case HINT_LINKED_VALUES: // every value moved with a value its equation uses
    case HINT_FUNC_CHANGED:
        // Hints about other functions are ignored by comparing pointers.
        if (m_pFunc && HintItemAs<CFuncRes>(nHint, pObject) == m_pFunc) {
            LoadFunction();
            Relayout(); // Normalize changes Size: the scroll range follows
            update();
        }
        break;
    case HINT_FUNC_GOING:
        if (m_pFunc && HintItemAs<CFuncRes>(nHint, pObject) == m_pFunc) {
            // Nothing may read the function once it is gone; the window goes after the
            // deletion returns.
            m_pFunc = nullptr;
            for (SlotCache& c : m_Cache)
                c = SlotCache();
            m_nSlots = 0;
            // Runs after m_pFunc is cleared, so ending the drag finds no function to work on.
            if (m_Drag.IsActive()) EndValueDrag();
            CloseFrame();
        }
        break;
    default:
        break;
    }
}

// The zero timer closes the window from the event loop, not inside the hint. The QPointer covers a
// window destroyed before then; outside an MDI window the view closes itself.
void CFuncView::CloseFrame() {
    QPointer<QWidget> pWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!pWindow) pWindow = this;
    QTimer::singleShot(0, pWindow, [pWindow] {
        if (pWindow) pWindow->close();
    });
}

// A change to the hidden face's font is skipped here, as SetFace measures both fonts again.
void CFuncView::OnFontChange(int nWhich) {
    if ((nWhich == ViewEvent::kTextFont && m_bNumeric) ||
        (nWhich == ViewEvent::kGraphicFont && !m_bNumeric)) {
        MeasureFonts();
        Relayout();
        update();
    }
}

// An empty mode keeps the present face and succeeds; an unknown one returns false and changes
// nothing.
bool CFuncView::SetRenderFace(const QString& strMode) {
    if (strMode.isEmpty()) return true;
    if (strMode == "diff") { // the table with memory 1's difference on the reference columns
        m_referenceFace = ReferenceFace::Difference;
        SetFace(true);
        return true;
    }
    if (strMode != "table" && strMode != "graph") return false;
    m_referenceFace = ReferenceFace::Values; // a named face whatever the settings hold
    SetFace(strMode == "table");
    return true;
}

CResource* CFuncView::ShownItem() const {
    return m_pFunc;
}

QVariantMap CFuncView::WindowState() const {
    return {{"face", m_bNumeric ? "table" : "graph"}};
}

void CFuncView::RestoreWindowState(const QVariantMap& state) {
    // A missing or unknown entry matches neither name and leaves the face as it is.
    const QString strFace = state.value("face").toString();
    if (strFace == "table" || strFace == "graph") SetFace(strFace == "table");
}

void CFuncView::SetFace(bool bNumeric) {
    m_bNumeric = bNumeric;
    // Both fonts may have changed while the other face was shown.
    MeasureFonts();
    Relayout();
    update();
}

void CFuncView::NextFunction(bool bAdvance) {
    if (bAdvance) {
        CFuncRes* pNext = Document()->NextFunc(m_pFunc, true);
        // With no next function the current one stays and is simply reloaded.
        if (pNext) m_pFunc = pNext;
    }
    LoadFunction();
    Relayout();
    update();
}

// --- Selection ---------------------------------------------------------------------------

int CFuncView::SelectPoint(int i) {
    // Results: 0 when the selection changed, 1 when it was already this point, -1 for an index out
    // of range, -2 without a function.
    if (!m_pFunc) return -2;
    if (i < 0 || i >= Size()) return -1;
    if (m_nSelStart == i && m_nSelEnd == i) {
        m_nCursor = i;
        return 1;
    }
    const int nOldStart = m_nSelStart, nOldEnd = m_nSelEnd;
    m_nCursor = m_nSelStart = m_nSelEnd = i;
    if (m_bNumeric) {
        // The old run is repainted to remove its highlight, then the new row.
        UpdateRows(nOldStart, nOldEnd);
        UpdateRows(i, i);
    } else {
        update();
    }
    return 0;
}

int CFuncView::ExtendSelection(int i) {
    if (!m_pFunc) return -2;
    if (i < 0 || i >= Size()) return -1;
    // The cursor is the fixed end and does not move: with cursor 5, extending to 2 selects 2..5
    // and then extending to 8 selects 5..8.
    const int nStart = std::min(m_nCursor, i), nEnd = std::max(m_nCursor, i);
    if (nStart == m_nSelStart && nEnd == m_nSelEnd) return 1;
    const int nOldStart = m_nSelStart, nOldEnd = m_nSelEnd;
    m_nSelStart = nStart;
    m_nSelEnd = nEnd;
    if (m_bNumeric) {
        // The rows that entered or left the selection.
        if (nStart != nOldStart) UpdateRows(nStart, nOldStart);
        if (nEnd != nOldEnd) UpdateRows(nEnd, nOldEnd);
    } else {
        update();
    }
    return 0;
}

void CFuncView::ExtendSelectionBy(int nDelta) {
    // Moves the end away from the cursor: with cursor 5 and selection 2..5, a delta of -1 extends
    // to 1. A step past either end of the table is refused and leaves the selection unchanged.
    const int nMoving = m_nSelStart != m_nCursor ? m_nSelStart : m_nSelEnd;
    ExtendSelection(nMoving + nDelta);
}

int CFuncView::AdjustSelection(int dx, int dy) {
    if (!m_pFunc) return -1;
    if (Document()->m_nCount <= 0) return -2;
    m_pFunc->StepPoints(m_nSelStart, std::min(m_nSelEnd, Size() - 1), dx, dy);
    return 0;
}

// Returns the point index or a negative code: -4 no function, -5 no image, -1 header, -2 below the
// last row, -3 no graph point near enough. In the table x is not tested.
int CFuncView::HitTest(int x, int y) const {
    if (!m_pFunc) return -4;
    if (Document()->m_nCount <= 0 || m_nSlots == 0) return -5;
    if (m_bNumeric) {
        if (y - m_Layout.m_nHeaderHeight < 0) return -1;
        const long long i =
            (y - m_Layout.m_nHeaderHeight) / std::max(1, m_Layout.m_nRowHeight) + m_nFirstRow;
        return i < Size() ? static_cast<int>(i) : -2;
    }
    RefreshStale();
    int nBest = -3;
    long long nBestDistance = 0;
    for (int i = 0, n = Size(); i < n; ++i) {
        const QPoint pt =
            ToScreen(m_Cache[0].x[static_cast<size_t>(i)], m_Cache[0].y[static_cast<size_t>(i)]);
        const long long d = std::abs(static_cast<long long>(pt.x()) - x) +
                            std::abs(static_cast<long long>(pt.y()) - y);
        // The strict comparison lets the lower index win when points are equally near.
        if (nBest < 0 || d < nBestDistance) {
            nBest = i;
            nBestDistance = d;
        }
    }
    // The distance is horizontal plus vertical pixels: at character width 8, 9 + 6 = 15 hits and
    // 10 + 6 = 16 misses.
    return nBest >= 0 && nBestDistance < 2 * m_nGraphCharWidth ? nBest : -3;
}
