#pragma once

#include <QTreeWidgetItem>

class CResource;

// One entry of the overview tree. Resource entries fetch the item's name each time they
// are drawn; memory entries hold their slot index; the picture is a state picture number.
// A group entry is one of the definition's categories under a kind: an item listed under
// categories has an entry under each of them, an item without one sits under its kind.
// A flag's entry is a switch: a check box showing its state on memory 1.
class COverviewEntry : public QTreeWidgetItem {
public:
    enum Kind { kCategory, kMemory, kResDef, kResource, kGroup };
    static constexpr int kPictureRole = Qt::UserRole + 1;

    COverviewEntry(Kind kind, int nCategory) : m_kind(kind), m_nCategory(nCategory) {}
    QVariant data(int nColumn, int nRole) const override;
    // A flag's check box sets or clears the flag in memory 1, one step of the history; the
    // box always shows the flag's state, read anew each time it is drawn.
    void setData(int nColumn, int nRole, const QVariant& value) override;
    // A resource entry's item, its level's picture and, for a flag, its check box.
    void SetItem(CResource* pItem);
    // Redraws the entry, fetching the item's name again (a changed value of a private
    // role makes the tree announce the change for column 0).
    void Refresh() { setData(0, Qt::UserRole + 2, ++m_nRefresh); }

    Kind m_kind;
    int m_nCategory;              // top-level position of the category it belongs to
    int m_nSlot = -1;             // memory entries: 0-based slot index
    CResource* m_pItem = nullptr; // resource entries
    int m_nPicture = 0;

private:
    int m_nRefresh = 0;
};
