#pragma once

#include <QTreeWidgetItem>

class CResource;

// One entry of the overview tree. Resource entries fetch the item's name each time they
// are drawn; memory entries hold their slot index; the picture is a state picture number.
class COverviewEntry : public QTreeWidgetItem {
public:
    enum Kind { kCategory, kMemory, kResDef, kResource };
    static constexpr int kPictureRole = Qt::UserRole + 1;

    COverviewEntry(Kind kind, int nCategory) : m_kind(kind), m_nCategory(nCategory) {}
    QVariant data(int nColumn, int nRole) const override;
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
