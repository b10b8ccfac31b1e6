#pragma once

#include "resources/ResourceKind.h"
#include "views/common/ViewBase.h"
#include "views/common/ViewKind.h"

#include <QTreeWidgetItem>

#include <unordered_map>
#include <vector>

class CResource;
class QMenu;
class QTreeWidget;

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

// The project's home window: a tree of the memory images, the definition file and every
// parameter, map, function and checksum, filtered by the user level and kept in step
// with the document through the update hints.
class COverviewView : public CViewBase {
    Q_OBJECT
public:
    // Top-level entries, in order: two of the project's own, then one per item kind in the
    // kinds' order (named after the kind's plural).
    enum Category { kMemoryFiles, kResourceDefinition, kParameters, kMaps, kFunctions, kChecksums };
    static constexpr int kCategoryCount = kParameters + kResourceKindCount;
    // The overview's context pop-ups; kNoPopup for entries without one.
    enum Popup { kNoPopup = -1, kResourcePopup = 0, kCategoryPopup = 1, kMemoryPopup = 2 };

    explicit COverviewView(COrvelDoc& doc);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    bool FollowsListsChanges() const override { return true; }
    void OnFontChange(int nWhich) override;

    bool HandlesCommand(int nId) const override;
    void ExecuteCommand(int nId) override;
    bool CanPrint() const override { return true; }
    int PrintPageCount(QPainter& painter, const QRect& rcPage) override;
    void PrintPage(QPainter& painter, const QRect& rcPage, int nPage) override;
    void PaintView(QPainter& painter, const QRect& rcArea) override;

    QTreeWidget* Tree() const { return m_pTree; }
    COverviewEntry* Category(int nCategory) const;
    int PopupFor(const COverviewEntry* pEntry) const;
    // The context menu of an entry (nullptr when it has none); the caller owns it.
    QMenu* MakeContextMenu(COverviewEntry* pEntry);
    // Carries out a context-menu or key command (View, Edit, Delete, Remove, New, levels)
    // on the entry.
    void RunEntryCommand(int nCommand, COverviewEntry* pEntry);
    // The entry of an item or of a memory slot, nullptr when it has none.
    COverviewEntry* FindResourceEntry(int nCategory, const void* pItem) const;
    COverviewEntry* FindMemoryEntry(int nSlot) const;

    // Command numbers of the overview's context menus.
    static constexpr int kMenuView = 32835, kMenuEdit = 32834, kMenuDelete = 32836;
    static constexpr int kMenuRemove = 32837, kMenuNew = 32838, kMenuBasic = 32843;

protected:
    bool event(QEvent* pEvent) override;

private:
    void BuildTree();
    void InsertMemoryEntry(int nSlot);
    void InsertDefinitionEntries();
    COverviewEntry* MakeResourceEntry(int nCategory, CResource* pItem);
    void InsertResourceEntry(int nCategory, CResource* pItem);
    void InsertItemsUpTo(int nLevel);
    void RemoveResourceEntries(int nAboveLevel);
    void DeleteResourceEntry(COverviewEntry* pEntry);
    void OnItemHint(int nHint, CResource* pItem);
    void OnItemHintWhileListsChange(int nHint, CResource* pItem);
    void RebuildResourceEntries();
    void ShowContextMenu(COverviewEntry* pEntry, const QPoint& ptGlobal);
    void OnDoubleClick(QTreeWidgetItem* pItem);
    COverviewEntry* Selected() const;
    QStringList PrintLines() const;

    QTreeWidget* m_pTree;
    COverviewEntry* m_pMemoryFiles = nullptr; // also the sign that the tree is built
    // Every resource entry by its item, kept current as entries come and go.
    std::unordered_map<const CResource*, COverviewEntry*> m_resourceEntries;
    // Between hints 140 and 141 (OnItemHintWhileListsChange): entries of items that went
    // hold no item; entries made for items that came are not yet in the tree; orphans are
    // entries dropped from m_resourceEntries, still in the tree.
    bool m_bListsChanging = false;
    std::vector<COverviewEntry*> m_orphanEntries;
    // The entry a deferred open (ViewEvent::kDeferredOpen) is for.
    COverviewEntry::Kind m_pendingKind = COverviewEntry::kCategory;
    int m_nPendingCategory = -1;
    const void* m_pPendingItem = nullptr;
    int m_nPendingSlot = -1;
};

CViewKind OverviewViewKind();
