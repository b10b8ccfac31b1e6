#pragma once

#include <QContextMenuEvent>
#include <QTreeWidget>

#include <functional>

// The overview's tree: the context-menu key opens the menu below the selected entry.
class COverviewTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void(QContextMenuEvent*)> m_onContextMenu;
    // The width the expanded entries' names need, with their indentation.
    int NamesWidth() const { return sizeHintForColumn(0); }

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override {
        if (m_onContextMenu) m_onContextMenu(pEvent);
    }

    // Dotted lines between the entries and at the root, and a box with a plus or minus
    // sign on every entry that has children.
    void drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const override;
};
