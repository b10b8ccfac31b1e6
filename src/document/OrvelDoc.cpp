#include "document/OrvelDoc.h"

#include "base/DocView.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "base/ViewOpener.h"
#include "document/DefinitionChange.h"
#include "document/Differences.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/ItemHint.h"
#include "resources/ItemKinds.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"

#include <algorithm>
#include <iterator>

namespace {

int FindItem(const ItemVector& list, const CResource* pItem) {
    if (pItem == nullptr) return -1;
    // Searched from the end, as the lists are.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == pItem) return static_cast<int>(i);
    return -1;
}

void* HintObject(CResource* pItem) {
    return ItemHintObject(pItem);
}

// The three steps of the sorts: about-to-go hints in the old order, a stable sort by the
// items' keys, added hints in the new order. Empty lists send nothing. The keys are taken
// once, side by side with the old positions (which keep equal keys in their order).
// Returns the old place of each item in the new order; none when the order stayed.
template <typename KeyOf>
std::vector<uint32_t> SortList(COrvelDoc& doc, ItemVector& list, ResourceKind kind, KeyOf keyOf) {
    if (list.empty()) return {};
    // The hints walk snapshots: a view must not invalidate the walk by changing the list.
    auto snapshot = [&list] {
        std::vector<CResource*> items;
        items.reserve(list.size());
        for (const auto& p : list)
            items.push_back(p.get());
        return items;
    };
    for (CResource* p : snapshot())
        doc.Notify(nullptr, GoingHint(kind), HintObject(p));
    using Key = decltype(keyOf(*list.front()));
    std::vector<std::pair<Key, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(keyOf(*list[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> order;
    order.reserve(list.size());
    bool bMoved = false;
    ItemVector sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) {
        bMoved = bMoved || key.second != sorted.size();
        order.push_back(static_cast<uint32_t>(key.second));
        sorted.push_back(std::move(list[key.second]));
    }
    list = std::move(sorted);
    for (CResource* p : snapshot())
        doc.Notify(nullptr, AddedHint(kind), HintObject(p));
    if (!bMoved) order.clear();
    return order;
}

// Names compare byte by byte as unsigned values, case-sensitive (as std::string's own
// comparison of chars does).
std::string NameKey(const CResource& item) {
    return item.m_strName;
}

auto AddressKey(const CResource& item) {
    return item.SortAddress();
}

} // namespace

COrvelDoc::COrvelDoc(CUserPrompts* pPrompts, CSettingsStore* pSettings)
    : m_pPrompts(pPrompts), m_pSettings(pSettings) {
    SetChangeRecorder(&m_Journal);
    m_Journal.SetListener([this] {
        if (m_changeListener) m_changeListener();
    });
    if (m_pSettings) {
        auto level = m_pSettings->GetNumber("Level");
        m_nLevel = level ? std::clamp<int>(*level, 0, 3) : 1;
    }
}

// Items go before the images they point into; no hints are sent at the end of a project.
COrvelDoc::~COrvelDoc() {
    m_pDifferences.reset();
}

CDifferences& COrvelDoc::Differences() {
    if (!m_pDifferences) m_pDifferences = std::make_unique<CDifferences>(*this, 1);
    return *m_pDifferences;
}

void COrvelDoc::AttachView(CDocView* pView) {
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void COrvelDoc::DetachView(CDocView* pView) {
    if (pView == nullptr) return;
    if (m_nDelivering == 0) {
        m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
        return;
    }
    // A delivery is walking the list by index: leave the place empty, close it up later.
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    *it = nullptr;
    m_bEmptyPlaces = true;
}

std::vector<CDocView*> COrvelDoc::Views() const {
    std::vector<CDocView*> views;
    std::copy_if(m_views.begin(), m_views.end(), std::back_inserter(views),
                 [](CDocView* p) { return p != nullptr; });
    return views;
}

void COrvelDoc::Notify(CDocView* pSender, int nHint, void* pObject) {
    if (nHint == HINT_ITEM_CHANGING) {
        KeepItemState(static_cast<CResource*>(pObject));
        return;
    }
    CMemorySet::Notify(pSender, nHint, pObject);
    if (nHint >= kFirstItemHint) ++m_nItemHints;
    if (ResourceKind kind{}; KindOfHint(nHint, kind)) {
        CResource* pItem = static_cast<CResource*>(pObject);
        if (nHint == AddedHint(kind)) {
            // An item counts as added to the definition once it is announced.
            CDefinitionChange* pEntry = DefinitionEntry();
            const int nIndex =
                pEntry && !pEntry->Covers(pItem) ? FindItem(ListOf(kind), pItem) : -1;
            if (nIndex >= 0) pEntry->ItemAdded(kind, static_cast<size_t>(nIndex), pItem);
        } else if (nHint == ChangedHint(kind)) {
            // An item changed that the history kept nothing of (a caller that did not tell
            // first): the definition differs from its file until it is saved.
            CDefinitionChange* pEntry = DefinitionEntry();
            if (pEntry && !pEntry->Covers(pItem) && !m_bUnrecordedChange) {
                m_bUnrecordedChange = true;
                if (m_changeListener) m_changeListener();
            }
        }
    }
    // Walked by index up to the views attached when the hint started: places only ever
    // empty or are added at the end during a delivery, so the index stays valid.
    struct Delivery {
        COrvelDoc& doc;
        explicit Delivery(COrvelDoc& d) : doc(d) { ++doc.m_nDelivering; }
        ~Delivery() {
            if (--doc.m_nDelivering > 0 || !doc.m_bEmptyPlaces) return;
            auto& views = doc.m_views;
            views.erase(std::remove(views.begin(), views.end(), nullptr), views.end());
            doc.m_bEmptyPlaces = false;
        }
    } delivery(*this);
    const bool bListsChange = nHint == HINT_LISTS_CHANGING || nHint == HINT_LISTS_CHANGED;
    const size_t nViews = m_views.size();
    for (size_t i = 0; i < nViews; ++i) {
        CDocView* pView = m_views[i];
        if (pView == nullptr || pView == pSender) continue;
        if (bListsChange && !pView->FollowsListsChanges()) continue;
        pView->OnUpdate(pSender, nHint, pObject);
    }
    if (nHint == HINT_BYTE_CHANGED && pObject) NotifyLinkedValues(*static_cast<int*>(pObject));
}

void COrvelDoc::BeginListsChange() {
    if (m_nListsChanges++ == 0) Notify(nullptr, HINT_LISTS_CHANGING, nullptr);
}

void COrvelDoc::EndListsChange() {
    if (m_nListsChanges > 0 && --m_nListsChanges == 0) Notify(nullptr, HINT_LISTS_CHANGED, nullptr);
}

void COrvelDoc::MarkDefinitionClean() {
    m_bUnrecordedChange = false;
    m_Journal.DefinitionSaved(); // tells the listener
}

CDefinitionChange* COrvelDoc::DefinitionEntry() {
    if (m_nRecordingOff > 0) return nullptr;
    return static_cast<CDefinitionChange*>(
        m_Journal.OpenEntry([this] { return std::make_unique<CDefinitionChange>(*this); }));
}

void COrvelDoc::KeepDefinitionHeader() {
    if (CDefinitionChange* pEntry = DefinitionEntry()) pEntry->HeaderChanging();
}

void COrvelDoc::KeepItemState(CResource* pItem) {
    if (pItem == nullptr) return;
    CDefinitionChange* pEntry = DefinitionEntry();
    // An item outside the lists (a dialog's copy) has no history.
    if (pEntry && !pEntry->Covers(pItem) && IndexOf(pItem) >= 0) pEntry->ItemChanging(*pItem);
}

void COrvelDoc::TakeOutOfList(ResourceKind kind, size_t nIndex) {
    ItemVector& list = ListOf(kind);
    CResource* pItem = list[nIndex].get();
    ForgetViewItem(pItem);
    std::unique_ptr<CResource> pGone = std::move(list[nIndex]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(nIndex));
    ++m_nListEdits; // nothing may keep pointing at the item
    if (CDefinitionChange* pEntry = DefinitionEntry()) {
        std::vector<CDefinitionChange::ItemSlot> slots(1);
        slots[0] = {nIndex, pItem, std::move(pGone)};
        pEntry->ItemsRemoved(kind, std::move(slots));
    }
}

// The per-kind names: thin calls of the kind-generic operations. An item pointer is only
// compared with the list's entries, never followed, so a stale one is simply not found.
CParamRes* COrvelDoc::AddParam() {
    return static_cast<CParamRes*>(AddItem(ResourceKind::Param));
}
CMapRes* COrvelDoc::AddMap() {
    return static_cast<CMapRes*>(AddItem(ResourceKind::Map));
}
CFuncRes* COrvelDoc::AddFunc() {
    return static_cast<CFuncRes*>(AddItem(ResourceKind::Func));
}
CChecksumRes* COrvelDoc::AddChecksum() {
    return static_cast<CChecksumRes*>(AddItem(ResourceKind::Checksum));
}

int COrvelDoc::DeleteParam(CParamRes* p) {
    return DeleteFromList(ResourceKind::Param, p);
}
int COrvelDoc::DeleteMap(CMapRes* p) {
    return DeleteFromList(ResourceKind::Map, p);
}
int COrvelDoc::DeleteFunc(CFuncRes* p) {
    return DeleteFromList(ResourceKind::Func, p);
}
int COrvelDoc::DeleteChecksum(CChecksumRes* p) {
    return DeleteFromList(ResourceKind::Checksum, p);
}

int COrvelDoc::IndexOf(const CParamRes* p) const {
    return FindItem(m_Items[static_cast<int>(ResourceKind::Param)], p);
}
int COrvelDoc::IndexOf(const CMapRes* p) const {
    return FindItem(m_Items[static_cast<int>(ResourceKind::Map)], p);
}
int COrvelDoc::IndexOf(const CFuncRes* p) const {
    return FindItem(m_Items[static_cast<int>(ResourceKind::Func)], p);
}
int COrvelDoc::IndexOf(const CChecksumRes* p) const {
    return FindItem(m_Items[static_cast<int>(ResourceKind::Checksum)], p);
}

int COrvelDoc::OpenParamView(CParamRes* p) {
    return OpenItemView(IndexOf(p) < 0 ? nullptr : p);
}
int COrvelDoc::OpenMapView(CMapRes* p) {
    return OpenItemView(IndexOf(p) < 0 ? nullptr : p);
}
int COrvelDoc::OpenFuncView(CFuncRes* p) {
    return OpenItemView(IndexOf(p) < 0 ? nullptr : p);
}
int COrvelDoc::OpenChecksumView(CChecksumRes* p) {
    return OpenItemView(IndexOf(p) < 0 ? nullptr : p);
}

// --- Items of any kind --------------------------------------------------------------------

namespace {

// The kind whose list holds pItem; the pointer is compared, never followed, so an item
// that is gone (or never was listed) is simply not found.
bool FindKind(const COrvelDoc& doc, const CResource* pItem, ResourceKind& kind) {
    if (pItem == nullptr) return false;
    for (ResourceKind k : kResourceKinds)
        if (FindItem(doc.m_Items[static_cast<int>(k)], pItem) >= 0) {
            kind = k;
            return true;
        }
    return false;
}

} // namespace

size_t COrvelDoc::ItemCount(ResourceKind kind) const {
    return m_Items[static_cast<int>(kind)].size();
}

CResource* COrvelDoc::ItemAt(ResourceKind kind, size_t nIndex) const {
    const ItemVector& list = m_Items[static_cast<int>(kind)];
    return nIndex < list.size() ? list[nIndex].get() : nullptr;
}

CResource* COrvelDoc::AddItem(ResourceKind kind) {
    ++m_nListEdits;
    ItemVector& list = ListOf(kind);
    list.push_back(KindTraits(kind).pCreate(this));
    return list.back().get();
}

CResource* COrvelDoc::AddNamedItem(ResourceKind kind, const std::string& strName) {
    CResource* pItem = AddItem(kind);
    pItem->m_strName = strName;
    AnnounceItem(pItem);
    return pItem;
}

void COrvelDoc::AnnounceItem(CResource* pItem) {
    if (pItem) Notify(nullptr, AddedHint(pItem->Kind()), HintObject(pItem));
}

int COrvelDoc::DeleteItem(CResource* pItem) {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return ITEM_NOT_IN_LIST;
    return DeleteFromList(kind, pItem);
}

int COrvelDoc::DeleteFromList(ResourceKind kind, CResource* pItem) {
    ++m_nListEdits;
    ItemVector& list = ListOf(kind);
    if (FindItem(list, pItem) < 0) return ITEM_NOT_IN_LIST;
    Notify(nullptr, GoingHint(kind), HintObject(pItem)); // while the item is still alive
    // The hint may have changed the list (a view deleting something): find it again.
    const int j = FindItem(list, pItem);
    if (j < 0) return ITEM_DONE;
    TakeOutOfList(kind, static_cast<size_t>(j));
    return ITEM_DONE;
}

void COrvelDoc::ForgetViewItem(const CResource* pItem) {
    if (pItem == nullptr) return;
    if (m_pViewParam == pItem) m_pViewParam = nullptr;
    if (m_pViewMap == pItem) m_pViewMap = nullptr;
    if (m_pViewFunc == pItem) m_pViewFunc = nullptr;
    if (m_pViewChecksum == pItem) m_pViewChecksum = nullptr;
}

int COrvelDoc::OpenItemView(CResource* pItem) {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return ITEM_NOT_IN_LIST;
    switch (kind) {
    case ResourceKind::Param:
        m_pViewParam = static_cast<CParamRes*>(pItem);
        break;
    case ResourceKind::Map:
        m_pViewMap = static_cast<CMapRes*>(pItem);
        break;
    case ResourceKind::Func:
        m_pViewFunc = static_cast<CFuncRes*>(pItem);
        break;
    case ResourceKind::Checksum:
        m_pViewChecksum = static_cast<CChecksumRes*>(pItem);
        break;
    case ResourceKind::Patch: {
        // The hex view opens on the patch's first entry.
        const auto* pPatch = static_cast<const CPatchRes*>(pItem);
        if (!pPatch->m_entries.empty()) {
            const PatchEntry& first = pPatch->m_entries.front();
            RequestHexView(0x01, first.nAddress, std::max(1, static_cast<int>(first.patch.size())),
                           1);
        }
        break;
    }
    }
    if (m_pViewOpener) m_pViewOpener->OpenView(*this, KindTraits(kind).viewKind);
    return ITEM_DONE;
}

int COrvelDoc::IndexOf(const CResource* pItem) const {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return -1;
    return FindItem(m_Items[static_cast<int>(kind)], pItem);
}

namespace {

template <typename T> T* NextItem(const CKindList<T>& list, const T* pItem, bool bWrap) {
    if (list.empty()) return nullptr;
    if (pItem == nullptr) return list.front().get();
    int i = -1;
    for (size_t k = list.size(); k-- > 0;)
        if (list[k].get() == pItem) {
            i = static_cast<int>(k);
            break;
        }
    if (i < 0 || i + 1 >= static_cast<int>(list.size()))
        return bWrap ? list.front().get() : nullptr;
    return list[static_cast<size_t>(i) + 1].get();
}

} // namespace

CMapRes* COrvelDoc::NextMap(const CMapRes* p, bool bWrap) const {
    return NextItem(m_Maps, p, bWrap);
}
CFuncRes* COrvelDoc::NextFunc(const CFuncRes* p, bool bWrap) const {
    return NextItem(m_Funcs, p, bWrap);
}

CFuncRes* COrvelDoc::FindFuncById(const std::string& strId) const {
    for (const auto& p : m_Funcs)
        if (p->m_strId == strId) return p.get();
    return nullptr;
}

void COrvelDoc::OpenHexView() {
    if (m_pViewOpener) m_pViewOpener->OpenView(*this, ViewKind::Hex);
}

void COrvelDoc::RequestHexView(int nType, int nTop, int nCols, int nRows) {
    m_HexRequest = {nType, nTop, nCols, nRows};
}

bool COrvelDoc::TakeHexViewRequest(HexViewRequest& request) {
    if (m_HexRequest.nCols == 0) return false;
    request = m_HexRequest;
    m_HexRequest = {};
    return true;
}

void COrvelDoc::SetLevel(int nLevel) {
    nLevel = std::clamp(nLevel, 0, 3);
    int nNew = nLevel;
    Notify(nullptr, HINT_LEVEL, &nNew);
    m_nLevel = nLevel;
    if (m_pSettings) m_pSettings->SetNumber("Level", nLevel);
}

void COrvelDoc::SortByName() {
    CListsChange change(*this);
    ++m_nListEdits;
    for (ResourceKind kind : kResourceKinds)
        if (KindTraits(kind).bSorted) {
            ++m_nRecordingOff; // the added hints announce a new order, not new items
            std::vector<uint32_t> order = SortList(*this, ListOf(kind), kind, NameKey);
            --m_nRecordingOff;
            KeepOrder(kind, std::move(order));
        }
}

void COrvelDoc::SortByAddress() {
    CListsChange change(*this);
    ++m_nListEdits;
    for (ResourceKind kind : kResourceKinds)
        if (KindTraits(kind).bSorted) {
            ++m_nRecordingOff;
            std::vector<uint32_t> order = SortList(*this, ListOf(kind), kind, AddressKey);
            --m_nRecordingOff;
            KeepOrder(kind, std::move(order));
        }
}

void COrvelDoc::KeepOrder(ResourceKind kind, std::vector<uint32_t> order) {
    if (order.empty()) return; // the list kept its order: nothing to take back
    if (CDefinitionChange* pEntry = DefinitionEntry())
        pEntry->ListReordered(kind, std::move(order));
}

void COrvelDoc::DeleteDuplicates() {
    CListsChange change(*this);
    SortByAddress();
    for (ResourceKind kind : kResourceKinds)
        if (KindTraits(kind).bSorted) DeleteSameAddress(kind);
}

namespace {
// Item i duplicates an item before it in its run of equal sort addresses (flags of other bits
// of the same byte are none: CResource::IsDuplicateOf).
bool DuplicateInRun(const ItemVector& list, size_t i) {
    for (size_t j = i; j-- > 0 && list[j]->SortAddress() == list[i]->SortAddress();)
        if (list[i]->IsDuplicateOf(*list[j])) return true;
    return false;
}
} // namespace

// Of each run of equal addresses the first item stays. The about-to-go hints go out in list
// order, each while its item is alive and still listed; then one pass closes the list up.
// A view that adds or deletes items while it handles one of these hints ends the fast walk:
// the items announced so far are deleted where they still are, and the rest is done item by
// item, comparing each with its predecessor again.
void COrvelDoc::DeleteSameAddress(ResourceKind kind) {
    ItemVector& list = ListOf(kind);
    const int nGoingHint = GoingHint(kind);
    std::vector<size_t> doomed; // positions, ascending
    for (size_t i = 1; i < list.size(); ++i)
        if (DuplicateInRun(list, i)) doomed.push_back(i);
    if (doomed.empty()) return;
    std::vector<CResource*> doomedItems;
    doomedItems.reserve(doomed.size());
    for (size_t i : doomed)
        doomedItems.push_back(list[i].get());
    const unsigned nEdits = ++m_nListEdits;
    size_t nAnnounced = 0;
    while (nAnnounced < doomedItems.size() && m_nListEdits == nEdits)
        Notify(nullptr, nGoingHint, HintObject(doomedItems[nAnnounced++]));
    ++m_nListEdits;
    if (m_nListEdits == nEdits + 1) {
        std::vector<bool> gone(list.size(), false);
        for (size_t i : doomed)
            gone[i] = true;
        // The items go into the history (or are destroyed) here, after every hint.
        std::vector<CDefinitionChange::ItemSlot> slots;
        slots.reserve(doomed.size());
        size_t nKept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!gone[i]) {
                if (nKept != i) list[nKept] = std::move(list[i]);
                ++nKept;
            } else {
                ForgetViewItem(list[i].get());
                slots.push_back({i, list[i].get(), std::move(list[i])});
            }
        }
        list.resize(nKept);
        if (CDefinitionChange* pEntry = DefinitionEntry())
            pEntry->ItemsRemoved(kind, std::move(slots));
        return;
    }
    // The slow walk. The announced items are looked for by their pointers (compared, never
    // followed: a view may have deleted one already).
    for (size_t k = 0; k < nAnnounced; ++k) {
        const int i = FindItem(list, doomedItems[k]);
        if (i < 0) continue;
        TakeOutOfList(kind, static_cast<size_t>(i));
    }
    size_t i = 1;
    while (i < list.size()) {
        if (DuplicateInRun(list, i) && DeleteFromList(kind, list[i].get()) == ITEM_DONE)
            continue; // look at position i again
        ++i;
    }
}

// The items are kept for the history here, all known to be listed, rather than looked for
// one by one as each tells it is about to change.
void COrvelDoc::NormalizeAll() {
    CDefinitionChange* pEntry = DefinitionEntry();
    for (size_t i = 0; i < m_Funcs.size(); ++i) {
        if (pEntry && !pEntry->Covers(m_Funcs[i].get())) pEntry->ItemChanging(*m_Funcs[i]);
        m_Funcs[i]->Normalize();
    }
}

void COrvelDoc::AutoScaleAll() {
    CDefinitionChange* pEntry = DefinitionEntry();
    for (size_t i = 0; i < m_Maps.size(); ++i) {
        if (pEntry && !pEntry->Covers(m_Maps[i].get())) pEntry->ItemChanging(*m_Maps[i]);
        m_Maps[i]->AutoScale();
    }
    for (size_t i = 0; i < m_Funcs.size(); ++i) {
        if (pEntry && !pEntry->Covers(m_Funcs[i].get())) pEntry->ItemChanging(*m_Funcs[i]);
        m_Funcs[i]->AutoScale();
    }
}

void COrvelDoc::UpdateChecksums() {
    for (const auto& p : m_Checksums)
        p->Compute();
    Notify(nullptr, HINT_CHECKSUMS_COMPUTED, nullptr);
}

namespace {
bool Confirm(CUserPrompts* pPrompts, const char* pText) {
    return pPrompts == nullptr || pPrompts->AskOkCancel(pText);
}
} // namespace

int COrvelDoc::CommandSortByAddress() {
    if (!Confirm(m_pPrompts, "Sort Resources by Address ?")) return COMMAND_CANCELLED;
    SortByAddress();
    return COMMAND_DONE;
}

int COrvelDoc::CommandDeleteDuplicates() {
    if (!Confirm(m_pPrompts, "Delete Duplicates ?")) return COMMAND_CANCELLED;
    DeleteDuplicates();
    return COMMAND_DONE;
}

int COrvelDoc::CommandNormalizeAll() {
    if (!Confirm(m_pPrompts, "Normalize All ?")) return COMMAND_CANCELLED;
    NormalizeAll();
    return COMMAND_DONE;
}

void COrvelDoc::MarkItemsUsage() {
    for (const ItemVector& list : m_Items)
        for (const auto& p : list)
            p->MarkUsage();
}
