#pragma once

#include "views/common/CommandTableView.h"
#include "views/common/ViewKind.h"

class CDifferences;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The list of what differs between memory 1 and a reference slot: one row per differing
// parameter, map or function (name, kind, address, count of differing values, largest
// change in units and in percent) and one per run of differing bytes that no item covers.
// A choice of the reference slot and of the order sits above the list. Enter or a
// double-click shows the row's item with its differing cells selected, or the hex view
// at the range; "Copy From Reference" writes the reference's values of the selected rows
// into memory 1 as one step.
class CDiffView : public CCommandTableView<CDiffView> {
    Q_OBJECT
public:
    explicit CDiffView(COrvelDoc& doc, QWidget* pParent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;

    // The commands of the list: menu entries, keys, enable rules and handlers.
    static const CViewCommandTable<CDiffView>& Commands();

    bool CanPrint() const override { return true; }
    void PaintView(QPainter& painter, const QRect& rcArea) override;
    int PrintPageCount(QPainter& painter, const QRect& rcPage) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;
    // "address": rows by address; "change" (the default) the largest change first.
    bool SetRenderFace(const QString& strMode) override;

    QTreeWidget* Tree() const { return m_pTree; }
    QComboBox* ReferenceChoice() const { return m_pReference; }
    QComboBox* OrderChoice() const { return m_pOrder; }
    // The text shown instead of the list when nothing differs; empty while rows are shown.
    QString EmptyText() const;
    // Rebuilds the rows now (otherwise they are rebuilt once per turn of the event loop).
    void RefreshNow();

private:
    CDifferences& Diff() const;
    void ScheduleRefresh();
    void FillReferenceChoice();
    void ShowRow(QTreeWidgetItem* pRow);
    void CopyFromReference();
    QStringList TextLines() const;

    QComboBox* m_pReference;
    QComboBox* m_pOrder;
    QTreeWidget* m_pTree;
    QLabel* m_pEmpty;
    bool m_bRefreshPending = false;
    unsigned m_nShownGeneration = 0;
};

CViewKind DiffViewKind();
