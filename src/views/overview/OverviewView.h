#pragma once

#include "resources/ResourceKind.h"
#include "views/common/CommandTableView.h"
#include "views/common/ViewKind.h"
#include "views/overview/OverviewEntry.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class CResource;
class QMenu;
class QTreeWidget;

// The project's home window: a tree of the memory images, the definition file and every
// parameter, map, function and checksum, filtered by the user level and kept in step
// with the document through the update hints.
class COverviewView : public CCommandTableView<COverviewView> {
    Q_OBJECT
public:
    // Top-level entries, in order: two of the project's own, then one per item kind in the
    // kinds' order (named after the kind's plural).
    enum Category {
        kMemoryFiles,
        kResourceDefinition,
        kParameters,
        kMaps,
        kFunctions,
        kChecksums,
        kPatches
    };
    static constexpr int kCategoryCount = kParameters + kResourceKindCount;
    // The overview's context pop-ups; kNoPopup for entries without one.
    enum Popup { kNoPopup = -1, kResourcePopup = 0, kCategoryPopup = 1, kMemoryPopup = 2 };

    explicit COverviewView(COrvelDoc& doc);

    void OnInitialUpdate() override;
    void OnUpdate(CDocView* pSender, int nHint, void* pObject) override;
    bool FollowsListsChanges() const override { return true; }

    // The commands the overview carries out itself (its keys and the Edit menu's Delete):
    // menu entries, keys and handlers. The rest of its menu is the project's and the
    // application's.
    static const CViewCommandTable<COverviewView>& Commands();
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
    // Every entry of an item: one per category it is listed under.
    std::vector<COverviewEntry*> FindResourceEntries(int nCategory, const void* pItem) const;
    // The group entry of a category under a kind, nullptr when there is none.
    COverviewEntry* FindGroup(int nCategory, const QString& strName) const;
    COverviewEntry* FindMemoryEntry(int nSlot) const;

    // Command numbers of the overview's context menus.
    static constexpr int kMenuView = 32835, kMenuEdit = 32834, kMenuDelete = 32836;
    static constexpr int kMenuRemove = 32837, kMenuNew = 32838, kMenuBasic = 32843;
    static constexpr int kMenuApplyPatch = 33041, kMenuRemovePatch = 33042;

    // Go to Address: selects the entry of the parameter, map or function holding the byte at
    // an address typed as the views show addresses; a message when none does or the address
    // is refused (false then, the selection stays).
    bool GoToAddress(const QString& strText);
    // The question Go to Address asks; tests replace it.
    using AddressPrompt = std::function<std::optional<QString>(QWidget* pParent)>;
    void SetAddressPrompt(AddressPrompt prompt) { m_AddressPrompt = std::move(prompt); }

protected:
    bool event(QEvent* pEvent) override;

    // The width the overview's window opens with (names of nAreaWidth's workspace).
    int OpeningWidth(int nAreaWidth) const;

private:
    void BuildTree();
    void RefitWidthToNames();
    void InsertMemoryEntry(int nSlot);
    void InsertDefinitionEntries();
    COverviewEntry* MakeResourceEntry(int nCategory, CResource* pItem);
    void InsertResourceEntry(int nCategory, CResource* pItem);
    void InsertItemsUpTo(int nLevel);
    void RemoveResourceEntries(int nAboveLevel);
    void DeleteResourceEntry(COverviewEntry* pEntry);
    // Where an item's (first) entry goes: the group of its first category, made when there
    // is none yet, or the kind's entry; AddSecondEntries lists it under its other ones.
    QTreeWidgetItem* ParentFor(int nCategory, const CResource* pItem);
    void AddSecondEntries(int nCategory, CResource* pItem);
    void DeleteSecondEntries(const CResource* pItem);
    void DeleteEmptyGroups();
    // Whether the item's entries sit under the groups of its categories.
    bool PlacedByCategories(int nCategory, const CResource* pItem) const;
    void OnItemHint(int nHint, CResource* pItem);
    void OnItemHintWhileListsChange(int nHint, CResource* pItem);
    void RebuildResourceEntries();
    void ShowContextMenu(COverviewEntry* pEntry, const QPoint& ptGlobal);
    void OnDoubleClick(QTreeWidgetItem* pItem);
    COverviewEntry* Selected() const;
    QStringList PrintLines() const;

    QTreeWidget* m_pTree;
    AddressPrompt m_AddressPrompt;
    COverviewEntry* m_pMemoryFiles = nullptr; // also the sign that the tree is built
    // Every resource entry by its item, kept current as entries come and go.
    std::unordered_map<const CResource*, COverviewEntry*> m_resourceEntries;
    // The entries of items under their second and further categories.
    std::unordered_multimap<const CResource*, COverviewEntry*> m_secondEntries;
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
    // The window width the overview last gave itself (0: none yet).
    int m_nFittedWidth = 0;
};

// The overview's menu bar (OverviewViewKind.cpp).
CMenuTable OverviewMenu();
CViewKind OverviewViewKind();
