// CMapView: the map, its value cache, layout, selection, keyboard, mouse and hints.
#include "views/map/MapView.h"
#include "views/common/ScrollStep.h"

#include "base/HintPayload.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/ItemHint.h"
#include "resources/MapRes.h"
#include "resources/ValueSpan.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/PointerDrag.h"
#include "views/common/StatePictures.h"
#include "views/common/ValueToolTip.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kPageStep = 16;
constexpr int kFrameLeft = 250;
const QSize kOpeningClient(500, 450);

int GraphTypeOfSetting(int nSetting) {
    switch (nSetting) {
    case 1:
        return MapGraphType::kMesh;
    case 2:
        return MapGraphType::kSolid;
    default:
        return MapGraphType::kNumbers;
    }
}

} // namespace

CMapView::CMapView(COrvelDoc& doc, QWidget* pParent)
    : CCommandTableView(&doc, pParent), m_pHBar(new QScrollBar(Qt::Horizontal, this)),
      m_pVBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background under this attribute, so painting has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* pBar : {m_pHBar, m_pVBar}) {
        pBar->setSingleStep(1);
        pBar->hide();
        // actionTriggered arrives before the bar takes its new value, which lets OnScrollAction
        // choose the position instead of the bar.
        connect(pBar, &QScrollBar::actionTriggered, this,
                [this, pBar](int nAction) { OnScrollAction(pBar, nAction); });
    }
    m_nGraphType = GraphTypeOfSetting(DisplaySettings().m_nMapViewType);
    m_referenceFace = ChosenReferenceFace(doc.Settings());
    m_bNumeric = m_nGraphType == MapGraphType::kNumbers;
    m_Graph.SetGraphType(m_nGraphType);
    m_Ramp.BuildRamp(true);
    MeasureFont();
    // The map arrives later, in OnInitialUpdate, which lays out again with its row and column
    // counts.
    RecalcLayout();
}

CMapView::~CMapView() {
    if (m_Drag.IsActive()) EndValueDrag();
}

// Bounds the document's count so that loops running up to it stay within the slots of m_pValues.
int CMapView::ImageCount() const {
    return std::clamp(Document()->m_nCount, 0, CMemorySet::kMaxImages);
}

// An index outside the image slots yields a shared empty vector, so callers may take the reference
// without a check and Value falls back to 0.0.
const std::vector<double>& CMapView::Values(int k) const {
    static const std::vector<double> kNone;
    return k >= 0 && k < CMemorySet::kMaxImages ? m_pValues[static_cast<size_t>(k)] : kNone;
}

double CMapView::Value(int k, int nCol, int nRow) const {
    const std::vector<double>& v = Values(k);
    // The column needs its own test: one past m_nLastCol would still give an index inside the
    // vector, but that of the next row's first cell.
    if (nCol < 0 || nRow < 0 || nCol > m_nLastCol || nRow > m_nLastRow) return 0.0;
    // Row-major index: with a stride of 5, column 2 of row 3 is element 3 * 5 + 2 = 17.
    const size_t i = static_cast<size_t>(nRow) * m_nStride + nCol;
    return i < v.size() ? v[i] : 0.0;
}

// --- The map and its cache --------------------------------------------------------------

int CMapView::SetMap(CMapRes* pMap) {
    m_pMap = pMap;
    // Cells queued for repainting are numbered by the former map's grid and mean nothing in the
    // new one.
    m_rcPendingCells = QRect();
    // Without a map the cache, axes and selection are emptied, so no value of the former map can
    // be shown. Callers may pass null on purpose, as the handler for a departing map does.
    if (!m_pMap) {
        for (auto& v : m_pValues)
            v.clear();
        m_ColAxis.clear();
        m_RowAxis.clear();
        m_nStride = m_nLastCol = m_nLastRow = 0;
        m_nSelCol0 = m_nSelRow0 = m_nSelCol1 = m_nSelRow1 = m_nAnchorCol = m_nAnchorRow = 0;
        SyncGraph();
        RefreshCaption();
        return -1;
    }
    // The shown cells: a definition with absurd counts or steps shows no cells, or its
    // axes cut (CMapRes::ShownCols / ShownRows).
    m_bHasCells = m_pMap->ShownCols() > 0 && m_pMap->ShownRows() > 0;
    // At least one column and one row are kept even when the map shows no cells, so the stride and
    // the cache are never empty here. m_bHasCells is what tells such a placeholder from a real
    // cell.
    const int nCols = std::max(1, m_pMap->ShownCols());
    const int nRows = std::max(1, m_pMap->ShownRows());
    m_nLastCol = nCols - 1;
    m_bSingleRow = nRows == 1;
    // A one-row map gets a second row as a floor for the graphs. With 8 columns the stride is 8
    // and the cache holds 16 values, of which 8 to 15 are the floor; code that deals with map
    // cells has to stop at LastRealRow() instead of m_nLastRow.
    m_nLastRow = m_bSingleRow ? 1 : nRows - 1;
    m_nSelCol0 = m_nSelRow0 = m_nSelCol1 = m_nSelRow1 = m_nAnchorCol = m_nAnchorRow = 0;
    m_nStride = m_nLastCol + 1;
    const size_t nCells = static_cast<size_t>(m_nStride) * (m_nLastRow + 1);
    const int nImages = ImageCount();
    for (int k = 0; k < CMemorySet::kMaxImages; ++k) {
        std::vector<double>& v = m_pValues[static_cast<size_t>(k)];
        if (k >= nImages) {
            v.clear();
            // clear() alone keeps the capacity, so this asks for the memory of an image that is no
            // longer loaded to be given back.
            v.shrink_to_fit();
            continue;
        }
        v.assign(nCells, 0.0);
        m_pMap->FillValues(k, v.data(), m_nStride);
    }
    // The fit has to come before the floor row is filled, because the floor is drawn at the m_dMin
    // found here.
    FitValueAxis(false);
    if (m_bSingleRow)
        for (int k = 0; k < nImages; ++k)
            std::fill(m_pValues[static_cast<size_t>(k)].begin() + m_nStride,
                      m_pValues[static_cast<size_t>(k)].end(), m_dMin);
    const COrvelDoc* pDoc = Document();
    // Label links are resolved through the document before BuildAxes asks the map for its label
    // positions.
    m_pMap->ResolveLabelLinks(
        [pDoc](const std::string& strId) -> const CFuncRes* { return pDoc->FindFuncById(strId); });
    BuildAxes();
    SyncGraph(); // turn from ROTATE.Y, scaling and projection
    RefreshCaption();
    return 0;
}

// The graphs' value axis: the definition's range where it sets a narrow one, else (and
// always for Fit to Data) fitted to the values of every loaded image.
void CMapView::FitValueAxis(bool bAlways) {
    CSpanFit fit;
    // Counts the cells that come from the map. The floor row of a one-row map is left out, since
    // its filler is no measured value and would otherwise take part in the fit.
    const size_t nReal = static_cast<size_t>(m_nStride) * (m_bSingleRow ? 1 : m_nLastRow + 1);
    for (int k = 0; k < ImageCount(); ++k) {
        const std::vector<double>& v = m_pValues[static_cast<size_t>(k)];
        for (size_t i = 0; i < std::min(nReal, v.size()); ++i)
            fit.Add(v[i]);
    }
    const ValueSpan defined{m_pMap->m_dMin, m_pMap->m_dMax};
    // With bAlways set, the defined range still serves as the fallback when there was no value to
    // fit.
    const ValueSpan span = bAlways ? fit.Fitted().value_or(defined) : OpeningSpan(*m_pMap, fit);
    m_dMin = span.dMin;
    m_dMax = span.dMax;
}

void CMapView::FitToData() {
    if (!m_pMap || !HasCells()) return;
    // The fitted range lasts until the next SetMap, which goes back to the opening range. A change
    // to the map's definition has that effect too, as its hint runs SetMap.
    FitValueAxis(true);
    SyncGraph();
    update();
}

void CMapView::BuildAxes() {
    m_ColAxis = m_pMap->LabelPositions(true);
    // Brings the axis to one position per column: surplus positions are cut and lacking ones
    // become 0.
    m_ColAxis.resize(static_cast<size_t>(m_nLastCol) + 1);
    m_RowAxis = m_pMap->LabelPositions(false);
    const size_t nRealRows = m_bSingleRow ? 1 : static_cast<size_t>(m_nLastRow) + 1;
    // Rows without a position of their own take their index. In a one-row map nRealRows is 1, so
    // the map's own position stays in entry 0 and the floor row gets 1.0; if the map supplies no
    // positions at all, the rows read 0, 1, 2 and so on.
    const size_t nOld = std::min(m_RowAxis.size(), nRealRows);
    m_RowAxis.resize(static_cast<size_t>(m_nLastRow) + 1);
    for (size_t r = nOld; r < m_RowAxis.size(); ++r)
        m_RowAxis[r] = static_cast<double>(r);
}

void CMapView::RefreshCaption() {
    if (!m_pMap) {
        SetCaptionSuffix("Problem: No Maps Defined");
        return;
    }
    QString strTitle = DisplayText(m_pMap->m_strName);
    if (!m_pMap->m_strUnits.empty()) strTitle += " [" + DisplayText(m_pMap->m_strUnits) + "]";
    SetCaptionSuffix(strTitle);
}

// --- Layout and scrolling ---------------------------------------------------------------

void CMapView::MeasureFont() {
    m_Font = DisplaySettings().m_TextFont;
    const QFontMetrics fm(m_Font);
    // Line height and character width are kept at 1 or more because the column width and row
    // height built from them serve as divisors.
    m_nLineHeight = std::max(1, fm.height() + fm.leading());
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    m_nAscent = fm.ascent();
}

int CMapView::DataTop() const {
    // A browsed map has one more text line between the header and the cells. Hit testing, cell
    // rectangles and repaint areas all start from this value, so they shift together.
    return m_nHeaderHeight + (m_pMap && m_pMap->m_bBrowse ? m_nLineHeight + 2 : 0);
}

QRect CMapView::ClientRect() const {
    // isVisibleTo(this) tells whether the bar is meant to be shown even while the view itself is
    // still hidden; isVisible() would be false until the window appears.
    const int w = width() - (m_pVBar->isVisibleTo(this) ? m_pVBar->sizeHint().width() : 0);
    const int h = height() - (m_pHBar->isVisibleTo(this) ? m_pHBar->sizeHint().height() : 0);
    return QRect(0, 0, std::max(0, w), std::max(0, h));
}

void CMapView::RecalcLayout() {
    // The order matters: cell sizes come from the font, the scroll bars divide by the cell sizes,
    // and the graph is laid out last, once the bars have been shown or hidden.
    MeasureFont();
    m_nCellPad = 3;
    m_nHeaderHeight = 2 * m_nLineHeight + 5;
    m_nLabelWidth = 8 * m_nCharWidth;
    m_nColWidth = m_nLabelWidth + 3;
    // A grid row stacks one text line per loaded image: a line height of 16 with 2 images gives
    // (16 + 3) * 2 = 38 pixels. With no image it is 0, which is why divisions by it go through
    // max(1, ...).
    m_nRowHeight = (m_nLineHeight + m_nCellPad) * ImageCount();
    UpdateScrollBars();
    LayoutGraph();
}

// Each bar is shown while its range is longer than its page, as a window's own bars are.
void CMapView::UpdateScrollBars() {
    const QSignalBlocker blockH(m_pHBar), blockV(m_pVBar);
    // The graphs do not scroll, so both bars are set to an empty range and hidden.
    if (!m_bNumeric || !m_pMap) {
        for (QScrollBar* pBar : {m_pHBar, m_pVBar}) {
            pBar->setRange(0, 0);
            pBar->setPageStep(100);
            pBar->setValue(0);
            pBar->hide();
        }
        return;
    }
    const int nBarW = m_pVBar->sizeHint().width(), nBarH = m_pHBar->sizeHint().height();
    const int nRowHeight = std::max(1, m_nRowHeight);
    bool bH = false, bV = false;
    int nPageH = 1, nPageV = 1;
    // The bars depend on each other, as one bar takes room from the other's page. If the columns
    // alone overflow at first, the second pass loses the height of the horizontal bar and may find
    // too few rows visible, and the third then also counts the width of the vertical bar.
    for (int nPass = 0; nPass < 3; ++nPass) {
        const int cx = width() - (bV ? nBarW : 0), cy = height() - (bH ? nBarH : 0);
        nPageH = std::max(1, (cx - m_nLabelWidth) / std::max(1, m_nColWidth));
        nPageV = std::max(1, (cy - m_nHeaderHeight) / nRowHeight);
        // The current first column takes part so that enlarging the window does not move the grid.
        // With 10 columns, m_nFirstCol 5 and a page of 8, the larger end is 5 + 8 - 1 = 12, and 13
        // > 8 keeps the bar shown.
        bH = std::max(m_nLastCol, m_nFirstCol + nPageH - 1) + 1 > nPageH;
        bV = std::max(LastRealRow(), m_nFirstRow + nPageV - 1) + 1 > nPageV;
    }
    // The largest first column: for 10 columns and a page of 4 it is 9 - 4 + 1 = 6, which shows
    // columns 6 to 9. In the enlarged case above it is 12 - 8 + 1 = 5, just the current position.
    m_pHBar->setRange(0, std::max(m_nLastCol, m_nFirstCol + nPageH - 1) - nPageH + 1);
    m_pHBar->setPageStep(nPageH);
    m_pHBar->setValue(m_nFirstCol);
    m_pVBar->setRange(0, std::max(LastRealRow(), m_nFirstRow + nPageV - 1) - nPageV + 1);
    m_pVBar->setPageStep(nPageV);
    m_pVBar->setValue(m_nFirstRow);
    m_pHBar->setVisible(bH);
    m_pVBar->setVisible(bV);
    m_pHBar->setGeometry(0, height() - nBarH, width() - (bV ? nBarW : 0), nBarH);
    m_pVBar->setGeometry(width() - nBarW, 0, nBarW, height() - (bH ? nBarH : 0));
}

void CMapView::OnScrollAction(QScrollBar* pBar, int nAction) {
    const bool bHorizontal = pBar == m_pHBar;
    const int nFrom = bHorizontal ? m_nFirstCol : m_nFirstRow;
    // Steps are counted from the view's own first cell; an action that yields no position leaves
    // the view where it is.
    int nPos = StepScrollPosition(*pBar, nAction, nFrom, kPageStep).value_or(nFrom);
    nPos = std::clamp(nPos, 0, std::max(0, pBar->maximum()));
    if (bHorizontal)
        ScrollTo(nPos, m_nFirstRow);
    else
        ScrollTo(m_nFirstCol, nPos);
    // The bar adopts its slider position as its value once this handler returns, so the position
    // is set even when ScrollTo had nothing to change. Otherwise the thumb and the cells could
    // disagree.
    pBar->setSliderPosition(nPos);
}

void CMapView::ScrollTo(int nFirstCol, int nFirstRow) {
    // The limits come from the bars' ranges, so these must be up to date for the map and the
    // window size before a scroll.
    nFirstCol = std::clamp(nFirstCol, 0, std::max(0, m_pHBar->maximum()));
    nFirstRow = std::clamp(nFirstRow, 0, std::max(0, m_pVBar->maximum()));
    if (nFirstCol == m_nFirstCol && nFirstRow == m_nFirstRow) return;
    m_nFirstCol = nFirstCol;
    m_nFirstRow = nFirstRow;
    UpdateScrollBars();
    update();
}

void CMapView::resizeEvent(QResizeEvent* pEvent) {
    CViewBase::resizeEvent(pEvent);
    // Cell sizes do not depend on the window size, so the font and cell measures stay as they are
    // and just the bars and the graph are fitted again.
    UpdateScrollBars();
    LayoutGraph();
}

void CMapView::SetGraphType(int nType) {
    m_nGraphType = nType;
    // Has to be set before RecalcLayout, since UpdateScrollBars reads it to decide whether the
    // face scrolls at all.
    m_bNumeric = nType == MapGraphType::kNumbers;
    ChangeGraphType(nType);
    RecalcLayout();
    update();
    ShowStatus();
}

namespace {
// The faces by the names --render and the kept window states give them.
constexpr std::pair<const char*, int> kFaces[] = {{"grid", MapGraphType::kNumbers},
                                                  {"row", MapGraphType::kRows},
                                                  {"col", MapGraphType::kCols},
                                                  {"mesh", MapGraphType::kMesh},
                                                  {"solid", MapGraphType::kSolid}};
} // namespace

CResource* CMapView::ShownItem() const {
    return m_pMap;
}

QVariantMap CMapView::WindowState() const {
    QVariantMap state;
    for (const auto& [pszName, nType] : kFaces)
        if (nType == m_nGraphType) state["face"] = pszName;
    state["angles"] = QVariantList{AngleX(), AngleY(), AngleZ()};
    state["color"] = m_nColorMode;
    state["perspective"] = IsPerspective();
    return state;
}

void CMapView::RestoreWindowState(const QVariantMap& state) {
    // Each entry is applied on its own, so a state that lacks one, or holds one out of range,
    // leaves that part of the view unchanged. The face goes first because some faces set the
    // colour mode as well, and the stored colour should win.
    SetRenderFace(state.value("face").toString());
    if (const QVariantList angles = state.value("angles").toList(); angles.size() == 3)
        m_Graph.SetAngles(angles[0].toInt(), angles[1].toInt(), angles[2].toInt());
    if (const int nColor = state.value("color", -1).toInt(); nColor >= 0 && nColor <= 2)
        m_nColorMode = nColor;
    if (state.contains("perspective")) m_Graph.SetPerspective(state.value("perspective").toBool());
    update();
    ShowStatus();
}

bool CMapView::SetRenderFace(const QString& strMode) {
    // No name means no wish: the face stays and the call counts as a success. An unknown name
    // returns false at the end, also without touching the view.
    if (strMode.isEmpty()) return true;
    if (strMode == "diff") { // the grid with memory 1's difference to the reference, coloured
        SetGraphType(MapGraphType::kNumbers);
        m_referenceFace = ReferenceFace::Difference;
        m_nColorMode = 2;
        return true;
    }
    // The mesh and solid graphs of the difference surface.
    if (strMode == "mesh-diff" || strMode == "solid-diff") {
        // Set ahead of SetGraphType so that the graph laid out there already meets the difference
        // face.
        m_referenceFace = ReferenceFace::Difference;
        SetGraphType(strMode == "mesh-diff" ? MapGraphType::kMesh : MapGraphType::kSolid);
        return true;
    }
    for (const auto& [pszName, nType] : kFaces)
        if (strMode == pszName) {
            m_referenceFace = ReferenceFace::Values; // a named face whatever the settings hold
            SetGraphType(nType);
            return true;
        }
    return false;
}

// --- Initial update, hints and fonts ----------------------------------------------------

// A window opened on no map in particular ("New Map") shows the first map: "No Maps
// Defined" is only said when there is none.
void CMapView::OnInitialUpdate() {
    COrvelDoc& doc = *Document();
    CMapRes* pMap = doc.IndexOf(doc.m_pViewMap) >= 0 ? doc.m_pViewMap : doc.NextMap(nullptr, false);
    // SetMap also takes the null that NextMap gives when there is no map. The layout comes after
    // it, since the bars need the map's counts.
    SetMap(pMap);
    RecalcLayout();
    FitFrameToClient(this, kOpeningClient, kFrameLeft);
    update();
}

void CMapView::OnUpdate(CDocView*, int nHint, void* pObject) {
    switch (nHint) {
    case HINT_BYTE_CHANGING:
    case HINT_BYTE_CHANGED:
        if (const auto offset = HintByteOffset(nHint, pObject))
            OnByteHint(*offset, nHint == HINT_BYTE_CHANGED);
        return;
    case HINT_IMAGE_ADDED:
    case HINT_IMAGE_REMOVED:
        // Setting the same map again rebuilds the cache for the new number of images and puts the
        // selection back on the first cell. The full layout follows because the row height depends
        // on the image count.
        SetMap(m_pMap);
        RecalcLayout();
        update();
        return;
    case HINT_MAP_ADDED:
    // Nothing the grid or the graphs show: parameters, checksums, files saved, the link.
    case HINT_PARAM_ADDED:
    case HINT_PARAM_CHANGED:
    case HINT_PARAM_GOING:
    case HINT_CHECKSUM_ADDED:
    case HINT_CHECKSUM_CHANGED:
    case HINT_CHECKSUM_GOING:
    case HINT_CHECKSUMS_COMPUTED:
    case HINT_IMAGE_SAVED:
    case HINT_RESDEF_SAVED:
    case HINT_EMULATOR_SETTINGS:
        return;
    case HINT_REFERENCE_SLOT: // the marks, tints and difference surface compare anew
        if (!m_bNumeric) UpdateDifferenceSurface();
        update();
        return;
    case HINT_LINKED_VALUES: // every value moved with a value its equation uses
    case HINT_MAP_CHANGED:
        // Such a hint goes to the views of other maps too, so those ignore it. For the shown map
        // everything is read again, including the counts and the axes, and the selection returns
        // to the first cell.
        if (m_pMap && HintItemAs<CMapRes>(nHint, pObject) == m_pMap) {
            SetMap(m_pMap);
            UpdateScrollBars();
            update();
        }
        return;
    case HINT_MAP_GOING:
        // The map is destroyed once the hint has been delivered: the view lets go of it at
        // once and its window closes when control returns to the event loop.
        if (m_pMap && HintItemAs<CMapRes>(nHint, pObject) == m_pMap) {
            SetMap(nullptr);
            RequestClose();
        }
        return;
    default:
        // Bursts of hints (a sort sends two per item) ask for one repaint.
        if (!m_bRepaintRequested) {
            m_bRepaintRequested = true;
            update();
        }
        return;
    }
}

void CMapView::RequestClose() {
    // Further requests are dropped once a close has been queued.
    if (m_bClosing) return;
    m_bClosing = true;
    QWidget* pFrame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!pFrame) pFrame = this;
    // Queued, so the window is not closed while the document is still delivering its hint to the
    // views. A view outside an MDI frame closes itself.
    QMetaObject::invokeMethod(pFrame, &QWidget::close, Qt::QueuedConnection);
}

// A byte of a word belongs to the cell whose element starts at it or just before it. Every
// cell holding the byte is looked for, so a negative stride (where the address-to-cell rule
// can name the neighbouring cell for a word's second byte) and cells that overlap still
// refresh the cell that changed.
void CMapView::OnByteHint(int nOffset, bool bChanged) {
    if (!HasCells()) return;
    const int nSize = std::max(1, m_pMap->ElementSize());
    // Tries each start at which an element could cover this byte: with 2-byte elements, offset 101
    // tests the starts 101 and 100.
    for (int i = 0; i < nSize; ++i) {
        const long long nStart = static_cast<long long>(nOffset) - i;
        // Past this point the start would no longer fit the int that CellFromAddress takes.
        if (nStart < INT_MIN) break;
        int c = 0, r = 0;
        if (m_pMap->CellFromAddress(static_cast<int>(nStart), c, r) != 0) continue;
        if (c < 0 || r < 0 || c > m_nLastCol || r > LastRealRow()) continue;
        // The cell found must start exactly here; without this check a neighbouring cell could be
        // refreshed in place of the changed one.
        if (m_pMap->CellAddress(c, r) != nStart) continue;
        if (!m_bNumeric && !bChanged) {
            // Where the cell's lines are now: they move once the value has changed, and
            // this area repaints with the cells' new one.
            m_rcGraphDirty |= GraphCellsRect(c, r, c, r);
        }
        // Byte hints refresh the cache of image 0 alone. The steps build on each other: the value
        // is read first, the difference surface is computed from it, and the projection then uses
        // the new values.
        if (bChanged && !m_pValues[0].empty()) {
            m_pMap->FillCell(m_pValues[0].data(), m_nStride, c, r);
            const size_t i = static_cast<size_t>(r) * m_nStride + c;
            if (m_nSurfaceSlot > 0 && i < m_SurfaceValues.size())
                m_SurfaceValues[i] = SurfaceValue(i);
            m_Graph.ProjectCells(c, r, c, r);
        }
        // Runs for the hint before the change and the one after it; both fall into the same
        // pending rectangle.
        QueueCellRepaint(c, r);
    }
}

// The repaint of changed cells waits for the event loop, gathered into one rectangle: a
// Scale of a whole map sends thousands of byte hints and repaints once.
void CMapView::QueueCellRepaint(int nCol, int nRow) {
    const QRect rcCell(nCol, nRow, 1, 1);
    // The union is a bounding rectangle: cells (0, 0) and (3, 2) together repaint a block of 4 by
    // 3 cells.
    m_rcPendingCells = m_rcPendingCells.isNull() ? rcCell : m_rcPendingCells.united(rcCell);
    if (m_bFlushPosted) return;
    m_bFlushPosted = true;
    QMetaObject::invokeMethod(this, &CMapView::FlushCellRepaints, Qt::QueuedConnection);
}

void CMapView::FlushCellRepaints() {
    // Flag and rectangle are reset before the repaint is requested, so a cell queued from here on
    // posts a new flush. If the map was dropped in the meantime, SetMap has emptied the rectangle
    // and just the status is renewed.
    m_bFlushPosted = false;
    const QRect rc = m_rcPendingCells;
    m_rcPendingCells = QRect();
    if (!rc.isNull() && m_pMap) InvalidateBlock(rc);
    ShowStatus();
}

void CMapView::OnFontChange(int nWhich) {
    // The grid is measured in the text font and the graphs use the graphic font, so a change to
    // the font of the face not shown needs no work.
    if ((nWhich == ViewEvent::kTextFont && m_bNumeric) ||
        (nWhich == ViewEvent::kGraphicFont && !m_bNumeric)) {
        RecalcLayout();
        update();
    }
}

// --- Hit testing and selection ----------------------------------------------------------

int CMapView::HitTest(int x, int y, int& nCol, int& nRow) const {
    if (ImageCount() == 0) return MapHit::kNoImage;
    if (!HasCells()) return MapHit::kNoMap;
    if (!m_bNumeric) return m_Graph.HitTest(x, y, nCol, nRow);
    // Must be tested before the division, which rounds towards zero: a point 10 pixels left of the
    // cells would otherwise count as the first visible column. The test against DataTop() does the
    // same for rows.
    if (x < m_nLabelWidth) return MapHit::kLeftOfCells;
    // With a label width of 56, a column width of 59 and m_nFirstCol 4, x = 200 gives 144 / 59 = 2
    // and so column 6.
    const int c = (x - m_nLabelWidth) / std::max(1, m_nColWidth) + m_nFirstCol;
    if (c > m_nLastCol) return MapHit::kRightOfCells;
    if (y < DataTop()) return MapHit::kAboveCells;
    const int r = (y - DataTop()) / std::max(1, m_nRowHeight) + m_nFirstRow;
    if (r > LastRealRow()) return MapHit::kBelowCells;
    nCol = c;
    nRow = r;
    return MapHit::kCell;
}

QRect CMapView::CellRect(int nCol, int nRow) const {
    // The reverse of the division in HitTest. A cell scrolled off to the left or top gets a
    // rectangle outside the view.
    return QRect(m_nLabelWidth + (nCol - m_nFirstCol) * m_nColWidth,
                 DataTop() + (nRow - m_nFirstRow) * m_nRowHeight, m_nColWidth, m_nRowHeight);
}

void CMapView::InvalidateCells(int nC0, int nR0, int nC1, int nR1) {
    if (!m_bNumeric) {
        // Joins the area the cells had before their value changed with the one they have now, so
        // the old lines are erased along with drawing the new ones. The remembered area is used up
        // by this.
        const QRect rc = GraphCellsRect(nC0, nR0, nC1, nR1) | m_rcGraphDirty;
        m_rcGraphDirty = QRect();
        if (!rc.isEmpty()) update(rc);
        return;
    }
    // Cells scrolled off to the left or top are cut here, or the rectangle would run over the
    // labels and the header. The right and bottom are cut by ClientRect() below.
    nC0 = std::max(nC0, m_nFirstCol);
    nR0 = std::max(nR0, m_nFirstRow);
    if (nC1 < nC0 || nR1 < nR0) return;
    // A QRect made from two points includes both corners, hence the - 1. With a label width of 56
    // and a column width of 59, columns 1 to 2 span x = 115 to 232, which is 118 pixels.
    const QRect rc(QPoint(m_nLabelWidth + (nC0 - m_nFirstCol) * m_nColWidth,
                          DataTop() + (nR0 - m_nFirstRow) * m_nRowHeight),
                   QPoint(m_nLabelWidth + (nC1 - m_nFirstCol + 1) * m_nColWidth - 1,
                          DataTop() + (nR1 - m_nFirstRow + 1) * m_nRowHeight - 1));
    const QRect rcShown = rc & ClientRect();
    if (!rcShown.isEmpty()) update(rcShown);
}

void CMapView::InvalidateBlock(const QRect& rcCells) {
    // right() and bottom() of a QRect are the last cells inside it, which matches the inclusive
    // bounds of InvalidateCells.
    InvalidateCells(rcCells.left(), rcCells.top(), rcCells.right(), rcCells.bottom());
}

// Returns 0 when the selection changed, 1 when it was this cell already, and a negative value when
// there are no cells or the target lies outside the map. A refused target leaves the selection
// alone, which is what stops the arrow keys at the edges.
int CMapView::SelectCell(int nCol, int nRow) {
    if (!HasCells()) return -3;
    if (nCol < 0 || nCol > m_nLastCol) return -1;
    if (nRow < 0 || nRow > LastRealRow()) return -2;
    const QRect rcOld = Selection();
    const bool bSame = rcOld == QRect(nCol, nRow, 1, 1);
    m_nAnchorCol = m_nSelCol0 = m_nSelCol1 = nCol;
    m_nAnchorRow = m_nSelRow0 = m_nSelRow1 = nRow;
    if (bSame) return 1;
    InvalidateBlock(rcOld);
    InvalidateCells(nCol, nRow, nCol, nRow);
    ShowStatus();
    return 0;
}

// Spans the selection between the anchor, which stays, and the given cell: anchor (2, 2) and cell
// (0, 3) select columns 0 to 2 and rows 2 to 3. The return values are those of SelectCell.
int CMapView::ExtendSelection(int nCol, int nRow) {
    if (!HasCells()) return -3;
    if (nCol < 0 || nCol > m_nLastCol) return -1;
    if (nRow < 0 || nRow > LastRealRow()) return -2;
    const QRect rcOld = Selection();
    const QRect rcNew(QPoint(std::min(m_nAnchorCol, nCol), std::min(m_nAnchorRow, nRow)),
                      QPoint(std::max(m_nAnchorCol, nCol), std::max(m_nAnchorRow, nRow)));
    if (rcNew == rcOld) return 1;
    m_nSelCol0 = rcNew.left();
    m_nSelCol1 = rcNew.right();
    m_nSelRow0 = rcNew.top();
    m_nSelRow1 = rcNew.bottom();
    // Only the cells that enter or leave the selection repaint.
    for (const QRect& rc : QRegion(rcOld).xored(QRegion(rcNew)))
        InvalidateBlock(rc);
    ShowStatus();
    return 0;
}

void CMapView::MoveCorner(int nDCol, int nDRow) {
    // Finds the side facing away from the anchor. With the anchor in column 4 and columns 2 to 4
    // selected, the moving side is 2, and a step of -1 extends to column 1. If both sides are on
    // the anchor, the step starts from there.
    const int nCol = m_nSelCol0 != m_nAnchorCol ? m_nSelCol0 : m_nSelCol1;
    const int nRow = m_nSelRow0 != m_nAnchorRow ? m_nSelRow0 : m_nSelRow1;
    ExtendSelection(nCol + nDCol, nRow + nDRow);
}

int CMapView::AdjustSelection(int nDelta) {
    if (ImageCount() == 0) return -1;
    if (!HasCells()) return -2;
    // The cache is not touched here; changed cells are read again in OnByteHint.
    m_pMap->StepBlock(m_nSelCol0, m_nSelCol1, m_nSelRow0, m_nSelRow1, nDelta);
    return 0;
}

// --- Status bar -------------------------------------------------------------------------

QString CMapView::ToolTipAt(const QPoint& pt) const {
    int c = 0, r = 0;
    if (!m_pMap || HitTest(pt.x(), pt.y(), c, r) != MapHit::kCell) return {};
    if (r > LastRealRow()) return {}; // the graphs' floor row of a one-row map
    CValueTip tip;
    tip.pItem = m_pMap;
    tip.strPlace = m_bSingleRow ? QString("column %1").arg(c + 1)
                                : QString("column %1, row %2").arg(c + 1).arg(r + 1);
    tip.nOffset = m_pMap->CellAddress(c, r);
    tip.scaling = m_pMap->Scaling();
    tip.strFormat = m_pMap->m_strFormat;
    tip.strUnits = m_pMap->m_strUnits;
    return ValueToolTip(*Document(), tip);
}

bool CMapView::event(QEvent* pEvent) {
    // The text depends on the cell under the pointer, so the event is answered here and does not
    // reach QWidget's own fixed tool tip.
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        ShowToolTip(this, *pHelp, ToolTipAt(pHelp->pos()));
        return true;
    }
    return CViewBase::event(pEvent);
}

QString CMapView::CursorInfoText() const {
    // Describes the top left cell of the selection with its value in image 0, counting columns and
    // rows from 1.
    if (!m_pMap || ImageCount() == 0) return QString();
    const CMapRes& m = *m_pMap;
    if (m_bSingleRow)
        return QString::asprintf("%s=%i %s  %s=%.2f %s", m.m_strColName.c_str(), m_nSelCol0 + 1,
                                 m.m_strColUnits.c_str(), "Value", Value(0, m_nSelCol0, 0),
                                 m.m_strUnits.c_str());
    return QString::asprintf("%s=%i %s  %s=%i %s  %s=%.2f %s", m.m_strColName.c_str(),
                             m_nSelCol0 + 1, m.m_strColUnits.c_str(), m.m_strRowName.c_str(),
                             m_nSelRow0 + 1, m.m_strRowUnits.c_str(), "Value",
                             Value(0, m_nSelCol0, m_nSelRow0), m.m_strUnits.c_str());
}

QString CMapView::RotationText() const {
    // A one-row map reports no rotation, which clears the text in the status bar.
    if (!m_pMap || m_bSingleRow) return QString();
    return m_Graph.RotationText();
}

void CMapView::ShowStatus() {
    // The status panes are shared by the views, so a view without the focus must not overwrite
    // them. focusInEvent fills them when the focus arrives.
    if (hasFocus()) ShowStatusPanes();
}

void CMapView::ShowStatusPanes() {
    ViewServices().SetCursorInfo(CursorInfoText());
    ViewServices().SetRotationText(RotationText());
}

void CMapView::focusInEvent(QFocusEvent* pEvent) {
    CViewBase::focusInEvent(pEvent);
    ShowStatus();
}

void CMapView::focusOutEvent(QFocusEvent* pEvent) {
    // A drag ends with its window's focus, so the pointer is never left hidden and captured.
    if (m_Drag.IsActive()) EndValueDrag();
    // The button release may go to another window, so selecting and rotating end here as well;
    // otherwise they would still be on when the pointer returns.
    m_bSelecting = false;
    m_bRotating = false;
    CViewBase::focusOutEvent(pEvent);
}

// --- Keyboard ---------------------------------------------------------------------------

void CMapView::keyPressEvent(QKeyEvent* pEvent) {
    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    const int s = m_bNumeric ? 1 : -1; // in the graphs row 0 is at the front
    switch (pEvent->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (CMapRes* pNext = Document()->NextMap(m_pMap, true)) {
            SetMap(pNext);
            // Font and image count are the same for the next map, so cell sizes hold and just the
            // scroll ranges are renewed.
            UpdateScrollBars();
            update();
            ShowStatus();
        }
        break;
    case Qt::Key_Left:
        // Without Shift the step starts at the anchor and shrinks a larger selection to one cell;
        // with Shift the anchor stays and the opposite corner moves.
        bShift ? MoveCorner(-1, 0) : void(SelectCell(m_nAnchorCol - 1, m_nAnchorRow));
        break;
    case Qt::Key_Right:
        bShift ? MoveCorner(1, 0) : void(SelectCell(m_nAnchorCol + 1, m_nAnchorRow));
        break;
    case Qt::Key_Up:
        if (m_bSingleRow) break;
        // In the grid Up leads from row 2 to row 1; in the graphs s is -1, so it leads to row 3,
        // farther back.
        bShift ? MoveCorner(0, -s) : void(SelectCell(m_nAnchorCol, m_nAnchorRow - s));
        break;
    case Qt::Key_Down:
        if (m_bSingleRow) break;
        bShift ? MoveCorner(0, s) : void(SelectCell(m_nAnchorCol, m_nAnchorRow + s));
        break;
    default:
        if (RotateByKey(pEvent)) break; // digits 1-9 turn the graph
        CViewBase::keyPressEvent(pEvent);
        // Returns ahead of accept(), so the base class decides whether an unused key is passed on
        // to the parent.
        return;
    }
    pEvent->accept();
}

// --- Mouse ------------------------------------------------------------------------------

void CMapView::mousePressEvent(QMouseEvent* pEvent) {
    setFocus(Qt::MouseFocusReason);
    // Rotation gets the first say on a press; once it has taken it, no selection or value drag may
    // start from the same press.
    if (BeginRotateDrag(pEvent)) return;
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        // Set before the hit test, so a press beside the cells that is then dragged onto them
        // extends the selection from the existing anchor.
        m_bSelecting = true;
        int c = 0, r = 0;
        if (HitTest(pt.x(), pt.y(), c, r) != MapHit::kCell) return;
        if (pEvent->modifiers() & Qt::ShiftModifier)
            ExtendSelection(c, r);
        else
            SelectCell(c, r);
    } else if (pEvent->button() == Qt::RightButton && !m_Drag.IsActive()) {
        BeginValueDrag(pEvent->globalPosition().toPoint());
    }
}

void CMapView::mouseMoveEvent(QMouseEvent* pEvent) {
    // While the graph is being turned, moves are kept from the selection and the value drag.
    if (m_bRotating) {
        if (pEvent->buttons() & (Qt::LeftButton | Qt::MiddleButton))
            RotateDrag(pEvent->position().toPoint());
        return;
    }
    if (m_Drag.IsActive() && (pEvent->buttons() & Qt::RightButton)) {
        // The map can go away in the middle of a drag, and the step sizes below are read from it.
        if (!m_pMap) return;
        // Global coordinates are needed because the drag is measured from its centre on the
        // screen, not from a point in the view.
        const QPoint pt = pEvent->globalPosition().toPoint();
        const QPoint ptFrom = m_Drag.Centre();
        const CDragStep step = MeasureDragStep(ptFrom.x(), ptFrom.y(), pt.x(), pt.y());
        // Leaving the pointer where it is lets a small movement add up with the next one, as the
        // distance is still taken from the centre.
        if (!step.bAny) return;
        if (step.nSteps != 0) {
            const bool bAlt = pEvent->modifiers() & Qt::ControlModifier;
            // The sign of nSteps gives the direction, and holding Ctrl swaps in the map's other
            // step size: 3 steps with m_nAdjust 5 change the block by 15.
            AdjustSelection(step.nSteps * (bAlt ? m_pMap->m_nAltAdjust : m_pMap->m_nAdjust));
        }
        // Back to the centre of the screen, keeping the part of the movement that made no
        // step.
        m_Drag.Recentre(*this, pt, step.nRestX, step.nRestY);
        return;
    }
    if (m_bSelecting && (pEvent->buttons() & Qt::LeftButton)) {
        const QPoint pt = pEvent->position().toPoint();
        int c = 0, r = 0;
        if (HitTest(pt.x(), pt.y(), c, r) == MapHit::kCell) ExtendSelection(c, r);
    }
}

void CMapView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (m_bRotating &&
        (pEvent->button() == Qt::LeftButton || pEvent->button() == Qt::MiddleButton)) {
        m_bRotating = false;
        return;
    }
    if (pEvent->button() == Qt::LeftButton && m_bSelecting) {
        const QPoint pt = pEvent->position().toPoint();
        int c = 0, r = 0;
        // Takes in the release point as well, in case the last move event fell short of it. A
        // release off the cells keeps the selection as it was.
        if (HitTest(pt.x(), pt.y(), c, r) == MapHit::kCell) ExtendSelection(c, r);
        m_bSelecting = false;
    } else if (pEvent->button() == Qt::RightButton && m_Drag.IsActive()) {
        EndValueDrag();
    }
}

void CMapView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        int c = 0, r = 0;
        if (HitTest(pt.x(), pt.y(), c, r) != MapHit::kCell) return;
        SelectCell(c, r);
        // Lives to the end of this block, so it has to be created before the command runs.
        CChangeStep step(*Document(), "Data"); // one value entry, one step
        ExecuteCommand(Cmd::kData);
    } else if (pEvent->button() == Qt::RightButton) {
        // The drag has to give the pointer back before the definition command runs.
        if (m_Drag.IsActive()) EndValueDrag();
        ExecuteCommand(Cmd::kDefinition);
    }
}

void CMapView::wheelEvent(QWheelEvent* pEvent) {
    // Qt reports 120 units for one notch of a common wheel. A delta of -240 gives -2 and moves 6
    // rows down; ScrollTo cuts the target to the valid range. The graphs take the event without
    // scrolling.
    const int nNotches = pEvent->angleDelta().y() / 120;
    if (nNotches != 0 && m_bNumeric) ScrollTo(m_nFirstCol, m_nFirstRow - nNotches * 3);
    pEvent->accept();
}

// The drag's pointer handling is CPointerDrag's.
void CMapView::BeginValueDrag(const QPoint& ptGlobal) {
    m_Drag.Begin(*this, ptGlobal);
}

void CMapView::EndValueDrag() {
    // The callers here test IsActive() first. Button release, loss of focus, a right double click
    // and the destructor all end the drag through this one method.
    m_Drag.End(*this);
}
