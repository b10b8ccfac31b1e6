// CFuncView: its command table (menu entries, keys, enable and check rules, handlers), the
// keys handled directly and the mouse.
#include "views/function/FuncView.h"

#include "base/ChangeRecorder.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/Geometry.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueClipboard.h"
#include "views/common/CommandIds.h"
#include "views/common/ValueChangeCommand.h"
#include "views/common/ValueToolTip.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewServices.h"
#include "views/function/PointText.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Pointer travel, in screen pixels, that makes one step of a value drag. A movement of 20 pixels
// gives 2 steps, and the 4 pixels left over are carried on to the next move.
constexpr int kDragPixels = 8;
} // namespace

// The table is built once, on the first call, and shared by all function views: its lambdas
// capture nothing and get the view as an argument. After its id, text and keys each entry gives an
// enable rule, a check rule and a handler. Most handlers use m_pFunc without testing it, so they
// depend on their enable rule having held. Whoever loosens a rule must add the test to the
// handler.
const CViewCommandTable<CFuncView>& CFuncView::Commands() {
    using namespace CommandKeys;
    using V = const CFuncView&;
    // Enable rules shared by several commands: a function shown, and points of it to work on.
    static constexpr auto shown = [](V v, int) { return v.m_pFunc != nullptr; };
    // Needs a function, an image and at least one point, so handlers under this rule can index the
    // first point. The other rules call it first and add their own condition after &&, so they may
    // read the selection and the document freely.
    static constexpr auto points = [](V v, int) {
        return v.m_pFunc && v.HasImage() && v.Size() > 0;
    };
    // Moves the selected points by the axis' step (Alt: its alternative step), up or down.
    static constexpr auto adjust = [](CFuncView& v, int nId) {
        // The id is read three times: for the axis, the size of the step and its direction.
        // kAltDecX gives bX and bAlt true and bUp false, so the selection moves in x by minus
        // m_X.m_nAltAdjust. An id missing from these lists counts as y, normal step, down, so a
        // new step command has to be added to each list it belongs in.
        const bool bX = nId == FuncCmd::kIncX || nId == FuncCmd::kDecX ||
                        nId == FuncCmd::kAltIncX || nId == FuncCmd::kAltDecX;
        const bool bAlt = nId == FuncCmd::kAltIncY || nId == FuncCmd::kAltDecY ||
                          nId == FuncCmd::kAltIncX || nId == FuncCmd::kAltDecX;
        const bool bUp = nId == FuncCmd::kIncY || nId == FuncCmd::kAltIncY ||
                         nId == FuncCmd::kIncX || nId == FuncCmd::kAltIncX;
        const FuncAxis& axis = bX ? v.m_pFunc->m_X : v.m_pFunc->m_Y;
        const int nStep = bAlt ? axis.m_nAltAdjust : axis.m_nAdjust;
        const int nDelta = bUp ? nStep : Geometry::Negate(nStep);
        v.AdjustSelection(bX ? nDelta : 0, bX ? 0 : nDelta);
    };
    // Set Value, Add, Multiply by %: one number for the y of every selected point.
    static constexpr auto changeValues = [](CFuncView& v, int nId) {
        // ValueChangeOf turns the command id into the kind of change, so one handler serves three
        // commands. The outcome goes through ReportRefusal, as with the other handlers here whose
        // change can be refused.
        ReportRefusal(v.m_pFunc->ChangeY(v.m_nSelStart, v.m_nSelEnd, ValueChangeOf(nId),
                                         ViewServices().ValueDialogsFor()));
    };
    // Serves both radio entries: kNumbers passes true for the table, and kGraph, the only other id
    // using it, passes false.
    static constexpr auto setFace = [](CFuncView& v, int nId) {
        v.SetFace(nId == FuncCmd::kNumbers);
    };
    // Difference faces exist only in the numeric table and only against a reference slot above 0,
    // since slot 0 is memory 1 itself.
    static constexpr auto differenceShown = [](V v, int) {
        return v.m_pFunc && v.m_bNumeric && v.ReferenceSlot() > 0;
    };
    // An id that is neither of the two named ones means plain values, so another face needs its
    // own case here before isFace and showFace can tell it apart.
    static constexpr auto faceOf = [](int nId) {
        return nId == FuncCmd::kShowDifference          ? ReferenceFace::Difference
               : nId == FuncCmd::kShowDifferencePercent ? ReferenceFace::Percent
                                                        : ReferenceFace::Values;
    };
    // m_referenceFace holds a single value, so one of the three radio entries is checked at a
    // time.
    static constexpr auto isFace = [](V v, int nId) { return v.m_referenceFace == faceOf(nId); };
    // The choice is also stored in the document's settings. A repaint is enough to show it,
    // because PaintTable makes the difference texts while drawing and takes none of them from the
    // cache.
    static constexpr auto showFace = [](CFuncView& v, int nId) {
        v.m_referenceFace = faceOf(nId);
        RememberReferenceFace(v.Document()->Settings(), v.m_referenceFace);
        v.update();
    };
    static const CViewCommandTable<CFuncView> s_commands = {
        // Edit
        {{Cmd::kEditCopy, "&Copy\tCtrl+C", {K(kCtrl | Qt::Key_C), K(kCtrl | Qt::Key_Insert)}},
         {points, nullptr, [](CFuncView& v, int) { v.CopyPointsWithText(); }}},
        {{FuncCmd::kCopyFrom, "Copy From...\tAlt+C", {K(kAlt | Qt::Key_C)}},
         {[](V v, int nId) { return points(v, nId) && v.Document()->m_nCount > 1; }, nullptr,
          [](CFuncView& v, int) { v.CopyFrom(); }}},
        {{Cmd::kEditPaste, "&Paste\tCtrl+V", {K(kCtrl | Qt::Key_V), K(kShift | Qt::Key_Insert)}},
         {[](V v, int nId) {
              // The program's clipboard must hold x and y, and exactly as many rows as points are
              // selected: a selection from index 3 to 7 needs 5 rows. This is stricter than Paste
              // Text, which can cut or run on from a single point.
              const ValueClipboard& clip = ValueClipboard::Instance();
              return points(v, nId) && clip.Columns() == 2 &&
                     clip.Rows() == v.m_nSelEnd - v.m_nSelStart + 1;
          },
          nullptr,
          [](CFuncView& v, int) {
              ReportRefusal(v.m_pFunc->PastePoints(v.m_nSelStart, v.m_nSelEnd));
          }}},
        {{Cmd::kEditPasteText, "Paste &Text\tCtrl+Shift+V", {K(kCtrl | kShift | Qt::Key_V)}},
         {[](V v, int nId) {
              // The system clipboard can be without data, so the pointer is tested before hasText
              // is asked.
              const QMimeData* pData = QApplication::clipboard()->mimeData();
              return points(v, nId) && pData && pData->hasText();
          },
          nullptr, [](CFuncView& v, int) { v.PasteText(); }}},
        {{FuncCmd::kSelectAll, "Select A&ll\tCtrl+A", {K(kCtrl | Qt::Key_A)}},
         {points, nullptr,
          [](CFuncView& v, int) {
              // The first point is selected alone before the range grows to the last one,
              // otherwise the old selection would be the starting place of the extension. The
              // enable rule ensures that Size() - 1 is a valid index.
              v.SelectPoint(0);
              v.ExtendSelection(v.Size() - 1);
          }}},
        {{Cmd::kData, "&Data...\tEnter", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
         {[](V v, int nId) { return points(v, nId) && v.m_nSelStart == v.m_nSelEnd; }, nullptr,
          [](CFuncView& v, int) {
              // EnterValue takes one index, which is why the enable rule asks for start and end to
              // be the same point.
              ReportRefusal(v.m_pFunc->EnterValue(v.m_nSelStart, ViewServices().ValueDialogsFor()));
          }}},
        {{FuncCmd::kIncY,
          "Inc Y Data\t+",
          {K(Qt::Key_Plus), K(Qt::Key_Equal), K(kPad | Qt::Key_Plus)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kDecY,
          "Dec Y Data\t-",
          {K(Qt::Key_Minus), K(Qt::Key_Underscore), K(kPad | Qt::Key_Minus)}},
         {points, nullptr, adjust}},
        // The Alt steps also on the main keys, for keyboards without a numeric pad.
        {{FuncCmd::kAltIncY,
          "Alt Inc Y Data\tCtrl +",
          {K(kCtrl | kPad | Qt::Key_Plus), K(kCtrl | Qt::Key_Plus), K(kCtrl | Qt::Key_Equal)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kAltDecY,
          "Alt Dec Y Data\tCtrl -",
          {K(kCtrl | kPad | Qt::Key_Minus), K(kCtrl | Qt::Key_Minus)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kIncX, "Inc X Data\t*", {K(Qt::Key_Asterisk), K(kPad | Qt::Key_Asterisk)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kDecX, "Dec X Data\t/", {K(Qt::Key_Slash), K(kPad | Qt::Key_Slash)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kAltIncX,
          "Alt Inc X Data\tCtrl *",
          {K(kCtrl | kPad | Qt::Key_Asterisk), K(kCtrl | Qt::Key_Asterisk)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kAltDecX,
          "Alt Dec X Data\tCtrl /",
          {K(kCtrl | kPad | Qt::Key_Slash), K(kCtrl | Qt::Key_Slash)}},
         {points, nullptr, adjust}},
        {{FuncCmd::kScale,
          "&Scale...\tCtrl+Enter",
          {K(kCtrl | Qt::Key_Return), K(kCtrl | Qt::Key_Enter)}},
         {points, nullptr,
          [](CFuncView& v, int) {
              ReportRefusal(
                  v.m_pFunc->ScaleY(v.m_nSelStart, v.m_nSelEnd, ViewServices().ValueDialogsFor()));
          }}},
        {{FuncCmd::kInterpolate, "&Interpolate\tCtrl+I", {K(kCtrl | Qt::Key_I)}},
         {[](V v, int nId) { return points(v, nId) && v.m_nSelEnd > v.m_nSelStart; }, nullptr,
          [](CFuncView& v, int) {
              // Interpolation works between the ends of the range, so the enable rule wants at
              // least two selected points.
              ReportRefusal(v.m_pFunc->InterpolateY(v.m_nSelStart, v.m_nSelEnd));
          }}},
        {{FuncCmd::kSmooth, "S&mooth...\tCtrl+M", {K(kCtrl | Qt::Key_M)}},
         {points, nullptr,
          [](CFuncView& v, int) {
              ReportRefusal(
                  v.m_pFunc->SmoothY(v.m_nSelStart, v.m_nSelEnd, ViewServices().ValueDialogsFor()));
          }}},
        {{Cmd::kSetValue, "Set &Value...\tCtrl+E", {K(kCtrl | Qt::Key_E)}},
         {points, nullptr, changeValues}},
        {{Cmd::kAddValue, "A&dd...\tCtrl+K", {K(kCtrl | Qt::Key_K)}},
         {points, nullptr, changeValues}},
        {{Cmd::kMultiplyValue, "Multiply by &%...\tCtrl+U", {K(kCtrl | Qt::Key_U)}},
         {points, nullptr, changeValues}},
        {{Cmd::kDefinition,
          "De&finition...\tAlt+Enter",
          {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
         {shown, nullptr,
          [](CFuncView& v, int) {
              // Only a function is needed here, not an image: the definition can be edited while
              // there are no values to show.
              v.m_pFunc->EditDefinition(ViewServices().DefinitionDialogsFor());
          }}},
        {{FuncCmd::kAutoScale, "&AutoScale", {}},
         {{},
          {},
          [](CFuncView& v, int) {
              // This entry has no enable rule, so the handler itself has to test for a function.
              if (v.m_pFunc) v.m_pFunc->AutoScale();
          }}},
        {{FuncCmd::kNormalize, "&Normalize", {}},
         {shown, nullptr, [](CFuncView& v, int) { v.m_pFunc->Normalize(); }}},
        {{FuncCmd::kHex, "&Hex...", {}}, {shown, nullptr, [](CFuncView& v, int) { v.OpenHex(); }}},
        // View
        {{FuncCmd::kNumbers, "&Numbers\tF6", {K(Qt::Key_F6)}, kRadio},
         {nullptr, [](V v, int) { return v.m_bNumeric; }, setFace}},
        {{FuncCmd::kGraph, "&Graph\tF7", {K(Qt::Key_F7)}, kRadio},
         {nullptr, [](V v, int) { return !v.m_bNumeric; }, setFace}},
        {{Cmd::kFitToData, "Fit to Da&ta\tF", {K(Qt::Key_F)}},
         {[](V v, int nId) { return points(v, nId) && !v.m_bNumeric; }, nullptr,
          [](CFuncView& v, int) { v.FitToData(); }}},
        {{FuncCmd::kShowReferenceValues, "&Reference Values", {}, kRadio},
         {differenceShown, isFace, showFace}},
        {{FuncCmd::kShowDifference, "Difference to R&eference", {}, kRadio},
         {differenceShown, isFace, showFace}},
        {{FuncCmd::kShowDifferencePercent, "Difference in Perc&ent", {}, kRadio},
         {differenceShown, isFace, showFace}},
    };
    return s_commands;
}

// Copy: the raw points of memory 1 into the program's clipboard, and their engineering
// values as text onto the system clipboard.
void CFuncView::CopyPointsWithText() {
    // The text below is read straight from m_Cache, so the cache has to be brought up to date
    // first.
    RefreshStale();
    m_pFunc->CopyPoints(m_nSelStart, m_nSelEnd, 0);
    // Format takes the last index as inclusive. With 10 points and a selection ending at index 12
    // the limit is 9, which keeps the read inside the cached arrays.
    const int nLast = std::min(m_nSelEnd, Size() - 1);
    QApplication::clipboard()->setText(
        PointText::Format(m_Cache[0].x.data(), m_Cache[0].y.data(), m_nSelStart, nLast));
}

// Takes the selected points out of another image and, if the dialog asked for it, pastes them into
// the same points at once. Leaving the dialog without a choice changes neither the clipboard nor
// the data.
void CFuncView::CopyFrom() {
    CopyFromRequest request;
    // The dialog's source number counts from 0 at the second image, hence the + 1 below: source 0
    // is slot 1. Memory 1, slot 0, is where values are pasted and is not offered as a source.
    request.nImages = Document()->m_nCount;
    if (!ViewServices().ValueDialogsFor().CopyFrom(request)) return;
    // Only a loaded image is copied from: a slot that holds none would paste zeros.
    const int nSlot = request.nSource + 1;
    // With 3 images, sources 0 and 1 pass as slots 1 and 2, and source 2 is turned away. The
    // function is tested here as well, after the dialog has run.
    if (nSlot < 1 || nSlot >= Document()->m_nCount || !m_pFunc) return;
    m_pFunc->CopyPoints(m_nSelStart, m_nSelEnd, nSlot);
    // Without bPaste the points just stay in the program's clipboard for a later Paste. With it
    // the row count fits, since the same selection was copied a line earlier.
    if (request.bPaste) ReportRefusal(m_pFunc->PastePoints(m_nSelStart, m_nSelEnd));
}

// Paste Text: y values (one column) or x and y (two columns) from the system clipboard into
// the selected points. The whole text is checked before anything is written.
void CFuncView::PasteText() {
    // Parsing covers the whole text and yields either columns or an error text. The error is shown
    // to the user and the points stay as they were.
    const PointText::Parsed parsed = PointText::Parse(QApplication::clipboard()->text());
    CUserPrompts& prompts = ViewServices().Prompts();
    if (!parsed.bOk) {
        prompts.ShowMessage(parsed.strError.toStdString());
        return;
    }
    // One selected point takes the rows from it on; a range takes exactly its own number.
    const int nSelected = m_nSelEnd - m_nSelStart + 1;
    // The most rows that can be written. With 10 points and only index 6 selected there is room
    // for 4, indexes 6 to 9; with 3 points selected the room is 3, however many follow them.
    const int nRoom = nSelected == 1 ? Size() - m_nSelStart : nSelected;
    const std::string strSizes = QString("The clipboard text has %1 rows; the selection holds "
                                         "%2 points.")
                                     .arg(parsed.Rows())
                                     .arg(nRoom)
                                     .toStdString();
    // Fewer rows than a selected range: refused. More than there is room for: pasted cut
    // to the room when the tuner says so, never silently.
    if (nSelected > 1 && parsed.Rows() < nSelected) {
        prompts.ShowMessage(strSizes);
        return;
    }
    // The question is asked only when there are too many rows, because && stops before it
    // otherwise. For a single selected point fewer rows than the room are fine and are written
    // without asking.
    if (parsed.Rows() > nRoom && !prompts.AskYesNo(strSizes + kPasteCutQuestion)) return;
    const bool bPairs = parsed.nColumns == 2;
    // With one column the numbers stand in parsed.first and are the y values, so x is passed as
    // null; with two columns first is x and second is y. The count is cut to the room: 6 rows for
    // a room of 4 write 4.
    ReportRefusal(m_pFunc->WritePoints(m_nSelStart, bPairs ? parsed.first.data() : nullptr,
                                       bPairs ? parsed.second.data() : parsed.first.data(),
                                       std::min(parsed.Rows(), nRoom)));
}

// A hex view on the table of the lower-addressed axis (y when both start together).
void CFuncView::OpenHex() {
    const FuncAxis& a =
        m_pFunc->m_X.m_nAddress < m_pFunc->m_Y.m_nAddress ? m_pFunc->m_X : m_pFunc->m_Y;
    COrvelDoc& doc = *Document();
    // The axis step can be negative, so its absolute value is taken and brought back into int
    // range. The request is handed to the document before the view is opened, and this order has
    // to stay.
    doc.RequestHexView(a.m_nType, a.m_nAddress, Geometry::ClampInt(Geometry::Abs(a.m_nStep)),
                       m_pFunc->PointCount());
    ViewServices().OpenView(doc, ViewKindId::kHex);
}

// --- Keys --------------------------------------------------------------------------------

QString CFuncView::ToolTipAt(const QPoint& pt) const {
    // Finds the point first, then the axis, and describes that value. An empty string means there
    // is nothing to name at this place. On the graph the axis stays y.
    const int i = HitTest(pt.x(), pt.y());
    if (i < 0) return {};
    int nAxis = CFuncRes::kAxisY;
    if (m_bNumeric) {
        // In the table only the value columns count. With an index width of 40, y columns from 200
        // and 2 slots of 80 pixels, x 40 to 199 is the x axis and 200 to 359 the y axis; the
        // number column and anything from 360 on give no tip.
        if (pt.x() < m_Layout.m_nIndexWidth ||
            pt.x() >= m_Layout.m_nYColLeft + m_nSlots * m_Layout.m_nColWidth)
            return {};
        if (pt.x() < m_Layout.m_nYColLeft) nAxis = CFuncRes::kAxisX;
    }
    const FuncAxis& axis = m_pFunc->AxisOf(nAxis);
    CValueTip tip;
    tip.pItem = m_pFunc;
    tip.strPlace = QString("%1 of point %2").arg(nAxis == CFuncRes::kAxisX ? "x" : "y").arg(i + 1);
    // The place depends on the point and the axis only, so the columns of different slots give the
    // same offset. The point number in the text counts from 1, the index from 0.
    tip.nOffset = m_pFunc->PointAddress(i, nAxis);
    tip.scaling = axis.Scaling();
    tip.strFormat = axis.m_strFormat;
    tip.strUnits = axis.m_strUnits;
    return ValueToolTip(*Document(), tip);
}

// Tab and Shift+Tab belong to the view, not to focus navigation; tool tips name the value.
bool CFuncView::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        // The event is taken even when the text is empty, so the base class does not answer it a
        // second time.
        ShowToolTip(this, *pHelp, ToolTipAt(pHelp->pos()));
        return true;
    }
    if (pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // This has to happen in event(), because QWidget uses Tab for moving the focus before
        // keyPressEvent is reached. Qt usually reports Shift+Tab as Key_Backtab, but Tab with the
        // Shift modifier is accepted as the same thing.
        if (pKey->key() == Qt::Key_Tab || pKey->key() == Qt::Key_Backtab) {
            const bool bShift =
                pKey->key() == Qt::Key_Backtab || (pKey->modifiers() & Qt::ShiftModifier);
            NextFunction(!bShift);
            pKey->accept();
            return true;
        }
    }
    return CViewBase::event(pEvent);
}

// Up and Right go one point forward, Down and Left one back, in both faces. Other keys go to the
// base class, and only the arrow keys are accepted here.
void CFuncView::keyPressEvent(QKeyEvent* pEvent) {
    const bool bShift = pEvent->modifiers() & Qt::ShiftModifier;
    int nDelta = 0;
    switch (pEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        nDelta = 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        nDelta = -1;
        break;
    default:
        CViewBase::keyPressEvent(pEvent);
        return;
    }
    // The new index is not limited here: Down on the first point asks for -1 and Up on the last
    // one for Size(). SelectPoint has to go on accepting such values.
    if (bShift)
        ExtendSelectionBy(nDelta);
    else
        SelectPoint(m_nCursor + nDelta);
    pEvent->accept();
}

// --- Mouse -------------------------------------------------------------------------------

void CFuncView::mousePressEvent(QMouseEvent* pEvent) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        // Set even when the press hits no point, so a drag that starts beside the points begins to
        // select once it reaches one. nHit can therefore be negative in both calls below.
        m_bSelecting = true;
        const int nHit = HitTest(pt.x(), pt.y());
        if (pEvent->modifiers() & Qt::ShiftModifier)
            ExtendSelection(nHit);
        else
            SelectPoint(nHit);
    } else if (pEvent->button() == Qt::RightButton && !m_Drag.IsActive()) {
        // Global coordinates are used because the drag moves the pointer itself, and
        // mouseMoveEvent measures against its centre in the same coordinates. A drag already
        // running is not begun again.
        BeginValueDrag(pEvent->globalPosition().toPoint());
    }
}

void CFuncView::mouseMoveEvent(QMouseEvent* pEvent) {
    // Both the drag and the held button are required, so a move without the right button changes
    // no values.
    if (m_Drag.IsActive() && (pEvent->buttons() & Qt::RightButton)) {
        const QPoint pt = pEvent->globalPosition().toPoint();
        const int dx = pt.x() - m_Drag.Centre().x();
        // Screen y grows downwards, so the difference is turned round: moving the pointer up
        // raises the values.
        const int dy = m_Drag.Centre().y() - pt.y();
        // Integer division drops the part below a full step, in either direction. A movement of dx
        // 19 and dy -5 gives 2 steps in x and none in y.
        const int nStepsX = dx / kDragPixels, nStepsY = dy / kDragPixels;
        // The pointer is left where it is, so slow movement adds up from event to event until 8
        // pixels are reached.
        if (nStepsX == 0 && nStepsY == 0) return;
        if (m_pFunc) {
            // The alternative step hangs on the Ctrl key, as it does for the keyboard commands.
            const bool bAlt = pEvent->modifiers() & Qt::ControlModifier;
            const int nAdjX = bAlt ? m_pFunc->m_X.m_nAltAdjust : m_pFunc->m_X.m_nAdjust;
            const int nAdjY = bAlt ? m_pFunc->m_Y.m_nAltAdjust : m_pFunc->m_Y.m_nAdjust;
            AdjustSelection(Geometry::WrapMul(nStepsX, nAdjX), Geometry::WrapMul(nStepsY, nAdjY));
        }
        // Back to the centre, keeping the part of the movement that made no step. The
        // pointer leaves the press point only now: moved at the press, it would turn every
        // right double-click into two single clicks.
        m_Drag.Recentre(*this, pt, dx % kDragPixels, dy % kDragPixels);
        return;
    }
    // The button state is checked as well as the flag, so a flag left over from a press whose
    // release never arrived does not extend the selection.
    if (m_bSelecting && (pEvent->buttons() & Qt::LeftButton)) {
        const QPoint pt = pEvent->position().toPoint();
        ExtendSelection(HitTest(pt.x(), pt.y()));
    }
}

void CFuncView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && m_bSelecting) {
        const QPoint pt = pEvent->position().toPoint();
        // The release point counts too, because the pointer may have moved on since the last move
        // event.
        ExtendSelection(HitTest(pt.x(), pt.y()));
        m_bSelecting = false;
    } else if (pEvent->button() == Qt::RightButton && m_Drag.IsActive()) {
        EndValueDrag();
    }
}

void CFuncView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton) {
        const int nHit = HitTest(pt.x(), pt.y());
        if (nHit < 0) return;
        // Reduces the selection to this one point, which the enable rule of kData asks for.
        SelectPoint(nHit);
        // The step has to be a named local: it lives until the end of the block and so spans the
        // command below it.
        CChangeStep step(*Document(), "Data"); // one value entry, one step
        ExecuteCommand(Cmd::kData);
    } else if (pEvent->button() == Qt::RightButton) {
        // An active drag is ended before the definition opens, otherwise the pointer would still
        // be held by the view while the user works elsewhere.
        if (m_Drag.IsActive()) EndValueDrag();
        ExecuteCommand(Cmd::kDefinition);
    }
}

void CFuncView::focusOutEvent(QFocusEvent* pEvent) {
    // A drag ends with its window's focus: the pointer is never left hidden and captured.
    if (m_Drag.IsActive()) EndValueDrag();
    // The release may now go to another window, so the selecting state is dropped here and not
    // left waiting for it.
    m_bSelecting = false;
    CViewBase::focusOutEvent(pEvent);
}

// The drag's pointer handling is CPointerDrag's.
void CFuncView::BeginValueDrag(const QPoint& ptGlobal) {
    m_Drag.Begin(*this, ptGlobal);
}

// Each way out of a drag comes through here: the release of the right button, a right double-click
// and the loss of focus. A new way of leaving it has to call this as well.
void CFuncView::EndValueDrag() {
    m_Drag.End(*this);
}
