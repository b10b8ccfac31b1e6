/*
 * Presents the document's parameters as rows with one value column per image, and turns keys,
 * pointer, wheel and commands into selection moves and value changes. The model holds the
 * selection and the top row, m_Columns the column geometry, and the cell rectangles and hit tests
 * are computed from both. The model answers a move with a Change, which reaches the screen through
 * ApplyChange. Document hints arrive in OnUpdate, which mostly marks measuring or layout as
 * pending, and UpdateLayout settles both. Column positions ignore sideways scrolling: m_nScrollX
 * is subtracted to get a widget position and added to go back.
 */
#include "views/params/ParamView.h"
#include "views/common/ItemDescription.h"
#include "views/common/ScrollStep.h"

#include "base/HintPayload.h"
#include "base/SettingsStore.h"
#include "document/OrvelDoc.h"
#include "resources/ItemHint.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ValueChangeCommand.h"
#include "views/common/ValueToolTip.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewFrameFit.h"
#include "views/common/ViewServices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

constexpr int kPageRows = 16; // scroll bar page up / page down
constexpr int kWheelRows = 3; // rows per wheel notch
constexpr int kFrameLeft = 250;
constexpr int kDividerSlack = 3; // pixels either side of a header divider that grab it

// The settings name of a column's chosen width: the name, value columns by slot, units.
std::string ChosenWidthName(int nColumn, int nImages) {
    if (nColumn == CParamColumns::kNameColumn) return "ParamList.NameWidth";
    // The units column is number images + 1. With two images, 1 and 2 give ParamList.ValueWidth1
    // and ParamList.ValueWidth2, and 3 gives the units' name, which therefore stays the same when
    // the number of images changes.
    if (nColumn > nImages) return "ParamList.UnitsWidth";
    return "ParamList.ValueWidth" + std::to_string(nColumn);
}

} // namespace

CParamView::CParamView(COrvelDoc& doc, QWidget* pParent)
    : CCommandTableView(&doc, pParent), m_pScrollBar(new QScrollBar(Qt::Vertical, this)),
      m_pHBar(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so the painting has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pScrollBar->setSingleStep(1);
    // actionTriggered comes from the user's actions and not from setValue, so UpdateLayout can
    // move the bar without starting another scroll.
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, &CParamView::OnScrollAction);
    m_pHBar->hide();
    setMouseTracking(true); // the divider cursor over the header
    connect(m_pHBar, &QScrollBar::valueChanged, this, [this](int nValue) {
        // m_nScrollX is the position the rectangles use; the bar follows it. An unchanged value
        // needs no repaint.
        if (nValue == m_nScrollX) return;
        m_nScrollX = nValue;
        update();
    });
    MeasureFont();
    m_referenceFace = ChosenReferenceFace(doc.Settings());
    SetCaptionSuffix("Parameters");
}

CParamView::~CParamView() {
    // Ending the drag needs the view as a working widget, which it still is here but no longer
    // once the base classes are being destroyed.
    if (m_Drag.IsActive()) EndDragAdjust();
}

int CParamView::Count() const {
    return static_cast<int>(Document()->m_Params.size());
}

// Accepts any number and returns nullptr outside the list, so callers can pass a hit-test result
// or a stale current row unchecked. The parameter stays owned by the document.
CParamRes* CParamView::ParamAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= Count()) return nullptr;
    return Document()->m_Params[static_cast<size_t>(nIndex)].get();
}

void CParamView::MeasureFont() {
    m_Font = DisplaySettings().m_TextFont;
    const QFontMetrics fm(m_Font);
    m_nCharWidth = std::max(1, fm.averageCharWidth());
    // ShownRows and LastVisibleRow divide by the line height, so it must never be 0.
    m_nLineHeight = std::max(1, fm.lineSpacing());
    m_nAscent = fm.ascent();
    // Texts are measured partly with QFontMetrics and partly with m_Text; both need the same font
    // or the columns would not fit their texts.
    m_Text.SetFont(m_Font);
}

// The row area: below the header, left of the vertical bar and above the horizontal one when that
// is in use. It goes by m_bHBar, so UpdateLayout has to set that flag before it asks for the
// number of rows.
QRect CParamView::ClientRect() const {
    const int nBottom = height() - (m_bHBar ? m_pHBar->sizeHint().height() : 0);
    return QRect(0, HeaderHeight(), std::max(0, width() - m_pScrollBar->sizeHint().width()),
                 std::max(0, nBottom - HeaderHeight()));
}

// Counts whole rows only, and at least one even in a window with no height, so that a page step
// always moves.
int CParamView::ShownRows() const {
    return std::max(1, ClientRect().height() / m_nLineHeight);
}

// One past the last row that is at least partly in sight, rounded up where ShownRows rounds down.
// With a height of 50 and lines of 16, ShownRows gives 3 while (50 + 15) / 16 gives 4 rows here;
// the end of the list caps the result.
int CParamView::LastVisibleRow() const {
    const int nRows = (ClientRect().height() + m_nLineHeight - 1) / m_nLineHeight;
    return std::min(Count(), m_Model.m_nTopRow + nRows);
}

// The row spans the client width, so the sideways scroll position plays no part. A row above the
// top gets a rectangle above the client area, which is why UpdateRow tests the range first.
QRect CParamView::RowRect(int nIndex) const {
    const QRect rc = ClientRect();
    return QRect(0, rc.top() + (nIndex - m_Model.m_nTopRow) * m_nLineHeight, rc.width(),
                 m_nLineHeight);
}

QRect CParamView::ValueCellRect(int nIndex, int k) const {
    const int y = ClientRect().top() + (nIndex - m_Model.m_nTopRow) * m_nLineHeight;
    return QRect(m_Columns.ValueLeft(k) - m_nScrollX, y,
                 m_Columns.ValueRight(k) - m_Columns.ValueLeft(k), m_nLineHeight);
}

// The text is placed from its decimal point leftwards: with the point at 120, 14 pixels before it
// and a sideways scroll of 10, the text starts at 96. An empty rectangle means that the image
// holds no value there.
QRect CParamView::ValueTextRect(int nIndex, int k) const {
    const CParamRes* p = ParamAt(nIndex);
    if (!p || !CellHolds(nIndex, k)) return {};
    const std::string text = ShownText(nIndex, *p, k);
    const std::string_view before(text.data(), CParamColumns::PointIndex(text));
    return QRect(m_Columns.PointX(k) - m_Text.Width(before) - m_nScrollX,
                 ValueCellRect(nIndex, k).top(), m_Text.Width(text), m_nLineHeight);
}

QRect CParamView::NameCellRect(int nIndex) const {
    const int y = ClientRect().top() + (nIndex - m_Model.m_nTopRow) * m_nLineHeight;
    return QRect(-m_nScrollX, y, m_Columns.NameRight(), m_nLineHeight);
}

QRect CParamView::UnitsCellRect(int nIndex) const {
    const int y = ClientRect().top() + (nIndex - m_Model.m_nTopRow) * m_nLineHeight;
    // The cell starts after the indent and runs to the end of the content, so it includes the
    // closing gap.
    const int x0 = m_Columns.UnitsLeft() + CParamColumns::kUnitsIndent;
    return QRect(x0 - m_nScrollX, y, m_Columns.ContentWidth() - x0, m_nLineHeight);
}

QRect CParamView::HeaderCellRect(int k) const {
    return QRect(m_Columns.ValueLeft(k) - m_nScrollX, 0,
                 m_Columns.ValueRight(k) - m_Columns.ValueLeft(k), HeaderHeight());
}

int CParamView::HeaderTextWidth(int k) const {
    return QFontMetrics(m_Font).horizontalAdvance(HeaderText(k));
}

// Measures each row of the list, so its cost grows with rows times images. Callers therefore set
// m_bMeasurePending, and several changes in a row share one pass.
void CParamView::MeasureColumns() {
    m_bMeasurePending = false;
    const COrvelDoc& doc = *Document();
    // Reset drops the old maxima, which is what lets columns become narrower again; FitRow alone
    // can only widen them.
    m_Columns.Reset(doc.m_nCount, m_nCharWidth);
    const QFontMetrics fm(m_Font);
    m_Columns.FitName(fm.horizontalAdvance("Parameter"));
    m_Columns.FitUnits(fm.horizontalAdvance("Units"));
    for (int k = 0; k < doc.m_nCount; ++k)
        m_Columns.FitHeader(k, HeaderTextWidth(k));
    for (int i = 0, n = Count(); i < n; ++i)
        FitRow(i);
    // This has to follow Reset, which sets the chosen widths back to 0.
    LoadChosenWidths();
}

// Widens the columns for one row and leaves the others unmeasured. The result speaks of the value
// columns only: growth of the name or units column is not reported.
bool CParamView::FitRow(int nIndex) {
    const CParamRes* p = ParamAt(nIndex);
    if (!p) return false;
    m_Columns.FitName(m_Text.Width(p->m_strName));
    m_Columns.FitUnits(m_Text.Width(p->m_strUnits));
    bool bGrew = false;
    for (int k = 0; k < Document()->m_nCount; ++k) {
        if (!CellHolds(nIndex, k)) continue;
        const std::string text = ShownText(nIndex, *p, k);
        const size_t nPoint = CParamColumns::PointIndex(text);
        const std::string_view view(text);
        // A flag's switch stands left of its text, so its room counts as part of the text before
        // the point and the alignment of the points is kept.
        const int nSwitch = p->IsFlag() ? CParamColumns::SwitchRoom(m_nAscent, m_nCharWidth) : 0;
        bGrew |= m_Columns.FitValue(k, nSwitch + m_Text.Width(view.substr(0, nPoint)),
                                    m_Text.Width(view.substr(nPoint)));
    }
    return bGrew;
}

// Chosen widths live in the user's settings (so that every list opens with them), and in
// the view for a project that has no settings store.
void CParamView::LoadChosenWidths() {
    const CSettingsStore* pSettings = Document()->Settings();
    for (int c = 0; c < m_Columns.Columns(); ++c) {
        const std::string strName = ChosenWidthName(c, m_Columns.Images());
        std::optional<int> nWidth;
        if (pSettings) nWidth = pSettings->GetNumber(strName);
        // The view's own width is used only where the settings gave none.
        if (const auto it = m_chosenWidths.find(strName); !nWidth && it != m_chosenWidths.end())
            nWidth = it->second;
        // A stored number may be anything; the limits keep it from being negative or so large that
        // the sums of column widths overflow.
        if (nWidth) m_Columns.SetChosenWidth(c, std::clamp(*nWidth, 0, 100000));
    }
}

void CParamView::StoreChosenWidth(int nColumn) {
    const std::string strName = ChosenWidthName(nColumn, m_Columns.Images());
    // Stores the width the column really has, not the pointer's position: a divider dragged to 30
    // pixels over texts that need 52 stores 52.
    const int nWidth = m_Columns.ColumnWidth(nColumn);
    m_chosenWidths[strName] = nWidth;
    if (CSettingsStore* pSettings = Document()->Settings()) pSettings->SetNumber(strName, nWidth);
}

void CParamView::DragDivider(int x) {
    const int nColumn = m_nDividerColumn;
    // The pointer's x is turned into a column coordinate first: at x = 180 with a sideways scroll
    // of 40 and the column starting at 100, the chosen width is 120. A position left of the column
    // gives a negative number, which SetChosenWidth takes as 0.
    m_Columns.SetChosenWidth(nColumn, x + m_nScrollX - m_Columns.ColumnLeft(nColumn));
    UpdateLayout();
    update();
}

QString CParamView::HeaderText(int k) const {
    const COrvelDoc& doc = *Document();
    if (k < 0 || k >= doc.m_nCount) return {};
    const QString strPath = QString::fromStdString(doc.m_Image[static_cast<size_t>(k)].m_strPath);
    // Images count from 0 in the code and from 1 on the screen.
    return QString("%1 %2").arg(k + 1).arg(QFileInfo(strPath).fileName());
}

// A value lies wholly inside image k's file; a shorter file holds no value there.
bool CParamView::CellHolds(int nIndex, int k) const {
    const CParamRes* p = ParamAt(nIndex);
    const COrvelDoc& doc = *Document();
    if (!p || k < 0 || k >= doc.m_nCount) return false;
    const CMemoryImage& image = doc.m_Image[static_cast<size_t>(k)];
    // The end is computed in 64 bits so that a large address cannot overflow, and an element size
    // of 0 counts as one byte. A two-byte value at 0x7FFF ends at 0x8001, so a file of 0x8000
    // bytes does not hold it.
    const long long nEnd = static_cast<long long>(p->m_nAddress) + std::max(1, p->ElementSize());
    return p->m_nAddress >= 0 && nEnd <= std::min(image.m_nFileSize, doc.m_nSize);
}

QString CParamView::CellText(int nIndex, int k) const {
    const CParamRes* p = ParamAt(nIndex);
    return p && CellHolds(nIndex, k) ? QString::fromLatin1(ShownText(nIndex, *p, k)) : QString();
}

// Brings columns, scroll bars and scroll positions into agreement. The order matters: column
// widths decide whether the horizontal bar is needed, that bar takes height from the rows, and the
// number of rows sets the vertical range.
void CParamView::UpdateLayout() {
    // Cleared first, so a timer call still queued by ScheduleLayout finds nothing left to do.
    m_bLayoutPending = false;
    if (m_bMeasurePending) {
        MeasureColumns();
        update(); // the columns may have moved
    }
    const int nWidth = m_pScrollBar->sizeHint().width();
    const int nBarH = m_pHBar->sizeHint().height();
    // Columns wider than the window scroll sideways.
    const CParamColumns& cols = m_Columns;
    const int nClientWidth = std::max(0, width() - nWidth);
    // Set before ShownRows is called below, because ClientRect subtracts the bar's height
    // according to this flag.
    m_bHBar = cols.ContentWidth() > nClientWidth;
    m_pScrollBar->setGeometry(width() - nWidth, 0, nWidth, height() - (m_bHBar ? nBarH : 0));
    {
        // Setting the range or the value would otherwise run the valueChanged handler while the
        // position is still being settled.
        QSignalBlocker blockH(m_pHBar);
        m_pHBar->setGeometry(0, height() - nBarH, nClientWidth, nBarH);
        m_pHBar->setRange(0, std::max(0, cols.ContentWidth() - nClientWidth));
        m_pHBar->setPageStep(std::max(1, nClientWidth));
        m_pHBar->setSingleStep(m_nCharWidth);
        // A wider window or narrower columns can leave the old position past the end: with a
        // content of 900 and a client width of 700 the maximum is 200, so 260 becomes 200.
        m_nScrollX = std::clamp(m_nScrollX, 0, m_pHBar->maximum());
        m_pHBar->setValue(m_nScrollX);
        m_pHBar->setVisible(m_bHBar);
    }
    const int nShown = ShownRows();
    // The range is stretched to include the present top row, even if the list has become shorter.
    // With 10 rows, 8 shown and the top at 5, the length is 13 and the range 0 to 5; the plain
    // count would give 0 to 2, and the bar would disagree with the rows.
    const int nLength = std::max(Count(), m_Model.m_nTopRow + nShown);
    QSignalBlocker block(m_pScrollBar);
    m_pScrollBar->setRange(0, std::max(0, nLength - nShown));
    m_pScrollBar->setPageStep(nShown);
    m_pScrollBar->setValue(m_Model.m_nTopRow);
}

// The list may still hold an item that is about to go: the scroll range is recomputed once
// the hint's sender has finished.
void CParamView::ScheduleLayout() {
    // Hints that arrive before the event loop runs again share one layout.
    if (m_bLayoutPending) return;
    m_bLayoutPending = true;
    // With the view as the timer's context, Qt drops the call if the view is destroyed first. The
    // flag is tested again because a direct UpdateLayout, from a resize for instance, may have
    // done the work meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_bLayoutPending) UpdateLayout();
    });
}

// The window takes the width of its columns (the workspace limits it; beyond that the list
// scrolls sideways); only when it opens is it also moved to its place.
void CParamView::FitFrame(bool bInitial) {
    // The opening width depends on the columns, so a pending measurement cannot wait for the
    // layout here.
    if (m_bMeasurePending) MeasureColumns();
    FitFrameToClient(this, QSize(m_Columns.OpeningWidth() + m_pScrollBar->sizeHint().width(), -1),
                     bInitial ? kFrameLeft : -1);
}

void CParamView::OnInitialUpdate() {
    COrvelDoc& doc = *Document();
    // The document can name the parameter this view is to open at. The request is used once and
    // then cleared, even if the parameter is not in the list, so that it does not act on the next
    // view too.
    if (doc.m_pViewParam) {
        const int i = doc.IndexOf(doc.m_pViewParam);
        if (i >= 0) m_Model.OpenAt(i);
        doc.m_pViewParam = nullptr;
    }
    MeasureFont();
    // FitFrame does the measuring, in the font just set; UpdateLayout then works with finished
    // columns.
    m_bMeasurePending = true;
    FitFrame(true);
    UpdateLayout();
    update();
}

void CParamView::OnUpdate(CDocView*, int nHint, void* pObject) {
    // The rows are laid out again once a change of many items ends.
    if (m_bListsChanging && nHint >= HINT_PARAM_ADDED && nHint <= HINT_PARAM_GOING) return;
    switch (nHint) {
    case HINT_LISTS_CHANGING:
        // Until HINT_LISTS_CHANGED comes, the parameter hints are dropped at the top of this
        // method, so the two hints must arrive as a pair.
        m_bListsChanging = true;
        break;
    case HINT_INITIAL:
        UpdateLayout();
        update();
        break;
    case HINT_BYTE_CHANGED: {
        const auto offset = HintByteOffset(nHint, pObject);
        if (!offset) return;
        const int nOffset = *offset;
        // A word parameter shows both of its bytes: a change of either repaints it. A value
        // that no longer fits widens its column (rows out of sight are fitted when shown).
        for (int i = m_Model.m_nTopRow, n = LastVisibleRow(); i < n; ++i) {
            const CParamRes* p = ParamAt(i);
            // The distance from the first byte must be below the element size: a two-byte value at
            // 0x100 matches 0x100 and 0x101, but not 0x102. The 64-bit subtraction avoids
            // overflow.
            if (p && nOffset >= p->m_nAddress &&
                static_cast<long long>(nOffset) - p->m_nAddress < p->ElementSize()) {
                // The row is fitted before its repaint is requested, so a longer value is painted
                // into a column that is already wide enough. A grown column shifts those to its
                // right, hence the full repaint.
                if (FitRow(i)) {
                    ScheduleLayout();
                    update();
                }
                // In a difference face the reference columns and the mark change as well.
                if (m_referenceFace == ReferenceFace::Values)
                    update(ValueCellRect(i, 0));
                else
                    UpdateRow(i);
            }
        }
        break;
    }
    case HINT_REFERENCE_SLOT: // the marks compare with another slot
        update();
        break;
    case HINT_IMAGE_ADDED:
    case HINT_IMAGE_REMOVED:
    case HINT_IMAGE_SAVED: // a new file name in the header
        // The number of value columns or a header text may have changed. FitFrame measures at once
        // and clears this flag, so the layout scheduled after it only has to arrange the scroll
        // bars.
        m_bMeasurePending = true;
        FitFrame(false);
        ScheduleLayout();
        update();
        break;
    case HINT_PARAM_ADDED:
        // The window keeps its width here, unlike after an image change; wider columns are reached
        // by scrolling sideways.
        m_bMeasurePending = true;
        ScheduleLayout();
        update();
        break;
    case HINT_PARAM_CHANGED:
    case HINT_PARAM_GOING: {
        // A new name, units or FORMAT: the columns are measured again.
        m_bMeasurePending = true;
        ScheduleLayout();
        // Only the rows in sight matter: they are looked at, not the whole list.
        const CParamRes* pItem = HintItemAs<CParamRes>(nHint, pObject);
        for (int i = m_Model.m_nTopRow, n = LastVisibleRow(); pItem && i < n; ++i)
            if (ParamAt(i) == pItem) {
                update();
                break;
            }
        break;
    }
    case HINT_LINKED_VALUES: {
        // A value another one's equation uses changed: the rows in sight that show it.
        const CParamRes* pItem = HintItemAs<CParamRes>(nHint, pObject);
        // A hint that carries no parameter gives a null pItem, and the loop ends before its first
        // row.
        for (int i = m_Model.m_nTopRow, n = LastVisibleRow(); pItem && i < n; ++i)
            if (ParamAt(i) == pItem) {
                if (FitRow(i)) ScheduleLayout();
                UpdateRow(i);
            }
        break;
    }
    case HINT_LISTS_CHANGED:
        m_bListsChanging = false;
        ScheduleLayout();
        update();
        break;
    default:
        break;
    }
}

void CParamView::OnFontChange(int nWhich) {
    // The view uses only the text font, so changes of other fonts leave it alone.
    if (nWhich != ViewEvent::kTextFont) return;
    // The columns are measured in the font: a new font gives the window a new width.
    MeasureFont();
    m_bMeasurePending = true;
    FitFrame(false);
    UpdateLayout();
    update();
}

// --- Commands -----------------------------------------------------------------------------

const CViewCommandTable<CParamView>& CParamView::Commands() {
    using namespace CommandKeys;
    using V = const CParamView&;
    static constexpr auto current = [](V v, int) {
        return v.ParamAt(v.m_Model.m_nCurrent) != nullptr;
    };
    // Testing the first selected row is enough to rule out an empty list, where 0 < 0 fails, and a
    // selection left beyond the end of a shortened one.
    static constexpr auto selected = [](V v, int) { return v.m_Model.m_nSelFirst < v.Count(); };
    // Inc / Dec Data: one step of each selected parameter, its own step or its Alt step.
    static constexpr auto adjust = [](CParamView& v, int nId) {
        // One handler serves four commands: the number tells the direction, and whether the Alt
        // step is used.
        const bool bUp = nId == ParamCmd::kIncData || nId == ParamCmd::kAltIncData;
        v.AdjustSelection(bUp ? 1 : -1,
                          nId == ParamCmd::kAltIncData || nId == ParamCmd::kAltDecData);
    };
    // Set Value, Add, Multiply by %: one number for every selected parameter.
    static constexpr auto changeValues = [](CParamView& v, int nId) {
        ReportRefusal(ChangeSelection(v.Document()->m_Params, v.m_Model.m_nSelFirst,
                                      v.m_Model.m_nSelLast, v.m_Model.m_nCurrent,
                                      ValueChangeOf(nId), ViewServices().ValueDialogsFor()));
    };
    // Being static, this lambda can be used by isFace and showFace without a capture. A command
    // that is neither of the two differences stands for the plain values.
    static constexpr auto faceOf = [](int nId) {
        return nId == ParamCmd::kShowDifference          ? ReferenceFace::Difference
               : nId == ParamCmd::kShowDifferencePercent ? ReferenceFace::Percent
                                                         : ReferenceFace::Values;
    };
    // A reference needs a second image; with one loaded there is nothing to compare.
    static constexpr auto references = [](V v, int) { return v.Document()->m_nCount > 1; };
    static constexpr auto isFace = [](V v, int nId) { return v.m_referenceFace == faceOf(nId); };
    static constexpr auto showFace = [](CParamView& v, int nId) {
        v.ChangeReferenceFace(faceOf(nId));
        // Reads the face back from the view after the change, so the settings get the one really
        // in effect.
        RememberReferenceFace(v.Document()->Settings(), v.m_referenceFace);
    };
    // Built on the first call and shared by all views of this type, which is why the handlers
    // receive the view as an argument. Each row pairs a menu text and its keys with three
    // functions: whether the command is available, whether it is checked (nullptr for none), and
    // what it does.
    static const CViewCommandTable<CParamView> s_commands = {
        {{Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
         {current, nullptr,
          [](CParamView& v, int) {
              // The pointer is used without a test here: the row's availability function, current,
              // is what rules out nullptr, so the two belong together.
              ReportRefusal(
                  v.ParamAt(v.m_Model.m_nCurrent)->EnterValue(ViewServices().ValueDialogsFor()));
          }}},
        {{ParamCmd::kIncData,
          "Inc Data\t+",
          {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
         {selected, nullptr, adjust}},
        {{ParamCmd::kDecData,
          "Dec Data\t-",
          {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
         {selected, nullptr, adjust}},
        // The same on the main keys, for keyboards without a numeric pad.
        {{ParamCmd::kAltIncData,
          "Alt Inc Data\tCtrl +",
          {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
         {selected, nullptr, adjust}},
        {{ParamCmd::kAltDecData,
          "Alt Dec Data\tCtrl -",
          {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
         {selected, nullptr, adjust}},
        {{Cmd::kSetValue, "Set &Value...\tCtrl+E", {K(kCtrl | Qt::Key_E)}},
         {selected, nullptr, changeValues}},
        {{Cmd::kAddValue, "A&dd...\tCtrl+K", {K(kCtrl | Qt::Key_K)}},
         {selected, nullptr, changeValues}},
        {{Cmd::kMultiplyValue, "Multiply by &%...\tCtrl+U", {K(kCtrl | Qt::Key_U)}},
         {selected, nullptr, changeValues}},
        // A flag's switch, over every selected flag.
        {{ParamCmd::kToggleFlag, "&Toggle Flag\tSpace", {K(Qt::Key_Space)}},
         {[](V v, int) {
              // An empty result makes the command unavailable, so Space has no effect where no
              // flag state can be found.
              return SelectedFlagState(v.Document()->m_Params, v.m_Model.m_nSelFirst,
                                       v.m_Model.m_nSelLast, v.m_Model.m_nCurrent)
                  .has_value();
          },
          nullptr,
          [](CParamView& v, int) {
              ToggleFlags(v.Document()->m_Params, v.m_Model.m_nSelFirst, v.m_Model.m_nSelLast,
                          v.m_Model.m_nCurrent);
          }}},
        {{Cmd::kDefinition,
          "De&finition...\tAlt+Enter",
          {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
         {current, nullptr,
          [](CParamView& v, int) {
              // Relies on current in the same way as the Data command does.
              v.ParamAt(v.m_Model.m_nCurrent)
                  ->EditDefinition(ViewServices().DefinitionDialogsFor());
          }}},
        // View
        {{ParamCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
         {references, isFace, showFace}},
        {{ParamCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
         {references, isFace, showFace}},
        {{ParamCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
         {references, isFace, showFace}},
    };
    return s_commands;
}

// The leading :: is needed: without it the name would find this member instead of the free
// function that does the work. A negative nSteps lowers the values, and bAlt picks the parameter's
// Alt step.
void CParamView::AdjustSelection(int nSteps, bool bAlt) {
    ::AdjustSelection(Document()->m_Params, m_Model.m_nSelFirst, m_Model.m_nSelLast, nSteps, bAlt);
}

// --- Selection and scrolling ---------------------------------------------------------------

void CParamView::UpdateRow(int nIndex) {
    if (nIndex >= m_Model.m_nTopRow && nIndex < LastVisibleRow()) update(RowRect(nIndex));
}

// Carries a model's answer to the screen; a caller that dropped the Change would leave the old
// selection painted.
void CParamView::ApplyChange(const CParamViewModel::Change& change) {
    if (!change.bChanged) return;
    // Scrolling comes first, because a row's rectangle depends on the top row. A negative nNewTop
    // means that the top stays where it is.
    if (change.nNewTop >= 0) ScrollTo(change.nNewTop);
    for (int i : change.rows)
        UpdateRow(i);
    ShowCursorInfo();
}

// The status bar's cursor pane names the current parameter's ID, address and data type.
void CParamView::ShowCursorInfo() {
    // The panes are shared by the views, so only the one with the focus may write to them.
    if (hasFocus()) ShowStatusPanes();
}

void CParamView::ShowStatusPanes() {
    const CParamRes* p = ParamAt(m_Model.m_nCurrent);
    // An unknown type gives -1 and an empty text instead of an index into the table.
    const int nType = p ? DataTypeCodes::IndexOf(p->m_nType) : -1;
    // Without a current parameter the pane is emptied. The address is padded to four digits, so
    // 0x1A appears as 0x001A, and longer ones are shown in full.
    ViewServices().SetCursorInfo(
        p ? QString::asprintf("%s  0x%04X  %s", p->m_strId.c_str(),
                              static_cast<unsigned>(Document()->ShownAddress(p->m_nAddress)),
                              nType >= 0 ? DataTypeCodes::kTexts[static_cast<size_t>(nType)] : "")
          : QString());
    ViewServices().SetRotationText(QString()); // a list has no rotation
    if (p) ViewServices().ShowStatusMessage(ItemStatusText(*p));
}

// The row is first limited to the list, so callers may pass any number, as the wheel does when it
// goes past an end.
void CParamView::ScrollTo(int nRow) {
    nRow = CParamViewModel::ClampTop(nRow, Count());
    if (nRow == m_Model.m_nTopRow) return;
    int nDistance = nRow - m_Model.m_nTopRow;
    // Set before the rows are fitted, because LastVisibleRow counts from the new top.
    m_Model.m_nTopRow = nRow;
    // Rows coming into sight may hold values that changed while they were out of it.
    bool bGrew = false;
    for (int i = nRow, n = LastVisibleRow(); i < n; ++i)
        bGrew |= FitRow(i);
    const QRect rc = ClientRect();
    if (bGrew) nDistance = Count(); // repaint all: the columns moved
    // A short move shifts the pixels already painted, and Qt repaints only the strip that comes
    // free: from top row 10 to 12 with 16-pixel lines the content moves up by 32. A jump of a full
    // page or more leaves nothing to reuse.
    if (std::abs(nDistance) < ShownRows())
        scroll(0, -nDistance * m_nLineHeight, rc);
    else
        update(rc);
    // Moves the bar to the new top row, since the wheel and the keys get here without touching it.
    UpdateLayout();
}

void CParamView::OnScrollAction(int nAction) {
    const int nTop = m_Model.m_nTopRow;
    // When this signal arrives, Qt has moved the slider but not yet taken over its value, so the
    // position can still be replaced.
    const auto nTo = StepScrollPosition(*m_pScrollBar, nAction, nTop, kPageRows);
    if (!nTo) {
        // No new position results from this action, so the slider goes back to the present top
        // row.
        m_pScrollBar->setSliderPosition(nTop);
        return;
    }
    ScrollTo(*nTo);
    // ScrollTo may have limited the row; the slider takes the top actually reached.
    m_pScrollBar->setSliderPosition(m_Model.m_nTopRow);
}

void CParamView::resizeEvent(QResizeEvent* pEvent) {
    CViewBase::resizeEvent(pEvent);
    UpdateLayout();
}

// --- Keyboard and mouse ---------------------------------------------------------------------

void CParamView::keyPressEvent(QKeyEvent* pEvent) {
    // Shift extends the selection with Up and Down only; the paging keys, Home and End select a
    // single row with or without it.
    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    const int nCount = Count();
    switch (pEvent->key()) {
    case Qt::Key_Up:
        ApplyChange(bShift ? m_Model.ExtendBy(-1, nCount)
                           : m_Model.SelectPrevious(nCount, ShownRows()));
        break;
    case Qt::Key_Down:
        ApplyChange(bShift ? m_Model.ExtendBy(1, nCount) : m_Model.SelectNext(nCount, ShownRows()));
        break;
    case Qt::Key_PageUp:
        // A page is the number of whole rows in sight, limited to the first row here and to the
        // last one below.
        ApplyChange(
            m_Model.SelectRow(std::max(0, m_Model.m_nCurrent - ShownRows()), nCount, ShownRows()));
        break;
    case Qt::Key_PageDown:
        ApplyChange(m_Model.SelectRow(std::min(nCount - 1, m_Model.m_nCurrent + ShownRows()),
                                      nCount, ShownRows()));
        break;
    case Qt::Key_Home:
        ApplyChange(m_Model.SelectRow(0, nCount, ShownRows()));
        break;
    case Qt::Key_End:
        ApplyChange(m_Model.SelectRow(nCount - 1, nCount, ShownRows()));
        break;
    default:
        CViewBase::keyPressEvent(pEvent);
        // Returns before accept(), so the base class decides what becomes of keys this list does
        // not use.
        return;
    }
    pEvent->accept();
}

void CParamView::mousePressEvent(QMouseEvent* pEvent) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        // A press on the header never selects a row. Away from a divider, DividerAt gives -1,
        // which is also the value that means no divider drag.
        if (pt.y() < HeaderHeight()) {
            m_nDividerColumn = m_Columns.DividerAt(pt.x() + m_nScrollX, kDividerSlack);
            return;
        }
        if (!ClientRect().contains(pt)) return;
        m_bDragSelect = true;
        // The model counts pixels from the top of the rows, so the header's height is taken off
        // first.
        const int nRow = m_Model.RowAt(pt.y() - ClientRect().top(), m_nLineHeight, Count());
        if (pEvent->modifiers() & Qt::ShiftModifier)
            ApplyChange(m_Model.ExtendSelection(nRow, Count()));
        else
            ApplyChange(m_Model.SelectRow(nRow, Count(), ShownRows()));
    } else if (pEvent->button() == Qt::RightButton && !m_Drag.IsActive()) {
        BeginDragAdjust(pEvent->globalPosition().toPoint());
    }
}

void CParamView::mouseMoveEvent(QMouseEvent* pEvent) {
    const QPoint ptLocal = pEvent->position().toPoint();
    // Tested first, because a divider drag goes on even when the pointer leaves the header for the
    // rows.
    if (m_nDividerColumn >= 0 && (pEvent->buttons() & Qt::LeftButton)) {
        DragDivider(ptLocal.x());
        return;
    }
    // With no button held the pointer only changes its shape. While a drag is active the cursor is
    // left alone, as it belongs to m_Drag then.
    if (pEvent->buttons() == Qt::NoButton) {
        const bool bDivider = ptLocal.y() < HeaderHeight() &&
                              m_Columns.DividerAt(ptLocal.x() + m_nScrollX, kDividerSlack) >= 0;
        if (bDivider)
            setCursor(Qt::SplitHCursor);
        else if (!m_Drag.IsActive())
            unsetCursor();
        return;
    }
    if (m_Drag.IsActive() && (pEvent->buttons() & Qt::RightButton)) {
        const QPoint pt = pEvent->globalPosition().toPoint();
        // Movement is measured from the drag's centre rather than from the last event, because
        // Recentre puts the pointer back after each move that counted.
        const QPoint ptFrom = m_Drag.Centre();
        const CDragStep step = MeasureDragStep(ptFrom.x(), ptFrom.y(), pt.x(), pt.y());
        if (!step.bAny) return;
        // Movement too small for a step changes no value but is still passed on below as a rest,
        // so slow dragging adds up. Holding Ctrl uses the Alt step, as the Ctrl keys do.
        if (step.nSteps != 0)
            AdjustSelection(step.nSteps, pEvent->modifiers() & Qt::ControlModifier);
        // Back to the centre of the screen, keeping the part of the movement that did not
        // make a step.
        m_Drag.Recentre(*this, pt, step.nRestX, step.nRestY);
        return;
    }
    if (m_bDragSelect && (pEvent->buttons() & Qt::LeftButton))
        ApplyChange(m_Model.ExtendSelection(
            m_Model.RowAt(pEvent->position().toPoint().y() - ClientRect().top(), m_nLineHeight,
                          Count()),
            Count()));
}

void CParamView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && m_nDividerColumn >= 0) {
        // The release may lie beyond the last move event, so its position is applied before the
        // width is stored.
        DragDivider(pEvent->position().toPoint().x());
        StoreChosenWidth(m_nDividerColumn);
        m_nDividerColumn = -1;
        return;
    }
    if (pEvent->button() == Qt::LeftButton && m_bDragSelect) {
        // Takes in the row under the release point, for the same reason as with the divider.
        ApplyChange(m_Model.ExtendSelection(
            m_Model.RowAt(pEvent->position().toPoint().y() - ClientRect().top(), m_nLineHeight,
                          Count()),
            Count()));
        m_bDragSelect = false;
    } else if (pEvent->button() == Qt::RightButton && m_Drag.IsActive()) {
        EndDragAdjust();
    }
}

void CParamView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const int nRow = m_Model.RowAt(pEvent->position().toPoint().y() - ClientRect().top(),
                                   m_nLineHeight, Count());
    if (pEvent->button() == Qt::LeftButton) {
        // Only a double-click on a row enters a value: one below the list opens nothing.
        if (nRow < 0) return;
        // The Data command works on the current parameter, so the row clicked has to become
        // current first.
        ApplyChange(m_Model.SelectRow(nRow, Count(), ShownRows()));
        // The object must live until the command returns; it covers whatever the value entry
        // changes.
        CChangeStep step(*Document(), "Data"); // one value entry, one step
        ExecuteCommand(Cmd::kData);
    } else if (pEvent->button() == Qt::RightButton) {
        // The drag has to end before the definition dialog opens, or the dialog would come up with
        // the pointer still held by this view.
        if (m_Drag.IsActive()) EndDragAdjust();
        ApplyChange(m_Model.SelectRow(nRow, Count(), ShownRows()));
        ExecuteCommand(Cmd::kDefinition);
    }
}

void CParamView::wheelEvent(QWheelEvent* pEvent) {
    // Qt reports 120 for one notch of a common wheel. A delta of -240 gives -2 notches and moves
    // the top row down by 6; ScrollTo limits the result.
    const int nNotches = pEvent->angleDelta().y() / 120;
    if (nNotches != 0) ScrollTo(m_Model.m_nTopRow - nNotches * kWheelRows);
    // A sideways wheel (or tilt) scrolls the columns.
    if (const int nSide = pEvent->angleDelta().x() / 120; nSide != 0 && m_bHBar)
        m_pHBar->setValue(m_pHBar->value() - nSide * kWheelRows * m_nCharWidth);
    // Accepted even at the ends of the list, so that a parent widget does not start scrolling
    // there.
    pEvent->accept();
}

QString CParamView::ToolTipAt(const QPoint& pt) const {
    if (!ClientRect().contains(pt)) return {};
    // Below the last row no parameter is found and the text stays empty, which event() takes as no
    // tip.
    const int nIndex = m_Model.RowAt(pt.y() - ClientRect().top(), m_nLineHeight, Count());
    const CParamRes* p = ParamAt(nIndex);
    if (!p) return {};
    for (int k = 0; k < Document()->m_nCount; ++k)
        if (ValueCellRect(nIndex, k).contains(pt)) {
            CValueTip tip;
            tip.pItem = p;
            tip.nOffset = p->m_nAddress;
            tip.scaling = p->Scaling();
            tip.strFormat = p->m_strFormat;
            tip.strUnits = p->m_strUnits;
            return ValueToolTip(*Document(), tip);
        }
    // Reached over the name, the units or the free space right of them, where no image's value is
    // meant.
    return ItemToolTip(*p);
}

bool CParamView::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        const QPoint pt = static_cast<QHelpEvent*>(pEvent)->pos();
        // The header has room for the file name only; its tip gives the full path in the
        // platform's notation.
        for (int k = 0; k < Document()->m_nCount; ++k)
            if (HeaderCellRect(k).contains(pt)) {
                const QString strPath =
                    QString::fromStdString(Document()->m_Image[static_cast<size_t>(k)].m_strPath);
                QToolTip::showText(
                    static_cast<QHelpEvent*>(pEvent)->globalPos(),
                    QString("%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(strPath)), this);
                return true;
            }
        // A row's tip: the value under the pointer (ValueToolTip), else the parameter's name
        // and description.
        if (ClientRect().contains(pt)) {
            const QString text = ToolTipAt(pt);
            if (!text.isEmpty()) {
                QToolTip::showText(static_cast<QHelpEvent*>(pEvent)->globalPos(), text, this);
                return true;
            }
        }
        // Nothing to tell at this point: a tip still open from another cell is closed. Returning
        // true keeps the base class from handling the event again.
        QToolTip::hideText();
        pEvent->ignore();
        return true;
    }
    return CViewBase::event(pEvent);
}

void CParamView::focusInEvent(QFocusEvent* pEvent) {
    // The base class goes first; the view has the focus by now, which ShowCursorInfo requires.
    CViewBase::focusInEvent(pEvent);
    ShowCursorInfo();
}

void CParamView::focusOutEvent(QFocusEvent* pEvent) {
    // A drag ends with its window's focus, so the pointer is never left hidden and captured.
    if (m_Drag.IsActive()) EndDragAdjust();
    // The left button's drags end as well, or a later move with the button down would carry on a
    // selection or a divider from before. A divider drag cut short this way does not reach the
    // settings.
    m_bDragSelect = false;
    m_nDividerColumn = -1;
    CViewBase::focusOutEvent(pEvent);
}

// The drag's pointer handling is CPointerDrag's.
void CParamView::BeginDragAdjust(const QPoint& ptGlobal) {
    m_Drag.Begin(*this, ptGlobal);
}

void CParamView::EndDragAdjust() {
    m_Drag.End(*this);
}
