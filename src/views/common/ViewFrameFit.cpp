#include "views/common/ViewFrameFit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

void Fit(QWidget* pView, QSize client, int nLeft) {
    auto* pFrame = qobject_cast<QMdiSubWindow*>(pView->parentWidget());
    if (client.width() < 0) client.setWidth(pView->width());
    if (client.height() < 0) client.setHeight(pView->height());
    if (!pFrame) {
        pView->resize(client);
        return;
    }
    if (pFrame->isMaximized() || pFrame->isMinimized()) return;
    // The frame's borders and caption: the margins the frame keeps around its widget.
    const QMargins m = pFrame->contentsMargins();
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    pFrame->resize(client + extra);
    if (nLeft >= 0) pFrame->move(nLeft, pFrame->y());
    KeepFrameInWorkspace(pFrame);
}

} // namespace

void FitFrameToClient(QWidget* pView, QSize client, int nLeft) {
    Fit(pView, client, nLeft);
    // Before the first show the frame has not placed the view yet: fit again once it has.
    QPointer<QWidget> pGuard(pView);
    QTimer::singleShot(0, pView, [pGuard, client, nLeft] {
        if (pGuard) Fit(pGuard, client, nLeft);
    });
}

void KeepFrameInWorkspace(QMdiSubWindow* pFrame) {
    QMdiArea* pArea = pFrame ? pFrame->mdiArea() : nullptr;
    if (!pArea || pFrame->isMaximized() || pFrame->isMinimized()) return;
    // The area inside the workspace's border; its scroll bars only show while some window
    // reaches past it.
    const QSize area = pArea->contentsRect().size();
    if (area.width() <= 0 || area.height() <= 0) return;
    QRect rc = pFrame->geometry();
    rc.setWidth(std::min(rc.width(), area.width()));
    rc.setHeight(std::min(rc.height(), area.height()));
    rc.moveLeft(std::clamp(rc.left(), 0, area.width() - rc.width()));
    rc.moveTop(std::clamp(rc.top(), 0, area.height() - rc.height()));
    if (rc != pFrame->geometry()) pFrame->setGeometry(rc);
}
