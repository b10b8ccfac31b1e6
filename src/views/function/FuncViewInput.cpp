// CFuncView: the commands of its menus, the keys handled directly and the mouse.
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
#include "views/common/ViewCommands.h"
#include "views/common/ViewServices.h"
#include "views/function/PointText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kDragPixels = 8;
} // namespace

bool CFuncView::HandlesCommand(int nId) const {
    return FuncViewCommands().Handles(nId);
}

bool CFuncView::IsCommandEnabled(int nId) const {
    const bool bShown = m_pFunc != nullptr;
    const bool bPoints = bShown && HasImage() && Size() > 0;
    if (IsDifferenceCommand(nId)) return bShown && m_bNumeric && ReferenceSlot() > 0;
    switch (nId) {
    case FuncCmd::kNumbers:
    case FuncCmd::kGraph:
        return true;
    case Cmd::kData:
        return bPoints && m_nSelStart == m_nSelEnd;
    case FuncCmd::kCopyFrom:
        return bPoints && Document()->m_nCount > 1;
    case Cmd::kEditPaste: {
        const ValueClipboard& clip = ValueClipboard::Instance();
        return bPoints && clip.Columns() == 2 && clip.Rows() == m_nSelEnd - m_nSelStart + 1;
    }
    case Cmd::kEditPasteText: {
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        return bPoints && pData && pData->hasText();
    }
    case FuncCmd::kAutoScale:
        return true;
    case FuncCmd::kInterpolate:
        return bPoints && m_nSelEnd > m_nSelStart;
    case Cmd::kFitToData:
        return bPoints && !m_bNumeric;
    case FuncCmd::kNormalize:
    case Cmd::kDefinition:
    case FuncCmd::kHex:
        return bShown;
    default:
        return bPoints;
    }
}

bool CFuncView::IsCommandChecked(int nId) const {
    if (IsDifferenceCommand(nId))
        return m_referenceFace == (nId == FuncCmd::kShowDifference ? ReferenceFace::Difference
                                   : nId == FuncCmd::kShowDifferencePercent
                                       ? ReferenceFace::Percent
                                       : ReferenceFace::Values);
    return (nId == FuncCmd::kNumbers && m_bNumeric) || (nId == FuncCmd::kGraph && !m_bNumeric);
}

bool CFuncView::IsCommandRadio(int nId) const {
    return FuncViewCommands().IsRadio(nId);
}

void CFuncView::ExecuteCommand(int nId) {
    if (nId == FuncCmd::kNumbers || nId == FuncCmd::kGraph) {
        SetFace(nId == FuncCmd::kNumbers);
        return;
    }
    if (nId == Cmd::kFitToData) {
        FitToData();
        return;
    }
    if (!m_pFunc || !IsCommandEnabled(nId)) return;
    if (IsDifferenceCommand(nId)) {
        m_referenceFace = nId == FuncCmd::kShowDifference          ? ReferenceFace::Difference
                          : nId == FuncCmd::kShowDifferencePercent ? ReferenceFace::Percent
                                                                   : ReferenceFace::Values;
        RememberReferenceFace(Document()->Settings(), m_referenceFace);
        update();
        return;
    }
    const FuncAxis& x = m_pFunc->m_X;
    const FuncAxis& y = m_pFunc->m_Y;
    switch (nId) {
    case Cmd::kData:
        ReportRefusal(m_pFunc->EnterValue(m_nSelStart, ViewServices().ValueDialogsFor()));
        break;
    case FuncCmd::kIncY:
        AdjustSelection(0, y.m_nAdjust);
        break;
    case FuncCmd::kDecY:
        AdjustSelection(0, Geometry::Negate(y.m_nAdjust));
        break;
    case FuncCmd::kAltIncY:
        AdjustSelection(0, y.m_nAltAdjust);
        break;
    case FuncCmd::kAltDecY:
        AdjustSelection(0, Geometry::Negate(y.m_nAltAdjust));
        break;
    case FuncCmd::kIncX:
        AdjustSelection(x.m_nAdjust, 0);
        break;
    case FuncCmd::kDecX:
        AdjustSelection(Geometry::Negate(x.m_nAdjust), 0);
        break;
    case FuncCmd::kAltIncX:
        AdjustSelection(x.m_nAltAdjust, 0);
        break;
    case FuncCmd::kAltDecX:
        AdjustSelection(Geometry::Negate(x.m_nAltAdjust), 0);
        break;
    case FuncCmd::kScale:
        ReportRefusal(m_pFunc->ScaleY(m_nSelStart, m_nSelEnd, ViewServices().ValueDialogsFor()));
        break;
    case FuncCmd::kInterpolate:
        ReportRefusal(m_pFunc->InterpolateY(m_nSelStart, m_nSelEnd));
        break;
    case FuncCmd::kSmooth:
        ReportRefusal(m_pFunc->SmoothY(m_nSelStart, m_nSelEnd, ViewServices().ValueDialogsFor()));
        break;
    case Cmd::kSetValue:
    case Cmd::kAddValue:
    case Cmd::kMultiplyValue:
        ReportRefusal(m_pFunc->ChangeY(m_nSelStart, m_nSelEnd, ValueChangeOf(nId),
                                       ViewServices().ValueDialogsFor()));
        break;
    case Cmd::kEditCopy:
        CopyPointsWithText();
        break;
    case FuncCmd::kCopyFrom:
        CopyFrom();
        break;
    case Cmd::kEditPaste:
        ReportRefusal(m_pFunc->PastePoints(m_nSelStart, m_nSelEnd));
        break;
    case Cmd::kEditPasteText:
        PasteText();
        break;
    case FuncCmd::kSelectAll:
        SelectPoint(0);
        ExtendSelection(Size() - 1);
        break;
    case Cmd::kDefinition:
        m_pFunc->EditDefinition(ViewServices().DefinitionDialogsFor());
        break;
    case FuncCmd::kAutoScale:
        m_pFunc->AutoScale();
        break;
    case FuncCmd::kNormalize:
        m_pFunc->Normalize();
        break;
    case FuncCmd::kHex:
        OpenHex();
        break;
    default:
        break;
    }
}

// Copy: the raw points of memory 1 into the program's clipboard, and their engineering
// values as text onto the system clipboard.
void CFuncView::CopyPointsWithText() {
    RefreshStale();
    m_pFunc->CopyPoints(m_nSelStart, m_nSelEnd, 0);
    const int nLast = std::min(m_nSelEnd, Size() - 1);
    QApplication::clipboard()->setText(
        PointText::Format(m_Cache[0].x.data(), m_Cache[0].y.data(), m_nSelStart, nLast));
}

void CFuncView::CopyFrom() {
    CopyFromRequest request;
    request.nImages = Document()->m_nCount;
    if (!ViewServices().ValueDialogsFor().CopyFrom(request)) return;
    // Only a loaded image is copied from: a slot that holds none would paste zeros.
    const int nSlot = request.nSource + 1;
    if (nSlot < 1 || nSlot >= Document()->m_nCount || !m_pFunc) return;
    m_pFunc->CopyPoints(m_nSelStart, m_nSelEnd, nSlot);
    if (request.bPaste) ReportRefusal(m_pFunc->PastePoints(m_nSelStart, m_nSelEnd));
}

// Paste Text: y values (one column) or x and y (two columns) from the system clipboard into
// the selected points. The whole text is checked before anything is written.
void CFuncView::PasteText() {
    const PointText::Parsed parsed = PointText::Parse(QApplication::clipboard()->text());
    CUserPrompts& prompts = ViewServices().Prompts();
    if (!parsed.bOk) {
        prompts.ShowMessage(parsed.strError.toStdString());
        return;
    }
    // One selected point takes the rows from it on; a range takes exactly its own number.
    const int nSelected = m_nSelEnd - m_nSelStart + 1;
    const int nRoom = nSelected == 1 ? Size() - m_nSelStart : nSelected;
    if (parsed.Rows() > nRoom || (nSelected > 1 && parsed.Rows() != nSelected)) {
        prompts.ShowMessage(QString("The clipboard text has %1 rows; the selection holds %2 "
                                    "points.")
                                .arg(parsed.Rows())
                                .arg(nSelected == 1 ? nRoom : nSelected)
                                .toStdString());
        return;
    }
    const bool bPairs = parsed.nColumns == 2;
    ReportRefusal(m_pFunc->WritePoints(m_nSelStart, bPairs ? parsed.first.data() : nullptr,
                                       bPairs ? parsed.second.data() : parsed.first.data(),
                                       parsed.Rows()));
}

// A hex view on the table of the lower-addressed axis (y when both start together).
void CFuncView::OpenHex() {
    const FuncAxis& a =
        m_pFunc->m_X.m_nAddress < m_pFunc->m_Y.m_nAddress ? m_pFunc->m_X : m_pFunc->m_Y;
    COrvelDoc& doc = *Document();
    doc.RequestHexView(a.m_nType, a.m_nAddress, Geometry::ClampInt(Geometry::Abs(a.m_nStep)),
                       m_pFunc->PointCount());
    ViewServices().OpenView(doc, ViewKindId::kHex);
}

// --- Keys --------------------------------------------------------------------------------

// Tab and Shift+Tab belong to the view, not to focus navigation.
bool CFuncView::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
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
        m_bSelecting = true;
        const int nHit = HitTest(pt.x(), pt.y());
        if (pEvent->modifiers() & Qt::ShiftModifier)
            ExtendSelection(nHit);
        else
            SelectPoint(nHit);
    } else if (pEvent->button() == Qt::RightButton && !m_Drag.IsActive()) {
        BeginValueDrag(pEvent->globalPosition().toPoint());
    }
}

void CFuncView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_Drag.IsActive() && (pEvent->buttons() & Qt::RightButton)) {
        const QPoint pt = pEvent->globalPosition().toPoint();
        const int dx = pt.x() - m_Drag.Centre().x();
        const int dy = m_Drag.Centre().y() - pt.y();
        const int nStepsX = dx / kDragPixels, nStepsY = dy / kDragPixels;
        if (nStepsX == 0 && nStepsY == 0) return;
        if (m_pFunc) {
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
    if (m_bSelecting && (pEvent->buttons() & Qt::LeftButton)) {
        const QPoint pt = pEvent->position().toPoint();
        ExtendSelection(HitTest(pt.x(), pt.y()));
    }
}

void CFuncView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && m_bSelecting) {
        const QPoint pt = pEvent->position().toPoint();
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
        SelectPoint(nHit);
        CChangeStep step(*Document(), "Data"); // one value entry, one step
        ExecuteCommand(Cmd::kData);
    } else if (pEvent->button() == Qt::RightButton) {
        if (m_Drag.IsActive()) EndValueDrag();
        ExecuteCommand(Cmd::kDefinition);
    }
}

void CFuncView::focusOutEvent(QFocusEvent* pEvent) {
    // A drag ends with its window's focus: the pointer is never left hidden and captured.
    if (m_Drag.IsActive()) EndValueDrag();
    m_bSelecting = false;
    CViewBase::focusOutEvent(pEvent);
}

// The drag's pointer handling is CPointerDrag's.
void CFuncView::BeginValueDrag(const QPoint& ptGlobal) {
    m_Drag.Begin(*this, ptGlobal);
}

void CFuncView::EndValueDrag() {
    m_Drag.End(*this);
}
