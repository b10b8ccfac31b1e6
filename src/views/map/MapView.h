#pragma once

#include "views/common/ColorRamp.h"
#include "views/common/CommandTableView.h"
#include "views/common/GlyphBatch.h"
#include "views/common/PointerDrag.h"
#include "views/common/ReferenceFace.h"
#include "views/common/ViewKind.h"
#include "views/map/LegendWnd.h"
#include "views/map/MapCellTexts.h"
#include "views/map/MapGraph.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

class QScrollBar;
class CMapRes;

// Command numbers of the map window's own menus and keys.
namespace MapCmd {
constexpr int kNumbers = 32779;
constexpr int kGraphRows = 32859;
constexpr int kGraphCols = 32860;
constexpr int kGraphMesh = 32861;
constexpr int kGraphSolid = 32862;
constexpr int kColLink = 32913;
constexpr int kRowLink = 32914;
constexpr int kHex = 32798;
constexpr int kColorByMemory = 32793;
constexpr int kColorByValue = 32794;
// The faces of the reference lines of the grid, and colour by difference to the reference.
constexpr int kShowReferenceValues = 32995;
constexpr int kShowDifference = 32996;
constexpr int kShowDifferencePercent = 32997;
constexpr int kColorByDifference = 32998;
constexpr int kPerspective = 32824;
constexpr int kBrowseEnable = 32806;
constexpr int kFlipCols = 32811;
constexpr int kFlipRows = 32812;
constexpr int kExchange = 32813;
constexpr int kDecCols = 32814;
constexpr int kIncCols = 32815;
constexpr int kDecRows = 32816;
constexpr int kIncRows = 32817;
constexpr int kIncStart = 32818;
constexpr int kDecStart = 32819;
constexpr int kNextRow = 32821;
constexpr int kPrevMap = 32822;
constexpr int kNextMap = 32823;
constexpr int kPrevRow = 32829;
constexpr int kIncData = 32825;
constexpr int kDecData = 32826;
constexpr int kAltIncData = 32827;
constexpr int kAltDecData = 32828;
constexpr int kScale = 32901;
constexpr int kSelectAll = 32902;
constexpr int kBlend = 32907;
constexpr int kCopyFrom = 32909;
constexpr int kAutoScale = 32919;
// "Paste &Text": numbers from the system clipboard's text into the cells.
constexpr int kPasteText = 32940;
// The block tools: linear fills of the selection from its edges, and a 3 x 3 mean.
constexpr int kInterpolateRows = 32990;
constexpr int kInterpolateCols = 32991;
constexpr int kInterpolateCorners = 32992;
constexpr int kSmooth = 32993;
} // namespace MapCmd

// One map of the project: a numeric grid with one line per loaded image in every cell, or
// one of four graphs of the same values. Both faces share the value cache (engineering
// values of every loaded image, filled once per SetMap and refreshed cell by cell from the
// byte hints), the selection, the keyboard and mouse handling and the commands. Every
// write goes through the map resource; the view repaints from the hints those writes send.
class CMapView : public CCommandTableView<CMapView> {
    Q_OBJECT
public:
    explicit CMapView(COrvelDoc& doc, QWidget* pParent = nullptr);
    ~CMapView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void ShowStatusPanes() override;
    void OnFontChange(int nWhich) override;

    // The commands the map window carries out: menu entries, keys, enable and check rules
    // and handlers (MapViewCommands.cpp).
    static const CViewCommandTable<CMapView>& Commands();

    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;
    bool SetRenderFace(const QString& strMode) override;
    bool ShowsItem(const CResource* pItem) const override;
    // The map, the face, the rotation, the colouring and the perspective.
    CResource* ShownItem() const override;
    QVariantMap WindowState() const override;
    void RestoreWindowState(const QVariantMap& state) override;
    // The reference slot the difference face and marks compare with (the document's
    // comparison's slot, when it is loaded).
    int ReferenceSlot() const;
    // The text of line k of a cell as the grid shows it (the difference on a reference line
    // in a difference face), and whether the cell differs from the reference.
    QString GridText(int k, int nCol, int nRow) const;
    bool CellDiffers(int nCol, int nRow) const;
    void SelectDifference(const ItemDifference& diff) override;

    // --- Operations ------------------------------------------------------------------------
    // 0 done, -1 for no map (the window then says "Problem: No Maps Defined").
    int SetMap(CMapRes* pMap);
    void RecalcLayout();
    // MapHit::kCell and the cell under a client point, or the MapHit value that says why
    // there is none.
    int HitTest(int x, int y, int& nCol, int& nRow) const;
    // The tool tip of the cell under a client point (ValueToolTip), empty off the cells.
    QString ToolTipAt(const QPoint& pt) const;
    // -3 no map, -1 / -2 column / row out of range, 1 nothing changed, 0 changed.
    int SelectCell(int nCol, int nRow);
    int ExtendSelection(int nCol, int nRow);
    void MoveCorner(int nDCol, int nDRow);
    void InvalidateCells(int nC0, int nR0, int nC1, int nR1);
    // Adds nDelta raw units to every selected cell of memory 1: 0, -1 no image, -2 no map.
    int AdjustSelection(int nDelta);
    void SetGraphType(int nType);
    void ScrollTo(int nFirstCol, int nFirstRow);

    // --- State the graphs and the tests read -----------------------------------------------
    CMapRes* Map() const { return m_pMap; }
    bool IsNumeric() const { return m_bNumeric; }
    int GraphType() const { return m_nGraphType; }
    int ColorMode() const { return m_nColorMode; }
    bool IsPerspective() const { return m_Graph.IsPerspective(); }
    // The reference slot the mesh or solid graph shows the difference surface of, or -1
    // when it shows every image's values.
    int SurfaceSlot() const { return m_nSurfaceSlot; }
    // Engineering value cache of loaded image k (0 = memory 1): rows x Stride() values,
    // row r column c at r * Stride() + c. Empty for images not loaded or without a map.
    const std::vector<double>& Values(int k) const;
    double Value(int k, int nCol, int nRow) const;
    int Stride() const { return m_nStride; }
    int LastCol() const { return m_nLastCol; }
    int LastRow() const { return m_nLastRow; } // 1 for a single-row map (the graph floor)
    bool IsSingleRow() const { return m_bSingleRow; }
    int LastRealRow() const { return m_bSingleRow ? 0 : m_nLastRow; }
    // False without a map and for a map whose counts or steps leave no cell to show.
    bool HasCells() const { return m_pMap && m_bHasCells; }
    // The graphs' value range: the definition's where it sets a narrow one, else fitted to
    // the values of every loaded image (with a margin); Fit to Data fits it to the values.
    double Min() const { return m_dMin; }
    double Max() const { return m_dMax; }
    void FitToData();
    const std::vector<double>& ColAxis() const { return m_ColAxis; }
    const std::vector<double>& RowAxis() const { return m_RowAxis; }
    QRect Selection() const {
        return QRect(QPoint(m_nSelCol0, m_nSelRow0), QPoint(m_nSelCol1, m_nSelRow1));
    }
    QPoint Anchor() const { return QPoint(m_nAnchorCol, m_nAnchorRow); }
    int FirstCol() const { return m_nFirstCol; }
    int FirstRow() const { return m_nFirstRow; }
    const ColorRamp& Ramp() const { return m_Ramp; }
    int AngleX() const { return m_Graph.AngleX(); }
    int AngleY() const { return m_Graph.AngleY(); }
    int AngleZ() const { return m_Graph.AngleZ(); }
    // The projected graph (points per image, quads, rotation) of the graph modes.
    const CMapGraph& Graph() const { return m_Graph; }

    // Geometry of the grid (client coordinates).
    int LineHeight() const { return m_nLineHeight; }
    int CharWidth() const { return m_nCharWidth; }
    int ColWidth() const { return m_nColWidth; }
    int RowHeight() const { return m_nRowHeight; }
    int LabelWidth() const { return m_nLabelWidth; }
    int HeaderHeight() const { return m_nHeaderHeight; }
    int DataTop() const;
    QRect ClientRect() const;
    QRect CellRect(int nCol, int nRow) const; // the whole block of a cell, every image line
    QScrollBar* HorizontalBar() const { return m_pHBar; }
    QScrollBar* VerticalBar() const { return m_pVBar; }

    // Texts the grid and the status bar show.
    static QString BrowseText(const CMapRes& map);
    QString CellText(int k, int nCol, int nRow) const;
    QString CursorInfoText() const;
    QString RotationText() const;
    // Ramp entry of a value in colour-by-value mode: 0 at MIN, 250 at MAX, 0..255.
    static int RampIndex(double dValue, double dMin, double dMax);

    // The block of the selection as tab-separated engineering values, one line per row.
    QString SelectionText() const;
    // Writes a block of numbers from the selection's top-left cell: 0 written, -1 the text
    // is not a block of numbers, -2 no map or no image, -3 a value the map cannot store
    // (reported; nothing written).
    int PasteText(const QString& strText);

protected:
    bool event(QEvent* pEvent) override; // tool tips
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab shows the next map
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void customEvent(QEvent* pEvent) override;

private:
    int ImageCount() const;
    void MeasureFont();
    void UpdateScrollBars();
    void OnScrollAction(QScrollBar* pBar, int nAction);
    void OnByteHint(int nOffset, bool bChanged);
    void QueueCellRepaint(int nCol, int nRow);
    void FlushCellRepaints();
    void ShowStatus();
    void RequestClose();
    void RefreshCaption();
    void BuildAxes();
    void FitValueAxis(bool bAlways);
    void InvalidateBlock(const QRect& rcCells);
    void BeginValueDrag(const QPoint& ptGlobal);
    void EndValueDrag();

    // Painting (MapViewPaint.cpp).
    void PaintGrid(QPainter& painter, const QRect& rcArea, const QRect& rcClip) const;
    void PaintHeaders(QPainter& painter, const QRect& rcArea, const QRect& rcClip, int nTop) const;
    void PaintRowLabels(QPainter& painter, const QRect& rcClip, int nTop) const;
    void PaintCells(QPainter& painter, const QRect& rcArea, const QRect& rcClip, int nTop) const;
    bool DifferenceCommandEnabled(int nId) const;
    bool DifferenceCommandChecked(int nId) const;
    void ExecuteDifferenceCommand(int nId);
    // The background of a cell coloured by its difference: white at none, red above the
    // reference, blue below, full colour at the largest difference of the map.
    QColor DifferenceColor(double dDifference, double dLargest) const;
    double LargestDifference() const;
    // The difference surface of the mesh and solid graphs (MapViewDifference.cpp): in a
    // difference face they draw memory 1 minus the reference, in units or in percent, as one
    // surface in a box symmetric about 0.
    bool WantsDifferenceSurface() const;
    double SurfaceValue(size_t i) const; // cell i's height on the surface, inside the box
    // Fills m_SurfaceValues and m_dSurfaceRange for the comparison's reference slot.
    void FillDifferenceSurface();
    // The graph's data anew when the surface is wanted and not shown (or the other way, or
    // for another reference), the rotation kept.
    void UpdateDifferenceSurface();
    // The graph modes (MapViewGraph.cpp).
    void PaintGraph(QPainter& painter, const QRect& rcArea, const QRect& rcClip) const;
    void PaintGraphFace(QPainter& painter, const QRect& rcArea) const;
    CMapGraphFrame GraphFrame() const;
    void SyncGraph(); // the map and the value cache to the graph, legend anew
    void ChangeGraphType(int nType);
    void RebuildLegend();
    void LayoutGraph(); // projection centre and size from the client size
    QRect GraphCellsRect(int nC0, int nR0, int nC1, int nR1) const;
    bool RotateByKey(const QKeyEvent* pEvent);
    bool BeginRotateDrag(const QMouseEvent* pEvent);
    void RotateDrag(const QPoint& pt);

    // Commands (MapViewCommands.cpp).
    void RunBrowse(int nId);
    void OpenLinkedFunction(bool bCols);
    void OpenHex();
    void CopySelection();
    void CopyFrom();
    void PasteClipboardText();

    CPointerDrag m_Drag; // the right-button value drag
    bool m_bSelecting = false;
    int m_nColorMode = 0; // 0 colour by memory, 1 colour by value, 2 by difference
    // What the reference lines show (MapViewDifference.cpp); new windows take the last choice.
    ReferenceFace m_referenceFace = ReferenceFace::Values;
    int m_nCellPad = 3;
    int m_nFirstRow = 0;
    int m_nFirstCol = 0;
    int m_nRowHeight = 0;
    int m_nColWidth = 0;
    int m_nHeaderHeight = 0;
    int m_nLabelWidth = 0;
    int m_nLineHeight = 16;
    int m_nCharWidth = 8;
    int m_nAscent = 12;
    QFont m_Font;
    CMapRes* m_pMap = nullptr;
    std::array<std::vector<double>, 8> m_pValues;
    std::vector<double> m_ColAxis;
    std::vector<double> m_RowAxis;
    bool m_bNumeric = true;
    int m_nGraphType = MapGraphType::kNumbers;
    int m_nStride = 0;
    int m_nLastCol = 0;
    int m_nLastRow = 0;
    int m_nSelCol0 = 0, m_nSelRow0 = 0, m_nSelCol1 = 0, m_nSelRow1 = 0;
    int m_nAnchorCol = 0, m_nAnchorRow = 0;
    bool m_bSingleRow = false;
    bool m_bHasCells = false;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    ColorRamp m_Ramp;
    QScrollBar* m_pHBar;
    QScrollBar* m_pVBar;
    // Cells whose repaint waits for the event loop: a burst of byte hints repaints once.
    QRect m_rcPendingCells;
    bool m_bFlushPosted = false;
    bool m_bRepaintRequested = false; // a whole repaint asked for and not yet painted
    bool m_bClosing = false;
    // The graph modes: projection and drawing, the legend of the row and column graphs, a
    // rotation drag, and the off-screen bitmap of double buffering.
    CMapGraph m_Graph;
    std::vector<double> m_SurfaceValues; // the difference surface's heights, as m_pValues
    double m_dSurfaceRange = 1.0;        // the box spans -range .. +range
    int m_nSurfaceSlot = -1;
    ReferenceFace m_surfaceFace = ReferenceFace::Values; // units or percent
    CLegendSet m_Legend;
    bool m_bRotating = false;
    QPoint m_ptRotateLast;
    bool m_bPrinting = false;
    bool m_bOnScreen = false;
    QRect m_rcGraphDirty; // where changing cells were drawn before their change
    mutable QImage m_GraphBuffer;
    // The grid's cell texts, formatted once per value, and the glyph runs they are drawn in.
    mutable CMapCellTexts m_CellTexts;
    mutable CGlyphBatch m_Glyphs;
};

CViewKind MapViewKind();
