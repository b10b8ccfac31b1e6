#include "views/ViewFrameFit.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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
