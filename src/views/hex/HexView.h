#pragma once

#include "views/common/ColorRamp.h"
#include "views/common/CommandIds.h"
#include "views/common/CommandTableView.h"
#include "views/common/GlyphBatch.h"
#include "views/common/PointerDrag.h"
#include "views/common/ViewKind.h"

#include <QFont>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <optional>

class QScrollBar;

// Command numbers of the hex view's menus and keys.
namespace HexCmd {
constexpr int kByte = 32795;
constexpr int kMotorolaWord = 32796;
constexpr int kIntelWord = 32797;
constexpr int kHex = 32798;
constexpr int kDecimal = 32799;
constexpr int kAscii = 32801;
constexpr int kGraph = 32778;
constexpr int kColorByMemory = 32793;
constexpr int kColorByValue = 32794;
constexpr int kColorByDelta = 32800;
constexpr int kColorByUsage = 32867;
constexpr int kAutoSize = 32895;
constexpr int kIncCols = 32850;
constexpr int kDecCols = 32851;
constexpr int kIncData = 32825;
constexpr int kDecData = 32826;
constexpr int kAltIncData = 32827;
constexpr int kAltDecData = 32828;
constexpr int kPageUp = 32786;
constexpr int kPageDown = 32787;
constexpr int kFind = 57636;
constexpr int kGoToAddress = Cmd::kGoToAddress;
constexpr int kParamByte = 32853;
constexpr int kParamWord = 32854;
constexpr int kMapByte = 32855;
constexpr int kMapWord = 32856;
constexpr int kFuncByte = 32857;
constexpr int kFuncWord = 32858;
} // namespace HexCmd

// The raw bytes of every loaded image side by side, one text line per image for each row of
// addresses. Cells read as bytes or Motorola / Intel words in hex or decimal, with an ASCII
// column and a graph strip when asked for, coloured by image, value, difference to the image
// above or by which kind of item owns the byte. The selection's values change by small steps
// through AdjustValue; Hex Search finds byte patterns; the resource commands define new
// parameters, maps and functions at the caret.
//
// Memory is read when painting and only for the rows the paint area meets; scrolling by whole
// rows moves the pixels and repaints only the uncovered strip.
class CHexView : public CCommandTableView<CHexView> {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 32;
    static constexpr int kMinColumns = 2;
    static constexpr int kGraphWidth = 260;
    static constexpr int kMaxPattern = 256;

    explicit CHexView(COrvelDoc& doc, QWidget* pParent = nullptr);
    ~CHexView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    void OnFontChange(int nWhich) override;

    // The commands the hex view carries out: menu entries, keys, enable and check rules and
    // handlers (HexView.cpp).
    static const CViewCommandTable<CHexView>& Commands();

    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;
    // "byte", "motorola" or "intel".
    bool SetRenderFace(const QString& strMode) override;
    // The data type, hex or decimal, the colouring and the first line shown.
    QVariantMap WindowState() const override;
    void RestoreWindowState(const QVariantMap& state) override;

    // --- Operations ------------------------------------------------------------------------
    void RecalcLayout(int cx, int cy);
    void AutoSizeFrame(bool bInitial);
    void SetTopAddress(int a);
    void EnsureVisible(int a);
    // -1 below the image, -2 at or beyond its end, 1 already so, 0 changed.
    int SetCaret(int a);
    int ExtendSelection(int a);
    void ExtendSelectionBy(int nDelta);
    // The address under a client point; -1 left of the cells, -2 right of the last column,
    // -3 in the header band, -4 no image loaded.
    int HitTest(int x, int y) const;
    void AdjustSelection(int nDelta);
    // Hex Search with the text of the search dialog: true when the pattern was found.
    bool SearchFor(const QString& strText);
    // The pattern a search text gives in the current radix and data type.
    std::vector<uint8_t> ParsePattern(const QString& strText) const;

    // The Hex Search dialog; tests replace it. Returns the text, or nothing when cancelled.
    using SearchPrompt = std::function<std::optional<QString>(QWidget* pParent)>;
    void SetSearchPrompt(SearchPrompt prompt) { m_SearchPrompt = std::move(prompt); }
    // Go to Address: selects the cell at an address typed as the view shows addresses (the
    // unit's, over the definition's base offset, unless File Offsets is on), in hex with or
    // without "0x". An address that is not a number or lies outside memory 1 is refused with
    // a message and the selection stays; false then.
    bool GoToAddress(const QString& strText);
    // The question Go to Address asks; tests replace it.
    void SetAddressPrompt(SearchPrompt prompt) { m_AddressPrompt = std::move(prompt); }

    // --- State ------------------------------------------------------------------------------
    int BytesPerRow() const { return m_nColumns * m_nCellBytes; }
    int RowBlockHeight() const;
    QRect ClientRect() const;
    QScrollBar* ScrollBar() const { return m_pScrollBar; }
    // The box of the cell at address a in memory line k (0 = slot 1); empty when off screen.
    QRect CellRect(int a, int k) const;
    const ColorRamp& Ramp() const { return m_Ramp; }
    // The text and text colour of the cell at address a in memory line k.
    QString CellText(int k, int a) const;
    QColor TextColor(int k, int a) const;

    int m_nGraphLeft = 0;
    bool m_bGraph = false;
    bool m_bAutoSize = false;
    int m_nHeaderHeight = 0;
    int m_nHexLeft = 0;
    int m_nAsciiLeft = 0;
    bool m_bAscii = false;
    int m_nCellWidth = 0;
    int m_nColorMode = 0;
    bool m_bDecimal = false;
    int m_nDataType = 0;
    int m_nColumns = 16;
    int m_nCellBytes = 1;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nTopAddress = 0;
    int m_nEndAddress = 0;
    int m_nCaret = 0;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    CPointerDrag m_Drag; // the right-button value drag
    bool m_bSelecting = false;
    ColorRamp m_Ramp;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    // HexViewPaint.cpp
    void PaintHeader(QPainter& painter, const QRect& rcArea) const;
    void PaintRow(QPainter& painter, const QRect& rcArea, int nRowStart, int y) const;
    void PaintGraph(QPainter& painter, int nRowStart, int y) const;
    // The graph's y of byte i in the rows on screen (rows above the top count backwards).
    int GraphY(int i) const;
    void FormatCell(int k, int a, char* psz, size_t nSize) const;

    // HexView.cpp
    void MeasureFont();
    void UpdateScrollBar();
    int EndAddressFor(int nTop, int nClientHeight) const;
    void OnScrollAction(int nAction);
    void SetDataType(int nType);
    void SetColumns(int nColumns);
    void Relayout();
    void RepaintBytes(int a0, int a1, bool bAllLines);
    void RepaintSelectionChange(int nOldStart, int nOldEnd);
    void EndValueDrag();
    void CreateItem(int nId);
    QRect RowBlockRect(int nRowStart) const; // empty when the row is not on screen

    QScrollBar* m_pScrollBar;
    QFont m_Font;
    mutable CGlyphBatch m_Glyphs; // the text of one paint
    int m_nAscent = 12;
    int m_nRequestRows = 0; // rows of the hex-view request taken at the first update
    bool m_bRequestPending = false;
    SearchPrompt m_SearchPrompt;
    SearchPrompt m_AddressPrompt;
};

CViewKind HexViewKind();
