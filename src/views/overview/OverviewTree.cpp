/*
 * Paints the branch area left of a row: the row's own connector, the lines of its ancestors
 * passing through, then the expand box on top.
 */
#include "views/overview/OverviewTree.h"

#include <QPainter>

void COverviewTree::drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const {
    const int nIndent = indentation();
    // QRect::right() is the last pixel inside, hence the 1: with right 59 and indentation 20, the
    // row's own column starts at 40 and its line runs at 50.
    const int nOwnLeft = rect.right() + 1 - nIndent;
    const int nMidY = rect.center().y();
    const QColor crLine(128, 128, 128);
    p->save();
    p->setPen(QPen(crLine, 1, Qt::DotLine));
    const int cx = nOwnLeft + nIndent / 2;
    const bool bFirstRoot = !index.parent().isValid() && index.row() == 0;
    const bool bHasNext = index.sibling(index.row() + 1, 0).isValid();
    // The first root has nothing above it and a last sibling nothing below, so their lines stop at
    // the middle.
    p->drawLine(cx, bFirstRoot ? nMidY : rect.top(), cx, bHasNext ? rect.bottom() : nMidY);
    p->drawLine(cx, nMidY, nOwnLeft + nIndent - 3, nMidY);
    int ax = nOwnLeft - nIndent;
    // Each ancestor lies one indentation further left; its line continues only if it has a later
    // sibling.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (parent.sibling(parent.row() + 1, 0).isValid())
            p->drawLine(ax + nIndent / 2, rect.top(), ax + nIndent / 2, rect.bottom());
        ax -= nIndent;
    }
    if (model()->hasChildren(index)) {
        const QRect box(cx - 4, nMidY - 4, 8, 8);
        p->setPen(QPen(crLine, 1));
        p->fillRect(box, Qt::white);
        p->drawRect(box);
        p->setPen(QPen(Qt::black, 1));
        p->drawLine(cx - 2, nMidY, cx + 2, nMidY);
        if (!isExpanded(index)) p->drawLine(cx, nMidY - 2, cx, nMidY + 2);
    }
    p->restore();
}
