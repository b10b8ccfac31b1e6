#pragma once

#include "resources/ValueSpan.h"
#include "views/common/CommandTableView.h"
#include "views/common/ParamViewText.h"
#include "views/common/PointerDrag.h"
#include "views/common/ReferenceFace.h"
#include "views/common/ViewKind.h"
#include "views/function/FuncViewGeometry.h"

#include <QFont>
#include <QPoint>
#include <QRect>

#include <array>
#include <string>
#include <vector>

class QScrollBar;
class CFuncRes;

// Command numbers of the function view's own menus.
namespace FuncCmd {
constexpr int kNumbers = 32779;
constexpr int kGraph = 32778;
constexpr int kIncY = 32825;
constexpr int kDecY = 32826;
constexpr int kAltIncY = 32827;
constexpr int kAltDecY = 32828;
constexpr int kIncX = 32891;
constexpr int kDecX = 32894;
constexpr int kAltIncX = 32893;
constexpr int kAltDecX = 32892;
constexpr int kScale = 32901;
constexpr int kCopyFrom = 32909;
constexpr int kSelectAll = 32902;
constexpr int kAutoScale = 32919;
constexpr int kNormalize = 32863;
constexpr int kHex = 32798;
constexpr int kInterpolate = 33200;
constexpr int kSmooth = 33201;
// What the reference columns of the table show: their values, or memory 1's difference.
constexpr int kShowReferenceValues = 32995;
constexpr int kShowDifference = 32996;
constexpr int kShowDifferencePercent = 32997;
} // namespace FuncCmd

// One function of the project, as a numeric table (x and y of every point, one column per
// loaded image) or as a graph (one curve per image). The view caches the engineering values
// and their texts per image; painting reads only the cache. Every change goes through the
// function resource or the document's AdjustValue, and the hints those send bring the
// cache up to date: hint 2 refreshes the one point whose byte changed.
class CFuncView : public CCommandTableView<CFuncView> {
    Q_OBJECT
public:
    explicit CFuncView(COrvelDoc& doc, QWidget* pParent = nullptr);
    ~CFuncView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;

    // The commands the function view carries out: menu entries, keys, enable and check rules
    // and handlers (FuncViewInput.cpp).
    static const CViewCommandTable<CFuncView>& Commands();

    bool CanPrint() const override { return true; }
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    bool SetRenderFace(const QString& strMode) override;
    bool ShowsItem(const CResource* pItem) const override;
    // The function and the face (table or graph).
    CResource* ShownItem() const override;
    QVariantMap WindowState() const override;
    void RestoreWindowState(const QVariantMap& state) override;
    // The text of point i of axis nAxis in slot k's column as the table shows it (memory
    // 1's difference on a reference column in a difference face).
    QString TableText(int k, int nAxis, int i) const;
    // Memory 1's point i differs from the comparison's reference slot.
    bool PointDiffers(int i) const;
    void SelectDifference(const ItemDifference& diff) override;

    // Operations.
    int LoadFunction();
    void RecalcLayout(int cx, int cy);
    QPoint ToScreen(double x, double y) const { return m_Mapping.ToScreen(x, y); }
    int HitTest(int x, int y) const;
    // The tool tip of the value under a client point (ValueToolTip): the table's x or y cell,
    // the graph's point (its y); empty elsewhere.
    QString ToolTipAt(const QPoint& pt) const;
    int SelectPoint(int i);
    int ExtendSelection(int i);
    void ExtendSelectionBy(int nDelta);
    int AdjustSelection(int dx, int dy);

    // State for tests and the shell.
    CFuncRes* Function() const { return m_pFunc; }
    bool IsNumeric() const { return m_bNumeric; }
    int Cursor() const { return m_nCursor; }
    int SelStart() const { return m_nSelStart; }
    int SelEnd() const { return m_nSelEnd; }
    int FirstRow() const { return m_nFirstRow; }
    const CFuncLayout& Layout() const { return m_Layout; }
    const CGraphMapping& Mapping() const { return m_Mapping; }
    int CharWidth() const { return m_nCharWidth; }
    int LineHeight() const { return m_nLineHeight; }
    int GraphCharWidth() const { return m_nGraphCharWidth; }
    int GraphLineHeight() const { return m_nGraphLineHeight; }
    double CachedX(int k, int i) const;
    double CachedY(int k, int i) const;
    // The text a table cell shows (axis 0 x, 1 y), from the cache.
    QString CellText(int nAxis, int k, int i) const;
    // The client area: the widget without the scroll bar.
    QRect ClientRect() const;
    // The table row of point i in the client area.
    QRect RowRect(int i) const;
    // The ranges the graph shows: the definition's where it sets narrow ones, else fitted to
    // the values of every loaded image; Fit to Data fits both to the values.
    CGraphAxis ShownAxisX() const;
    CGraphAxis ShownAxisY() const;
    void FitToData();
    // The lines of the graph's text block below the plot, as drawn (tests and pictures).
    QStringList GraphTextLines() const;
    void ScrollTo(int nRow);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    int Size() const;
    bool HasImage() const;
    void MeasureFonts();
    void Relayout();
    void FillCache(int k);
    void FitAxes(bool bAlways);
    void RefreshPoint(int i);
    void OnByteChanged(int nOffset);
    // Reads memory 1 again when a byte change left its cache stale.
    void RefreshStale() const;
    void SetFace(bool bNumeric);
    void UpdateRows(int nFirst, int nLast);
    void UpdatePointRow(int i);
    void OnScrollAction(int nAction);
    void NextFunction(bool bAdvance);
    void CloseFrame();
    void CopyPointsWithText();
    void PasteText();
    void CopyFrom();
    void OpenHex();
    void BeginValueDrag(const QPoint& ptGlobal);
    void EndValueDrag();
    // Painting (FuncViewPaint.cpp).
    void PaintTable(QPainter& painter, const QRect& rcArea) const;
    void PaintGraph(QPainter& painter, const QRect& rcArea, bool bPrinting);
    void PaintGraphText(QPainter& painter) const;

    // Per slot: the engineering x and y of every point and the texts the table shows.
    struct SlotCache {
        std::vector<double> x, y;
        std::vector<std::string> strX, strY;
    };

    // The reference columns' face; new windows take the last choice (FuncViewDifference.cpp).
    ReferenceFace m_referenceFace = ReferenceFace::Values;
    int ReferenceSlot() const;
    CFuncRes* m_pFunc = nullptr;
    bool m_bNumeric = true;
    CPointerDrag m_Drag; // the right-button value drag
    bool m_bSelecting = false;
    bool m_bPrinting = false;
    bool m_bSharedBytes = false;   // the definition puts two elements on one byte
    mutable bool m_bStale = false; // memory 1's cache awaits a refill (shared bytes only)
    CFuncLayout m_Layout;
    CGraphMapping m_Mapping;
    ValueSpan m_XSpan, m_YSpan; // the graph's ranges (FitAxes)
    std::array<SlotCache, 8> m_Cache;
    int m_nSlots = 0; // slots cached
    QFont m_TextFont;
    QFont m_GraphFont;
    CParamViewText m_Text;      // table texts
    CParamViewText m_GraphText; // graph labels
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nAscent = 12;
    int m_nGraphCharWidth = 8;
    int m_nGraphLineHeight = 16;
    int m_nCursor = 0;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    int m_nFirstRow = 0;
    QScrollBar* m_pScrollBar;
};

CViewKind FuncViewKind();
