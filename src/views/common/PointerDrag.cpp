/*
 * Turns pointer movement into whole steps and keeps the hidden pointer from running into a screen
 * edge. Begin grabs the mouse and opens a history step, MeasureDragStep splits the distance from
 * Centre(), and Recentre carries the unspent pixels over. End must follow each Begin, or the mouse
 * grab and the history step stay open.
 */
#include "views/common/PointerDrag.h"

#include "document/OrvelDoc.h"
#include "views/common/ViewBase.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
QPoint ScreenCentre(const QWidget& view) {
    const QScreen* pScreen = view.screen() ? view.screen() : QGuiApplication::primaryScreen();
    const QRect rcScreen = pScreen ? pScreen->geometry() : QRect(0, 0, 1024, 768);
    return QPoint(rcScreen.width() / 2, rcScreen.height() / 2);
}
} // namespace

void CPointerDrag::Begin(CViewBase& view, const QPoint& ptGlobal) {
    m_bActive = true;
    view.Document()->BeginStep("Drag"); // the whole drag is one step of the history
    m_bWarped = false;
    view.grabMouse();
    view.setCursor(Qt::BlankCursor);
    m_ptStart = ptGlobal;
    m_ptCentre = ptGlobal;
}

void CPointerDrag::End(CViewBase& view) {
    m_bActive = false;
    view.Document()->EndStep();
    view.releaseMouse();
    view.unsetCursor();
    if (m_bWarped) QCursor::setPos(m_ptStart);
}

void CPointerDrag::Recentre(const QWidget& view, const QPoint& ptGlobal, int nRestX, int nRestY) {
    const QPoint ptCentre = m_bWarped ? m_ptCentre : ScreenCentre(view);
    // nRestY counts upward while screen y grows downward, hence the minus.
    const QPoint ptBack(ptCentre.x() + nRestX, ptCentre.y() - nRestY);
    QCursor::setPos(ptBack);
    m_bWarped = true;
    // If the pointer didn't arrive, the centre moves instead: at y 381 with a rest of 3 it becomes
    // 384, so the next measurement still starts with those 3 pixels.
    m_ptCentre =
        QCursor::pos() == ptBack ? ptCentre : QPoint(ptGlobal.x() - nRestX, ptGlobal.y() + nRestY);
}

CDragStep MeasureDragStep(int nCentreX, int nCentreY, int nX, int nY) {
    CDragStep step;
    const int dy = nCentreY - nY;
    const int dx = nX - nCentreX;
    // Division and remainder both truncate toward zero: dy = -19 gives -2 steps and a rest of -3,
    // and -2 * 8 - 3 is -19 again.
    step.nSteps = dy / CDragStep::kPixels;
    step.nRestY = dy % CDragStep::kPixels;
    step.nRestX = dx % CDragStep::kPixels;
    step.bAny = dy / CDragStep::kPixels != 0 || dx / CDragStep::kPixels != 0;
    return step;
}
