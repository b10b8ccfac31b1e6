// CMapView in its graph modes: the graph engine fed from the value cache, the legend of
// the row and column graphs, rotation by the digit keys and the mouse, and the painting
// through an off-screen bitmap.
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "views/common/DisplaySettings.h"
#include "views/map/MapLabels.h"
#include "views/map/MapView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Pixels of mouse travel per degree of rotation.
constexpr int kPixelsPerDegree = 2;

// Asks the reader once per column or row, so the list has nCount entries whatever the text holds.
QStringList ReadLabels(const std::string& strLabels, int nCount) {
    CLabelReader reader(strLabels);
    QStringList labels;
    for (int i = 0; i < nCount; ++i)
        labels << reader.NextLabel();
    return labels;
}

// The value labels of the difference surface: the map's FORMAT, unless it shows values as
// unsigned, hexadecimal or octal integers, which have no sign for a change downwards.
std::string DifferenceFormat(const std::string& strFormat) {
    const size_t nPercent = strFormat.find('%');
    if (nPercent == std::string::npos) return strFormat;
    // Skips flags, width, precision and length to reach the conversion letter of the first percent
    // sign: "%04lX" ends at X and becomes "%.5g", while "%6.2f" stays as it is.
    const size_t nConversion = strFormat.find_first_not_of("-+ #0123456789.hlL", nPercent + 1);
    if (nConversion != std::string::npos &&
        std::string_view("uoxX").find(strFormat[nConversion]) != std::string_view::npos)
        return "%.5g";
    return strFormat;
}

} // namespace

// Rebuilds everything the graph engine is fed. The legend goes first because RebuildLegend()
// leaves a standing legend alone, which would keep the old labels.
void CMapView::SyncGraph() {
    m_Legend.DestroyLegend();
    if (!m_pMap || !HasCells()) {
        m_Graph.ClearData();
        return;
    }
    CMapGraphData data;
    data.nCols = m_nLastCol + 1;
    data.nRows = m_nLastRow + 1;
    data.bSingleRow = m_bSingleRow;
    const int nCells = data.nCols * data.nRows;
    const COrvelDoc* pDoc = Document();
    m_nSurfaceSlot = -1;
    m_SurfaceValues.clear();
    if (WantsDifferenceSurface()) FillDifferenceSurface();
    // A surface is a single set of values, so only slot 0 runs through, for its pen; its value
    // pointer is replaced below.
    for (int k = 0; k < (m_nSurfaceSlot > 0 ? 1 : ImageCount()); ++k) {
        const std::vector<double>& values = m_pValues[static_cast<size_t>(k)];
        // A slot whose cache does not fit the grid ends the list, so nSlots counts an unbroken run
        // from slot 0.
        if (static_cast<int>(values.size()) != nCells) break;
        data.pValues[k] = values.data();
        const CMemoryImage& image = pDoc->m_Image[static_cast<size_t>(k)];
        data.pens[k].crColor = QColor(image.m_crColor.r, image.m_crColor.g, image.m_crColor.b);
        data.pens[k].nWidth = image.m_nPenWidth;
        data.pens[k].nStyle = image.m_nPenStyle;
        data.nSlots = k + 1;
    }
    data.dMin = m_dMin;
    data.dMax = m_dMax;
    data.colAxis = m_ColAxis;
    data.rowAxis = m_RowAxis;
    data.colLabels = ReadLabels(m_pMap->m_strColLabels, data.nCols);
    data.rowLabels = ReadLabels(m_pMap->m_strRowLabels, data.nRows);
    data.strFormat = m_pMap->m_strFormat;
    if (m_nSurfaceSlot > 0) {
        data.pValues[0] = m_SurfaceValues.data();
        // The limits are symmetrical so that no change lies midway between them: a range of 40
        // gives -40 to 40.
        data.dMin = -m_dSurfaceRange;
        data.dMax = m_dSurfaceRange;
        data.strFormat = m_referenceFace == ReferenceFace::Percent
                             ? std::string("%.1f")
                             : DifferenceFormat(m_pMap->m_strFormat);
    }
    data.nRotateY = m_pMap->m_nRotateY;
    // Comes before the legend, which takes its labels from the engine's data.
    m_Graph.SetData(data);
    RebuildLegend();
}

// Only the row and column graphs get a legend. The old one must be destroyed beforehand, otherwise
// nothing happens here.
void CMapView::RebuildLegend() {
    if (!m_Legend.IsEmpty() || !m_Graph.HasData()) return;
    const CMapGraphData& data = m_Graph.Data();
    if (m_nGraphType == MapGraphType::kRows)
        m_Legend.CreateLegend(this, data.rowLabels, data.nRows, m_Graph);
    else if (m_nGraphType == MapGraphType::kCols)
        m_Legend.CreateLegend(this, data.colLabels, data.nCols, m_Graph);
}

// m_nGraphType is not set here, yet the surface and the legend go by it, so it must hold the new
// type before the call. If the surface changes, SyncGraph() has already rebuilt the legend and the
// last call leaves it alone.
void CMapView::ChangeGraphType(int nType) {
    m_Legend.DestroyLegend();
    m_Graph.SetGraphType(nType);
    UpdateDifferenceSurface();
    RebuildLegend();
}

void CMapView::LayoutGraph() {
    const QRect rc = ClientRect();
    m_Graph.SetClientSize(rc.width(), rc.height());
}

QRect CMapView::GraphCellsRect(int nC0, int nR0, int nC1, int nR1) const {
    return m_Graph.CellsRect(nC0, nR0, nC1, nR1) & ClientRect();
}

void CMapView::customEvent(QEvent* pEvent) {
    // A legend box changed its check mark.
    if (pEvent->type() == QEvent::User) {
        update();
        return;
    }
    CViewBase::customEvent(pEvent);
}

// Returns false for a key it does not use, so the caller can treat it otherwise. Ctrl and Alt
// combinations are turned away, Shift is let through.
bool CMapView::RotateByKey(const QKeyEvent* pEvent) {
    const QString strText = pEvent->text();
    if (strText.size() != 1 || (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (!m_Graph.RotateKey(strText[0])) return false;
    update();
    ShowStatus();
    return true;
}

// Returns true only when a drag has begun. The middle button turns the graph from anywhere, the
// left one only away from points and without Shift.
bool CMapView::BeginRotateDrag(const QMouseEvent* pEvent) {
    if ((m_nGraphType != MapGraphType::kMesh && m_nGraphType != MapGraphType::kSolid) ||
        m_bSingleRow || !m_Graph.HasData() || m_Drag.IsActive())
        return false;
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        // A press on a point selects it; a press on the empty window turns the graph.
        int c = 0, r = 0;
        if (HitTest(pt.x(), pt.y(), c, r) != MapHit::kNoPointNear ||
            (pEvent->modifiers() & Qt::ShiftModifier))
            return false;
    } else if (pEvent->button() != Qt::MiddleButton) {
        return false;
    }
    m_bRotating = true;
    m_ptRotateLast = pt;
    return true;
}

void CMapView::RotateDrag(const QPoint& pt) {
    const int nTurn = (pt.x() - m_ptRotateLast.x()) / kPixelsPerDegree;
    const int nTilt = (pt.y() - m_ptRotateLast.y()) / kPixelsPerDegree;
    if (nTurn == 0 && nTilt == 0) return;
    // The last point moves by whole degrees only, so leftover pixels count in the next move: 5
    // pixels give 2 degrees and move it by 4, leaving 1. Without this a slow drag would lose its
    // odd pixels.
    m_ptRotateLast += QPoint(nTurn * kPixelsPerDegree, nTilt * kPixelsPerDegree);
    m_Graph.Rotate(nTilt, nTurn, 0);
    update();
    ShowStatus();
}

// Selection, font and background are gathered for each painting, apart from CMapGraphData, so a
// changed selection needs a repaint but no SyncGraph().
CMapGraphFrame CMapView::GraphFrame() const {
    CMapGraphFrame frame;
    frame.font = DisplaySettings().m_GraphicFont;
    frame.crBackground = DisplaySettings().m_crCell;
    frame.nSelCol0 = m_nSelCol0;
    frame.nSelCol1 = m_nSelCol1;
    frame.nSelRow0 = m_nSelRow0;
    frame.nSelRow1 = m_nSelRow1;
    frame.bPrinting = m_bPrinting;
    m_Legend.FillFrame(frame);
    return frame;
}

void CMapView::PaintGraphFace(QPainter& painter, const QRect& rcArea) const {
    if (m_pMap->m_bBrowse) {
        // The browse line sets its own font and pen; the restore keeps them out of the graph
        // drawing that follows.
        painter.save();
        painter.setFont(m_Font);
        const QRect rcLine(0, 0, rcArea.right() + 1, m_nLineHeight);
        painter.fillRect(rcLine, DisplaySettings().m_crCell);
        painter.setPen(DisplaySettings().m_crText);
        painter.drawText(0, m_nAscent, BrowseText(*m_pMap));
        painter.restore();
    }
    m_Graph.Draw(painter, GraphFrame());
    // A picture shows the legend boxes the window shows as child windows.
    if (!m_bOnScreen && !m_bPrinting) m_Legend.PaintFaces(painter);
}

void CMapView::PaintGraph(QPainter& painter, const QRect& rcArea, const QRect& rcClip) const {
    // On screen with double buffering the whole graph is drawn off screen and copied in
    // one transfer, so a turning surface does not flicker.
    if (m_bOnScreen && DisplaySettings().m_bDoubleBuffer && !rcClip.isEmpty()) {
        const QSize size(rcArea.right() + 1, rcArea.bottom() + 1);
        // The buffer is kept between paintings and made anew only when the size of the area
        // changes.
        if (m_GraphBuffer.size() != size) m_GraphBuffer = QImage(size, QImage::Format_RGB32);
        QPainter buffer(&m_GraphBuffer);
        // Only the clip is refreshed and copied; the rest of the buffer may hold an older picture.
        buffer.fillRect(rcClip, DisplaySettings().m_crCell);
        buffer.setClipRect(rcClip);
        PaintGraphFace(buffer, rcArea);
        buffer.end();
        painter.drawImage(rcClip.topLeft(), m_GraphBuffer, rcClip);
        return;
    }
    // Reached when painting off the screen, without double buffering or with an empty clip.
    painter.fillRect(rcClip, DisplaySettings().m_crCell);
    PaintGraphFace(painter, rcArea);
}
