#pragma once

#include "views/common/CommandTableView.h"
#include "views/common/ParamViewText.h"
#include "views/common/PointerDrag.h"
#include "views/common/ReferenceFace.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewKind.h"
#include "views/params/ParamColumns.h"
#include "views/params/ParamViewModel.h"

#include <QFont>
#include <QPoint>

#include <map>
#include <string>

class QScrollBar;
class CParamRes;

// Command numbers of the parameter list's own Edit menu.
namespace ParamCmd {
constexpr int kIncData = 32825;
constexpr int kDecData = 32826;
constexpr int kAltIncData = 32827;
constexpr int kAltDecData = 32828;
constexpr int kToggleFlag = 33040; // "&Toggle Flag\tSpace"
// The faces of the reference columns (the same numbers as in the map and function views).
constexpr int kShowReferenceValues = 32995;
constexpr int kShowDifference = 32996;
constexpr int kShowDifferencePercent = 32997;
} // namespace ParamCmd

// The parameter list: every parameter of the project, one per row, with its value in each
// loaded image side by side. Values of memory 1 change through the resource operations
// (value dialog, Inc / Dec by the parameter's steps, right-button drag); the list repaints
// from the byte hints those writes send.
class CParamView : public CCommandTableView<CParamView> {
    Q_OBJECT
public:
    explicit CParamView(COrvelDoc& doc, QWidget* pParent = nullptr);
    ~CParamView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    bool FollowsListsChanges() const override { return true; }
    void OnFontChange(int nWhich) override;

    // The commands the parameter list carries out: menu entries, keys, enable and check rules
    // and handlers (ParamView.cpp).
    static const CViewCommandTable<CParamView>& Commands();
    bool SetRenderFace(const QString& strMode) override;

    bool ShowsItem(const CResource* pItem) const override;
    void SelectDifference(const ItemDifference& diff) override;
    // The slot the difference face and the marks compare with, -1 when none is loaded.
    int ReferenceSlot() const;
    // Whether row nIndex's value in memory 1 differs from the reference slot's.
    bool RowDiffers(int nIndex) const;

    void ShowStatusPanes() override;
    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    int PrintPageCount(QPainter& painter, const QRect& rcPage) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;

    // State for tests and the shell.
    const CParamViewModel& Model() const { return m_Model; }
    int CharWidth() const { return m_nCharWidth; }
    int LineHeight() const { return m_nLineHeight; }
    // The area rows are drawn in: the widget below the header row, without the scroll bars.
    QRect ClientRect() const;
    // The header row above the rows: the slot number and file name of each value column.
    int HeaderHeight() const { return m_nLineHeight; }
    QRect HeaderCellRect(int k) const;
    QString HeaderText(int k) const;
    // How far the columns are scrolled to the left, in pixels.
    int ScrollX() const { return m_nScrollX; }
    // Rows that fit whole into the client area, at least 1.
    int ShownRows() const;
    // Where row nIndex's cell of image k (0 = memory 1) lies in the client area.
    QRect ValueCellRect(int nIndex, int k) const;
    // The text of that cell: the parameter's value in image k through its FORMAT, or in a
    // difference face memory 1's difference to the reference in image k (k > 0).
    QString CellText(int nIndex, int k) const;
    // The name cell of row nIndex and the units cell (to the right edge of the columns).
    QRect NameCellRect(int nIndex) const;
    // Where the value text of that cell is drawn: standing on the column's decimal point.
    QRect ValueTextRect(int nIndex, int k) const;
    QRect UnitsCellRect(int nIndex) const;
    // The columns as measured: each as wide as its widest text, or as the tuner dragged it.
    const CParamColumns& Columns() const { return m_Columns; }
    void ScrollTo(int nRow);
    void AdjustSelection(int nSteps, bool bAlt);
    // The tool tip under a client point: over a value cell the value's (ValueToolTip), over
    // the rest of a row the parameter's name and description; empty off the rows.
    QString ToolTipAt(const QPoint& pt) const;

protected:
    // A tool tip over a header cell gives the image's whole path.
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    struct PaintContext {
        const CParamViewText& text;
        int nCharWidth;
        int nLineHeight;
        int nAscent;
    };

    int Count() const;
    CParamRes* ParamAt(int nIndex) const;
    void MeasureFont();
    // Every text of the list measured anew: names, values of every image, header, units.
    void MeasureColumns();
    // The texts of one row; true when a value column had to grow for them.
    bool FitRow(int nIndex);
    int HeaderTextWidth(int k) const;
    // The divider of column nColumn follows the pointer; the width is kept in the settings.
    void DragDivider(int x);
    void LoadChosenWidths();
    void StoreChosenWidth(int nColumn);
    void UpdateLayout();
    void ScheduleLayout();
    void ApplyChange(const CParamViewModel::Change& change);
    void UpdateRow(int nIndex);
    void ShowCursorInfo();
    QRect RowRect(int nIndex) const;
    int LastVisibleRow() const; // one past the last row (partly) inside the client area
    void OnScrollAction(int nAction);
    void BeginDragAdjust(const QPoint& ptGlobal);
    void EndDragAdjust();
    void FitFrame(bool bInitial);
    void PaintHeader(QPainter& painter, const QRect& rcHeader) const;
    bool CellHolds(int nIndex, int k) const;
    // The text a value cell shows (ParamViewDifference.cpp): the display text, or the
    // difference on a reference column in a difference face.
    std::string ShownText(int nIndex, const CParamRes& p, int k) const;
    // Shows the reference columns in another face: the columns are measured anew.
    void ChangeReferenceFace(ReferenceFace face);
    int PaintRows(QPainter& painter, const PaintContext& ctx, const QRect& rcArea, int nFirstRow,
                  int nBottom) const;
    void PaintRow(QPainter& painter, const PaintContext& ctx, const QRect& rcArea, int nIndex,
                  int y) const;
    PaintContext ScreenContext() const;

    CParamViewModel m_Model;
    QScrollBar* m_pScrollBar;
    QScrollBar* m_pHBar;
    int m_nScrollX = 0;
    bool m_bHBar = false;
    QFont m_Font;
    CParamViewText m_Text;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nAscent = 12;
    bool m_bDragSelect = false;
    CPointerDrag m_Drag; // the right-button drag adjust
    bool m_bLayoutPending = false;
    bool m_bMeasurePending = true;
    CParamColumns m_Columns;
    int m_nDividerColumn = -1; // the column whose divider is being dragged
    std::map<std::string, int> m_chosenWidths;
    bool m_bListsChanging = false; // between hints 140 and 141
    ReferenceFace m_referenceFace = ReferenceFace::Values;
};

CViewKind ParamViewKind();
