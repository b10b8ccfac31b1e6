#include "views/overview/OverviewView.h"

#include "views/overview/NameSizeDelegate.h"
#include "views/overview/OverviewTree.h"

#include "base/HintPayload.h"
#include "base/UserPrompts.h"
#include "document/ItemBytes.h"
#include "document/OrvelDoc.h"
#include "resources/ItemHint.h"
#include "resources/ItemKinds.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "resources/Resource.h"
#include "resources/Scaling.h"
#include "views/common/CommandIds.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ItemDescription.h"
#include "views/common/StatePictures.h"
#include "views/common/TypedAddress.h"
#include "views/common/ViewCommands.h"
#include "views/common/ViewEvents.h"
#include "views/common/ViewServices.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The first two categories; the kinds' categories follow, named after their kinds.
const char* const kOwnCategoryTexts[COverviewView::kParameters] = {"Memory Files",
                                                                   "Resource Definition"};

// The resource categories (from kParameters on) list the kinds in their order.
ResourceKind KindOfCategory(int nCategory) {
    return static_cast<ResourceKind>(nCategory - COverviewView::kParameters);
}
int CategoryOfKind(ResourceKind kind) {
    return COverviewView::kParameters + static_cast<int>(kind);
}
bool IsKindCategory(int nCategory) {
    return nCategory >= COverviewView::kParameters && nCategory < COverviewView::kCategoryCount;
}
QString CategoryText(int nCategory) {
    if (!IsKindCategory(nCategory)) return kOwnCategoryTexts[nCategory];
    const std::string_view plural = KindTraits(KindOfCategory(nCategory)).strPlural;
    return QString::fromUtf8(plural.data(), static_cast<qsizetype>(plural.size()));
}
// The question before a delete names the entry it is about: Delete "Idle Speed"?
std::string DeleteQuestion(const QTreeWidgetItem* pEntry) {
    return "Delete \"" + pEntry->text(0).toStdString() + "\"?";
}

} // namespace

COverviewView::COverviewView(COrvelDoc& doc) : CCommandTableView(&doc) {
    auto* pTree = new COverviewTree(this);
    m_pTree = pTree;
    m_AddressPrompt = AskAddress;
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setItemsExpandable(true);
    m_pTree->setUniformRowHeights(true);
    // The tree names things in the desktop's own font, as the menus and title bars do; the
    // text font is the one of the views that lay out values and text in columns.
    m_pTree->setItemDelegate(new CNameSizeDelegate(m_pTree));
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long paths scroll sideways instead of being cut short.
    m_pTree->setTextElideMode(Qt::ElideNone);
    m_pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The header is hidden, so its label gets no size and the column is as wide as the names
    // alone; otherwise the header would measure its label, in bold, which loads a font the
    // overview never shows.
    m_pTree->headerItem()->setSizeHint(0, QSize(0, 0));
    m_pTree->header()->setStretchLastSection(false);
    pTree->m_onContextMenu = [this](QContextMenuEvent* pEvent) {
        COverviewEntry* pEntry = nullptr;
        QPoint ptGlobal;
        if (pEvent->reason() == QContextMenuEvent::Mouse) {
            pEntry = static_cast<COverviewEntry*>(m_pTree->itemAt(pEvent->pos()));
            if (pEntry) m_pTree->setCurrentItem(pEntry);
            ptGlobal = pEvent->globalPos();
        } else {
            pEntry = Selected();
            if (pEntry)
                ptGlobal =
                    m_pTree->viewport()->mapToGlobal(m_pTree->visualItemRect(pEntry).bottomLeft());
        }
        if (pEntry) ShowContextMenu(pEntry, ptGlobal);
    };
    // The selected item's description in the status bar.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* pCurrent) {
        const auto* pEntry = static_cast<const COverviewEntry*>(pCurrent);
        if (pEntry && pEntry->m_kind == COverviewEntry::kResource && pEntry->m_pItem)
            ViewServices().ShowStatusMessage(ItemStatusText(*pEntry->m_pItem));
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pItem, int) { OnDoubleClick(pItem); });
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pTree);
    setFocusProxy(m_pTree);
}

COverviewEntry* COverviewView::Category(int nCategory) const {
    return nCategory >= 0 && nCategory < m_pTree->topLevelItemCount()
               ? static_cast<COverviewEntry*>(m_pTree->topLevelItem(nCategory))
               : nullptr;
}

COverviewEntry* COverviewView::Selected() const {
    return static_cast<COverviewEntry*>(m_pTree->currentItem());
}

// --- Building --------------------------------------------------------------------------

void COverviewView::OnInitialUpdate() {
    BuildTree();
    SetCaptionSuffix("Overview");
    // A tall strip at the left edge of the workspace.
    if (auto* pFrame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* pArea = pFrame->mdiArea()) {
            m_nFittedWidth = OpeningWidth(pArea->viewport()->width());
            pFrame->setGeometry(0, 0, m_nFittedWidth, std::max(200, pArea->viewport()->height()));
        }
}

// As wide as the longest names the tree shows (its expanded entries), so that they read
// whole; never narrower than the strip it always was, never wider than a third of the
// workspace, which stays for the item windows.
int COverviewView::OpeningWidth(int nAreaWidth) const {
    constexpr int kLeastWidth = 250;
    int nFrame = 0;
    if (const QWidget* pFrame = parentWidget()) {
        const QMargins m = pFrame->contentsMargins();
        nFrame = m.left() + m.right();
    }
    const int nNames = static_cast<const COverviewTree*>(m_pTree)->NamesWidth() +
                       2 * m_pTree->frameWidth() +
                       m_pTree->verticalScrollBar()->sizeHint().width() + nFrame;
    return std::max(kLeastWidth, std::min(nNames, nAreaWidth / 3));
}

// A definition loaded into an open overview widens it as opening would, unless the user
// has given the window a width of their own since.
void COverviewView::RefitWidthToNames() {
    auto* pFrame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* pArea = pFrame ? pFrame->mdiArea() : nullptr;
    if (!pArea || pFrame->isMaximized() || pFrame->isMinimized() ||
        pFrame->width() != m_nFittedWidth)
        return;
    m_nFittedWidth = OpeningWidth(pArea->viewport()->width());
    pFrame->resize(m_nFittedWidth, pFrame->height());
}

void COverviewView::BuildTree() {
    m_resourceEntries.clear();
    m_secondEntries.clear();
    m_pTree->clear();
    for (int i = 0; i < kCategoryCount; ++i) {
        auto* pEntry = new COverviewEntry(COverviewEntry::kCategory, i);
        pEntry->setText(0, CategoryText(i));
        m_pTree->addTopLevelItem(pEntry);
        pEntry->setExpanded(true); // entries added later show at once
    }
    m_pMemoryFiles = Category(kMemoryFiles);
    const COrvelDoc& doc = *Document();
    for (int i = 0; i < doc.m_nCount; ++i)
        InsertMemoryEntry(i);
    if (!doc.m_strResDefPath.empty()) InsertDefinitionEntries();
    InsertItemsUpTo(doc.m_nLevel);
}

void COverviewView::InsertMemoryEntry(int nSlot) {
    const COrvelDoc& doc = *Document();
    if (nSlot < 0 || nSlot >= CMemorySet::kMaxImages) return;
    auto* pEntry = new COverviewEntry(COverviewEntry::kMemory, kMemoryFiles);
    pEntry->m_nSlot = nSlot;
    pEntry->m_nPicture = doc.m_Image[nSlot].m_nNumber;
    pEntry->setText(
        0, QString("%1 - %2").arg(nSlot + 1).arg(DisplayText(doc.m_Image[nSlot].m_strPath)));
    m_pMemoryFiles->addChild(pEntry);
}

void COverviewView::InsertDefinitionEntries() {
    const COrvelDoc& doc = *Document();
    COverviewEntry* pCategory = Category(kResourceDefinition);
    // A definition is named once per project; a second hint 20 replaces, never doubles.
    qDeleteAll(pCategory->takeChildren());
    if (doc.m_strResDefPath.empty()) return; // none named (an import taken back)
    auto orUnknown = [](const std::string& s) {
        return s.empty() ? QString("unknown") : DisplayText(s);
    };
    const QString texts[3] = {
        DisplayText(doc.m_strResDefPath),
        QString::fromUtf8("Copyright © %1").arg(orUnknown(doc.m_strCopyright)),
        QString("Version %1").arg(orUnknown(doc.m_strVersion))};
    for (const QString& strText : texts) {
        auto* pEntry = new COverviewEntry(COverviewEntry::kResDef, kResourceDefinition);
        pEntry->setText(0, strText);
        pCategory->addChild(pEntry);
    }
}

COverviewEntry* COverviewView::MakeResourceEntry(int nCategory, CResource* pItem) {
    auto* pEntry = new COverviewEntry(COverviewEntry::kResource, nCategory);
    pEntry->SetItem(pItem);
    m_resourceEntries[pItem] = pEntry;
    return pEntry;
}

void COverviewView::InsertResourceEntry(int nCategory, CResource* pItem) {
    if (COverviewEntry* pOld = FindResourceEntry(nCategory, pItem)) DeleteResourceEntry(pOld);
    ParentFor(nCategory, pItem)->addChild(MakeResourceEntry(nCategory, pItem));
    AddSecondEntries(nCategory, pItem);
}

QTreeWidgetItem* COverviewView::ParentFor(int nCategory, const CResource* pItem) {
    COverviewEntry* pKind = Category(nCategory);
    if (pItem->m_categories.empty()) return pKind;
    const QString strName = DisplayText(pItem->m_categories.front());
    if (COverviewEntry* pGroup = FindGroup(nCategory, strName)) return pGroup;
    // Groups come first, in alphabetical order; items without a category follow.
    auto* pGroup = new COverviewEntry(COverviewEntry::kGroup, nCategory);
    pGroup->setText(0, strName);
    int nAt = 0;
    while (nAt < pKind->childCount()) {
        const auto* pChild = static_cast<const COverviewEntry*>(pKind->child(nAt));
        if (pChild->m_kind != COverviewEntry::kGroup ||
            QString::localeAwareCompare(pChild->text(0), strName) > 0)
            break;
        ++nAt;
    }
    pKind->insertChild(nAt, pGroup);
    pGroup->setExpanded(true);
    return pGroup;
}

void COverviewView::AddSecondEntries(int nCategory, CResource* pItem) {
    std::vector<std::string> done = {pItem->m_categories.empty() ? std::string()
                                                                 : pItem->m_categories.front()};
    for (size_t i = 1; i < pItem->m_categories.size(); ++i) {
        const std::string& strCategory = pItem->m_categories[i];
        if (std::find(done.begin(), done.end(), strCategory) != done.end()) continue;
        done.push_back(strCategory);
        // The group of a further category, found or made as a first category's is.
        CParamRes probe(nullptr);
        probe.m_categories = {strCategory};
        QTreeWidgetItem* pGroup = ParentFor(nCategory, &probe);
        auto* pEntry = new COverviewEntry(COverviewEntry::kResource, nCategory);
        pEntry->SetItem(pItem);
        pGroup->addChild(pEntry);
        m_secondEntries.emplace(pItem, pEntry);
    }
}

void COverviewView::DeleteSecondEntries(const CResource* pItem) {
    const auto range = m_secondEntries.equal_range(pItem);
    for (auto it = range.first; it != range.second; ++it)
        delete it->second;
    m_secondEntries.erase(range.first, range.second);
}

void COverviewView::DeleteEmptyGroups() {
    for (int c = kParameters; c < kCategoryCount; ++c) {
        COverviewEntry* pKind = Category(c);
        for (int i = pKind->childCount() - 1; i >= 0; --i) {
            const auto* pChild = static_cast<const COverviewEntry*>(pKind->child(i));
            if (pChild->m_kind == COverviewEntry::kGroup && pChild->childCount() == 0)
                delete pChild;
        }
    }
}

COverviewEntry* COverviewView::FindGroup(int nCategory, const QString& strName) const {
    const COverviewEntry* pKind = Category(nCategory);
    if (!pKind) return nullptr;
    for (int i = 0; i < pKind->childCount(); ++i) {
        auto* pChild = static_cast<COverviewEntry*>(pKind->child(i));
        if (pChild->m_kind != COverviewEntry::kGroup) break;
        if (pChild->text(0) == strName) return pChild;
    }
    return nullptr;
}

std::vector<COverviewEntry*> COverviewView::FindResourceEntries(int nCategory,
                                                                const void* pItem) const {
    std::vector<COverviewEntry*> entries;
    COverviewEntry* pFirst = FindResourceEntry(nCategory, pItem);
    if (!pFirst) return entries;
    entries.push_back(pFirst);
    const auto range = m_secondEntries.equal_range(static_cast<const CResource*>(pItem));
    for (auto it = range.first; it != range.second; ++it)
        entries.push_back(it->second);
    return entries;
}

bool COverviewView::PlacedByCategories(int nCategory, const CResource* pItem) const {
    QStringList groups, categories;
    for (const COverviewEntry* pEntry : FindResourceEntries(nCategory, pItem))
        if (pEntry->parent() && pEntry->parent() != Category(nCategory))
            groups << pEntry->parent()->text(0);
    for (const std::string& strCategory : pItem->m_categories)
        if (!categories.contains(DisplayText(strCategory))) categories << DisplayText(strCategory);
    return groups == categories;
}

void COverviewView::InsertItemsUpTo(int nLevel) {
    const COrvelDoc& doc = *Document();
    size_t nItems = m_resourceEntries.size();
    for (ResourceKind kind : kResourceKinds)
        nItems += doc.ItemCount(kind);
    m_resourceEntries.reserve(nItems);
    for (ResourceKind kind : kResourceKinds) {
        const int nCategory = CategoryOfKind(kind);
        QList<QTreeWidgetItem*> entries;
        for (size_t i = 0; i < doc.ItemCount(kind); ++i)
            if (CResource* pItem = doc.ItemAt(kind, i); pItem->m_nLevel <= nLevel)
                if (!FindResourceEntry(nCategory, pItem)) {
                    if (pItem->m_categories.empty()) {
                        entries.append(MakeResourceEntry(nCategory, pItem));
                    } else {
                        ParentFor(nCategory, pItem)->addChild(MakeResourceEntry(nCategory, pItem));
                        AddSecondEntries(nCategory, pItem);
                    }
                }
        Category(nCategory)->addChildren(entries); // one insertion for the tree
    }
}

void COverviewView::RemoveResourceEntries(int nAboveLevel) {
    std::vector<COverviewEntry*> going;
    for (const auto& [pItem, pEntry] : m_resourceEntries)
        if (pItem && pItem->m_nLevel > nAboveLevel) going.push_back(pEntry);
    for (COverviewEntry* pEntry : going)
        DeleteResourceEntry(pEntry);
    DeleteEmptyGroups();
}

void COverviewView::DeleteResourceEntry(COverviewEntry* pEntry) {
    if (!pEntry) return;
    DeleteSecondEntries(pEntry->m_pItem);
    auto it = m_resourceEntries.find(pEntry->m_pItem);
    if (it != m_resourceEntries.end() && it->second == pEntry) m_resourceEntries.erase(it);
    QTreeWidgetItem* pParent = pEntry->parent();
    delete pEntry;
    if (pParent && static_cast<COverviewEntry*>(pParent)->m_kind == COverviewEntry::kGroup &&
        pParent->childCount() == 0)
        delete pParent;
}

// The entries after a change of many items: those of the items that stayed or came (an
// item that went and came back, as in a sort, keeps its entry), in list order; the entries
// of the items that went are deleted. Where a kind's items all sit directly under their
// category and fill at least the rows it had, the rows stay in the tree and take their new
// items in place (a sort moves no row, so the tree is not laid out again, and the repaint
// below fetches the rows' new names); otherwise the entries are put back in one insertion
// per category.
void COverviewView::RebuildResourceEntries() {
    const COrvelDoc& doc = *Document();
    COverviewEntry* pCurrent = Selected();
    const CResource* pCurrentItem =
        pCurrent && pCurrent->m_kind == COverviewEntry::kResource ? pCurrent->m_pItem : nullptr;
    bool bCurrentRowKept = false;
    // Category groups and the second entries are made again below.
    for (auto& [pItem, pEntry] : m_secondEntries)
        delete pEntry;
    m_secondEntries.clear();
    // Entries that are deleted at the end unless they are in the tree again: the orphans,
    // the entries of the items that went, and those whose items took over a row.
    std::vector<COverviewEntry*> loose = std::move(m_orphanEntries);
    m_orphanEntries.clear();
    std::erase_if(m_resourceEntries, [&loose](const auto& slot) {
        if (slot.second->m_pItem == slot.first) return false;
        loose.push_back(slot.second);
        return true;
    });
    using Slot = decltype(m_resourceEntries)::iterator;
    for (ResourceKind kind : kResourceKinds) {
        const int nCategory = CategoryOfKind(kind);
        COverviewEntry* pKind = Category(nCategory);
        // The listed items that keep or get an entry, in list order (an entry's item may be
        // changed below, so the item is kept beside its slot).
        std::vector<std::pair<CResource*, Slot>> live;
        live.reserve(doc.ItemCount(kind));
        bool bGrouped = false;
        for (size_t i = 0; i < doc.ItemCount(kind); ++i) {
            CResource* pItem = doc.ItemAt(kind, i);
            auto it = m_resourceEntries.find(pItem);
            if (it == m_resourceEntries.end()) continue;
            live.emplace_back(pItem, it);
            bGrouped = bGrouped || !pItem->m_categories.empty();
        }
        const size_t nRows = static_cast<size_t>(pKind->childCount());
        const bool bInPlace =
            !bGrouped && nRows <= live.size() &&
            (nRows == 0 ||
             static_cast<COverviewEntry*>(pKind->child(0))->m_kind != COverviewEntry::kGroup);
        if (bInPlace) {
            QList<QTreeWidgetItem*> appended;
            bool bSameNames = true; // the rows show the same items, maybe in another order
            for (size_t r = 0; r < live.size(); ++r) {
                auto& [pItem, slot] = live[r];
                COverviewEntry* pEntry = slot->second;
                if (r < nRows) {
                    auto* pRow = static_cast<COverviewEntry*>(pKind->child(static_cast<int>(r)));
                    if (pRow != pEntry) {
                        if (!pEntry->parent()) {
                            loose.push_back(pEntry); // made during the change
                            bSameNames = false;
                        }
                        slot->second = pEntry = pRow;
                    }
                    bCurrentRowKept = bCurrentRowKept || pRow == pCurrent;
                } else {
                    if (pEntry->parent()) { // its row went to an item above
                        pEntry = new COverviewEntry(COverviewEntry::kResource, nCategory);
                        slot->second = pEntry;
                    }
                    appended.append(pEntry);
                    bSameNames = false;
                }
                pEntry->SetItem(pItem); // the row's new item, or its level changed
            }
            pKind->addChildren(appended);
            if (!bSameNames) m_pTree->header()->resizeSections(QHeaderView::ResizeToContents);
            continue;
        }
        for (QTreeWidgetItem* pChild : pKind->takeChildren())
            if (static_cast<COverviewEntry*>(pChild)->m_kind == COverviewEntry::kGroup) {
                pChild->takeChildren(); // first entries, live or loose
                delete pChild;
            } // else live or loose
        QList<QTreeWidgetItem*> entries;
        entries.reserve(static_cast<qsizetype>(live.size()));
        for (auto& [pItem, slot] : live) {
            COverviewEntry* pEntry = slot->second;
            pEntry->SetItem(pItem);
            if (pItem->m_categories.empty()) {
                entries.append(pEntry);
            } else {
                ParentFor(nCategory, pItem)->addChild(pEntry);
                AddSecondEntries(nCategory, pItem);
            }
        }
        pKind->addChildren(entries);
    }
    for (COverviewEntry* pEntry : loose)
        if (!pEntry->parent()) delete pEntry;
    if (pCurrentItem) {
        auto it = m_resourceEntries.find(pCurrentItem);
        if (it != m_resourceEntries.end()) m_pTree->setCurrentItem(it->second);
    } else if (bCurrentRowKept) {
        m_pTree->setCurrentItem(nullptr); // its item went; its row shows another one now
    }
    m_pTree->viewport()->update();
}

COverviewEntry* COverviewView::FindResourceEntry(int nCategory, const void* pItem) const {
    if (!pItem) return nullptr;
    auto it = m_resourceEntries.find(static_cast<const CResource*>(pItem));
    if (it == m_resourceEntries.end() || it->second->m_nCategory != nCategory) return nullptr;
    return it->second;
}

COverviewEntry* COverviewView::FindMemoryEntry(int nSlot) const {
    if (!m_pMemoryFiles) return nullptr;
    for (int i = 0; i < m_pMemoryFiles->childCount(); ++i) {
        auto* pEntry = static_cast<COverviewEntry*>(m_pMemoryFiles->child(i));
        if (pEntry->m_nSlot == nSlot) return pEntry;
    }
    return nullptr;
}

// --- Hints -------------------------------------------------------------------------------

void COverviewView::OnUpdate(CDocView*, int nHint, void* pObject) {
    if (!m_pMemoryFiles) return; // built from the document at the first update
    COrvelDoc& doc = *Document();
    switch (nHint) {
    case HINT_INITIAL:
        m_pTree->viewport()->update();
        return;
    case HINT_BYTE_CHANGED:
        // Switches show memory 1: they are read again at the next paint.
        m_pTree->viewport()->update();
        return;
    case HINT_IMAGE_ADDED:
        InsertMemoryEntry(doc.m_nCount - 1);
        m_pTree->viewport()->update();
        return;
    case HINT_IMAGE_REMOVED: {
        const auto removed = HintRemovedSlot(nHint, pObject);
        if (!removed) return;
        const int nRemoved = *removed;
        COverviewEntry* pFirst = FindMemoryEntry(nRemoved);
        if (!pFirst) return;
        const int nFirst = m_pMemoryFiles->indexOfChild(pFirst);
        for (int i = m_pMemoryFiles->childCount() - 1; i >= nFirst; --i)
            delete m_pMemoryFiles->child(i);
        for (int i = nRemoved; i < doc.m_nCount; ++i)
            InsertMemoryEntry(i);
        return;
    }
    case HINT_IMAGE_SAVED:
        if (m_pMemoryFiles->childCount() > 0)
            m_pMemoryFiles->child(0)->setText(
                0, QString("1 - %1").arg(DisplayText(doc.m_Image[0].m_strPath)));
        return;
    case HINT_RESDEF_LOADED:
        InsertDefinitionEntries();
        // Once the items of the definition are listed (an import names it last).
        QTimer::singleShot(0, this, [this] { RefitWidthToNames(); });
        return;
    case HINT_RESDEF_SAVED: {
        COverviewEntry* pCategory = Category(kResourceDefinition);
        if (pCategory->childCount() > 0)
            pCategory->child(0)->setText(0, DisplayText(doc.m_strResDefPath));
        else
            InsertDefinitionEntries();
        return;
    }
    case HINT_LISTS_CHANGING:
        m_bListsChanging = true;
        return;
    case HINT_LISTS_CHANGED:
        m_bListsChanging = false;
        RebuildResourceEntries();
        return;
    case HINT_LEVEL: {
        const auto level = HintNewLevel(nHint, pObject);
        if (!level) return;
        const int nNew = *level;
        // The document still holds the old level.
        if (nNew < doc.m_nLevel) {
            RemoveResourceEntries(nNew);
        } else {
            RemoveResourceEntries(-1);
            InsertItemsUpTo(nNew);
        }
        return;
    }
    default:
        break;
    }
    CResource* pItem = HintItem(nHint, pObject);
    if (!pItem) return;
    if (m_bListsChanging)
        OnItemHintWhileListsChange(nHint, pItem);
    else
        OnItemHint(nHint, pItem);
}

void COverviewView::OnItemHint(int nHint, CResource* pItem) {
    ResourceKind kind{};
    if (!KindOfHint(nHint, kind)) return;
    const COrvelDoc& doc = *Document();
    const int nCategory = CategoryOfKind(kind);
    switch (nHint - AddedHint(kind)) {
    case 0:
        InsertResourceEntry(nCategory, pItem);
        if (doc.ItemAt(kind, 0) == pItem) m_pTree->viewport()->update();
        break;
    case 1:
        // Categories changed in the definition dialog move the item's entries.
        if (FindResourceEntry(nCategory, pItem) && !PlacedByCategories(nCategory, pItem)) {
            InsertResourceEntry(nCategory, pItem);
            DeleteEmptyGroups();
            break;
        }
        for (COverviewEntry* pEntry : FindResourceEntries(nCategory, pItem)) {
            pEntry->SetItem(pItem);
            pEntry->Refresh();
        }
        break;
    case 2:
        DeleteResourceEntry(FindResourceEntry(nCategory, pItem));
        break;
    default:
        break;
    }
}

// Nothing is drawn before the change ends (hint 141 puts the entries back in order), so
// the hints only mark the entries: the entry of an item that goes lets go of it at once; an
// item that comes takes up its old entry again, or gets a new one, not yet in the tree.
void COverviewView::OnItemHintWhileListsChange(int nHint, CResource* pItem) {
    ResourceKind kind{};
    if (!KindOfHint(nHint, kind)) return;
    const int nCategory = CategoryOfKind(kind);
    auto it = m_resourceEntries.find(pItem);
    switch (nHint - AddedHint(kind)) {
    case 0:
        if (it == m_resourceEntries.end()) {
            MakeResourceEntry(nCategory, pItem);
        } else if (it->second->m_nCategory == nCategory) {
            it->second->m_pItem = pItem; // its picture and switch are set when the change ends
        } else {
            // The place of an item of another kind that went: its entry is dropped.
            m_orphanEntries.push_back(it->second);
            it->second->m_pItem = nullptr;
            m_resourceEntries.erase(it);
            MakeResourceEntry(nCategory, pItem);
        }
        break;
    case 2:
        if (it != m_resourceEntries.end()) it->second->m_pItem = nullptr;
        break;
    default:
        break;
    }
}

// --- Commands ----------------------------------------------------------------------------

int COverviewView::PopupFor(const COverviewEntry* pEntry) const {
    if (!pEntry) return kNoPopup;
    switch (pEntry->m_kind) {
    case COverviewEntry::kResource:
        return kResourcePopup;
    case COverviewEntry::kMemory:
        return kMemoryPopup;
    case COverviewEntry::kCategory:
        return pEntry->m_nCategory >= kParameters ? kCategoryPopup : kNoPopup;
    case COverviewEntry::kGroup:
        return kCategoryPopup;
    default:
        return kNoPopup;
    }
}

QMenu* COverviewView::MakeContextMenu(COverviewEntry* pEntry) {
    const int nPopup = PopupFor(pEntry);
    if (nPopup == kNoPopup) return nullptr;
    auto* pMenu = new QMenu(this);
    auto add = [pMenu](const char* pszText, int nCommand) {
        QAction* pAction = pMenu->addAction(pszText);
        pAction->setData(nCommand);
        return pAction;
    };
    if (nPopup == kResourcePopup) {
        pMenu->setDefaultAction(add("View", kMenuView));
        add("Edit", kMenuEdit);
        add("Delete", kMenuDelete);
        if (pEntry->m_pItem && pEntry->m_pItem->Kind() == ResourceKind::Patch) {
            pMenu->addSeparator();
            add("Apply Patch", kMenuApplyPatch);
            add("Remove Patch", kMenuRemovePatch);
        }
        pMenu->addSeparator();
        for (int k = 0; k < 4; ++k) {
            QAction* pAction = add(kLevelNames[k], kMenuBasic + k);
            pAction->setCheckable(true);
            pAction->setChecked(pEntry->m_pItem && pEntry->m_pItem->m_nLevel == k);
        }
    } else if (nPopup == kCategoryPopup) {
        add("New", kMenuNew);
    } else {
        pMenu->setDefaultAction(add("View", kMenuView));
        if (pEntry->m_nSlot != 0) add("Remove", kMenuRemove);
    }
    return pMenu;
}

void COverviewView::ShowContextMenu(COverviewEntry* pEntry, const QPoint& ptGlobal) {
    QMenu* pMenu = MakeContextMenu(pEntry);
    if (!pMenu) return;
    // The entry is found again after the menu: the menu's commands may change the tree.
    const COverviewEntry::Kind kind = pEntry->m_kind;
    const int nCategory = pEntry->m_nCategory, nSlot = pEntry->m_nSlot;
    const void* pItem = pEntry->m_pItem;
    const QString strGroup = pEntry->m_kind == COverviewEntry::kGroup ? pEntry->text(0) : QString();
    QAction* pChosen = pMenu->exec(ptGlobal);
    const int nCommand = pChosen ? pChosen->data().toInt() : 0;
    const std::string strStep = pChosen ? pChosen->text().remove('&').toStdString() : std::string();
    delete pMenu;
    if (!nCommand) return;
    COverviewEntry* pAgain = kind == COverviewEntry::kMemory ? FindMemoryEntry(nSlot)
                             : kind == COverviewEntry::kResource
                                 ? FindResourceEntry(nCategory, pItem)
                             : kind == COverviewEntry::kGroup ? FindGroup(nCategory, strGroup)
                                                              : Category(nCategory);
    if (!pAgain) return;
    CChangeStep step(*Document(), strStep); // one step of the history, named as in the menu
    RunEntryCommand(nCommand, pAgain);
}

const CViewCommandTable<COverviewView>& COverviewView::Commands() {
    using namespace CommandKeys;
    // The keys and the Edit menu's Delete act on the selected entry as its context menu's
    // View, Edit and Delete do.
    static constexpr auto onSelected = [](COverviewView& v, int nId) {
        COverviewEntry* pEntry = v.Selected();
        if (!pEntry) return;
        v.RunEntryCommand(nId == Cmd::kData         ? kMenuView
                          : nId == Cmd::kDefinition ? kMenuEdit
                                                    : kMenuDelete,
                          pEntry);
    };
    static const CViewCommandTable<COverviewView> s_commands = {
        {{Cmd::kData, nullptr, {K(Qt::Key_Return), K(Qt::Key_Enter)}}, {{}, {}, onSelected}},
        {{Cmd::kDefinition, nullptr, {K(kAlt | Qt::Key_Return), K(kAlt | Qt::Key_Enter)}},
         {{}, {}, onSelected}},
        {{Cmd::kDelete, "&Delete\tDel", {K(Qt::Key_Delete)}}, {{}, {}, onSelected}},
        {{Cmd::kGoToAddress, "&Go to Address...\tCtrl+G", {K(kCtrl | Qt::Key_G)}},
         {[](const COverviewView& v, int) { return v.Document()->m_nCount > 0; },
          {},
          [](COverviewView& v, int) {
              if (const std::optional<QString> text = v.m_AddressPrompt(&v)) v.GoToAddress(*text);
          }}},
    };
    return s_commands;
}

bool COverviewView::GoToAddress(const QString& strText) {
    const COrvelDoc& doc = *Document();
    std::string strWhy;
    const std::optional<int> offset = OffsetOfTypedAddress(doc, strText, strWhy);
    const CResource* pItem = offset ? ItemHoldingOffset(doc, *offset) : nullptr;
    const auto it = pItem ? m_resourceEntries.find(pItem) : m_resourceEntries.end();
    if (it == m_resourceEntries.end()) {
        if (offset)
            strWhy = QString::asprintf("No item the overview lists holds address 0x%04llX.",
                                       static_cast<unsigned long long>(doc.ShownAddress(*offset)))
                         .toStdString();
        ViewServices().Prompts().ShowMessage(strWhy);
        return false;
    }
    m_pTree->setCurrentItem(it->second);
    m_pTree->scrollToItem(it->second);
    return true;
}

void COverviewView::RunEntryCommand(int nCommand, COverviewEntry* pEntry) {
    COrvelDoc& doc = *Document();
    CUserPrompts& prompts = ViewServices().Prompts();
    CResource* pItem = pEntry->m_kind == COverviewEntry::kResource ? pEntry->m_pItem : nullptr;
    const int nCategory = pEntry->m_nCategory;
    switch (nCommand) {
    case kMenuView:
        if (pItem)
            doc.OpenItemView(pItem);
        else if (pEntry->m_kind == COverviewEntry::kMemory) {
            doc.OpenHexView();
        }
        break;
    case kMenuEdit:
        if (pItem) pItem->EditDefinition(ViewServices().DefinitionDialogsFor());
        break;
    case kMenuDelete:
        if (!pEntry->parent() || !prompts.AskYesNo(DeleteQuestion(pEntry))) break;
        if (pItem) doc.DeleteItem(pItem);
        break;
    case kMenuApplyPatch:
    case kMenuRemovePatch:
        // One step of the history; a refusal says why and writes nothing.
        if (auto* pPatch = dynamic_cast<CPatchRes*>(pItem)) {
            const std::string why =
                nCommand == kMenuApplyPatch ? pPatch->Apply() : pPatch->Remove();
            if (!why.empty()) prompts.ShowMessage(why);
        }
        break;
    case kMenuRemove:
        if (!pEntry->parent() || !prompts.AskYesNo("Remove ?")) break;
        if (pEntry->m_kind == COverviewEntry::kMemory) doc.RemoveMemory(pEntry->m_nSlot);
        break;
    case kMenuNew: {
        if ((pEntry->m_kind != COverviewEntry::kCategory &&
             pEntry->m_kind != COverviewEntry::kGroup) ||
            !IsKindCategory(nCategory))
            break;
        // "New Parameter" and so on; a parameter, map or function is defined at once, as the
        // new item has no address yet. New in a category's group lists the item under it.
        const ItemKindTraits& traits = KindTraits(KindOfCategory(nCategory));
        if (CResource* pNew =
                doc.AddNamedItem(traits.kind, "New " + std::string(traits.strSingular))) {
            if (pEntry->m_kind == COverviewEntry::kGroup) {
                pNew->m_categories = {DefinitionBytes(pEntry->text(0), {})};
                doc.Notify(nullptr, ChangedHint(traits.kind), pNew);
            }
            if (traits.bDefineWhenNew) pNew->EditDefinition(ViewServices().DefinitionDialogsFor());
        }
        break;
    }
    default:
        if (pItem && nCommand >= kMenuBasic && nCommand < kMenuBasic + 4)
            pItem->SetLevel(nCommand - kMenuBasic);
        break;
    }
}

// --- Mouse -------------------------------------------------------------------------------

void COverviewView::OnDoubleClick(QTreeWidgetItem* pItem) {
    auto* pEntry = static_cast<COverviewEntry*>(pItem);
    if (!pEntry ||
        (pEntry->m_kind != COverviewEntry::kMemory && pEntry->m_kind != COverviewEntry::kResource))
        return;
    // Carried out once the click is finished (a deferred-open event posted to the view itself).
    m_pendingKind = pEntry->m_kind;
    m_nPendingCategory = pEntry->m_nCategory;
    m_pPendingItem = pEntry->m_pItem;
    m_nPendingSlot = pEntry->m_nSlot;
    QCoreApplication::postEvent(this, new QEvent(ViewEvent::kDeferredOpen));
}

bool COverviewView::event(QEvent* pEvent) {
    if (pEvent->type() == ViewEvent::kDeferredOpen) {
        COverviewEntry* pEntry = m_pendingKind == COverviewEntry::kMemory
                                     ? FindMemoryEntry(m_nPendingSlot)
                                     : FindResourceEntry(m_nPendingCategory, m_pPendingItem);
        m_pPendingItem = nullptr;
        m_nPendingSlot = -1;
        if (pEntry) RunEntryCommand(kMenuView, pEntry);
        return true;
    }
    return CViewBase::event(pEvent);
}

// --- Printing ----------------------------------------------------------------------------

QStringList COverviewView::PrintLines() const {
    // A flag's switch is printed before its name: "[x]" on, "[ ]" off.
    auto text = [](const QTreeWidgetItem* pItem) {
        const QVariant state = pItem->data(0, Qt::CheckStateRole);
        const QString box = !state.isValid()               ? QString()
                            : state.toInt() == Qt::Checked ? QString("[x] ")
                                                           : QString("[ ] ");
        return box + pItem->data(0, Qt::DisplayRole).toString();
    };
    QStringList lines;
    for (int c = 0; c < m_pTree->topLevelItemCount(); ++c) {
        const QTreeWidgetItem* pCategory = m_pTree->topLevelItem(c);
        lines << pCategory->text(0);
        for (int i = 0; i < pCategory->childCount(); ++i) {
            const QTreeWidgetItem* pChild = pCategory->child(i);
            lines << "    " + text(pChild);
            for (int j = 0; j < pChild->childCount(); ++j)
                lines << "        " + text(pChild->child(j));
        }
    }
    return lines;
}

namespace {
int LinesPerPage(QPainter& painter, const QRect& rcPage) {
    const int nLine = std::max(1, painter.fontMetrics().lineSpacing());
    return std::max(1, rcPage.height() / nLine);
}
} // namespace

int COverviewView::PrintPageCount(QPainter& painter, const QRect& rcPage) {
    painter.setFont(QFont(DisplaySettings().m_TextFont, painter.device()));
    const int nPer = LinesPerPage(painter, rcPage);
    return std::max(1, (static_cast<int>(PrintLines().size()) + nPer - 1) / nPer);
}

void COverviewView::PrintPage(QPainter& painter, const QRect& rcPage, int nPage) {
    painter.setFont(QFont(DisplaySettings().m_TextFont, painter.device()));
    painter.setPen(DisplaySettings().m_crText);
    const QStringList lines = PrintLines();
    const int nPer = LinesPerPage(painter, rcPage), nLine = painter.fontMetrics().lineSpacing();
    for (int i = 0; i < nPer && nPage * nPer + i < lines.size(); ++i)
        painter.drawText(QRect(rcPage.left(), rcPage.top() + i * nLine, rcPage.width(), nLine),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[nPage * nPer + i]);
}

void COverviewView::PaintView(QPainter& painter, const QRect& rcArea) {
    PrintPage(painter, rcArea, 0);
}
