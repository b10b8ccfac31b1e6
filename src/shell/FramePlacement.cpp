#include "shell/FramePlacement.h"

#include "views/common/ViewFrameFit.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

constexpr QSize kMinClient(200, 100);
// The client size of a view that has not sized its window: a few lines of a list.
constexpr QSize kDefaultClient(360, 240);

bool CoversCorner(const QMdiSubWindow* pFrame, QPoint corner) {
    const QList<QMdiSubWindow*> windows = pFrame->mdiArea()->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [&](const QMdiSubWindow* pOther) {
        return pOther != pFrame && pOther->isVisible() && !pOther->isMinimized() &&
               pOther->pos() == corner;
    });
}

} // namespace

void PlaceNewFrame(QMdiSubWindow* pFrame) {
    QMdiArea* pArea = pFrame ? pFrame->mdiArea() : nullptr;
    if (!pArea || pFrame->isMaximized() || pFrame->isMinimized() || !pFrame->widget()) return;
    const QMargins m = pFrame->contentsMargins();
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    QSize client = pFrame->widget()->size();
    // A view short on both sides never sized its window; one short on one side only, such
    // as a table of three lines, gets just the least usable size.
    if (client.width() < kMinClient.width() && client.height() < kMinClient.height())
        client = client.expandedTo(kDefaultClient);
    client = client.expandedTo(kMinClient);
    QRect rc(pFrame->pos(), client + extra);

    const int nStep = std::max(20, m.top());
    const QSize area = pArea->contentsRect().size();
    for (int i = 0; i < 32 && CoversCorner(pFrame, rc.topLeft()); ++i)
        rc.translate(nStep, nStep);
    // A cascaded window gives up size before it gives up its place, as long as its client
    // area stays usable.
    const QSize least = kMinClient + extra;
    if (rc.right() >= area.width()) rc.setWidth(std::max(least.width(), area.width() - rc.left()));
    if (rc.bottom() >= area.height())
        rc.setHeight(std::max(least.height(), area.height() - rc.top()));
    pFrame->setGeometry(rc);
    KeepFrameInWorkspace(pFrame);
}
