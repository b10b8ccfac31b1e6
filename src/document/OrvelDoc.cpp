#include "document/OrvelDoc.h"

#include "base/DocView.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "base/ViewOpener.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <algorithm>
#include <iterator>

namespace {

template <typename T> T* AddToList(std::vector<std::unique_ptr<T>>& list, CMemorySet* pMem) {
    list.push_back(std::make_unique<T>(pMem));
    return list.back().get();
}

template <typename T> int FindItem(const std::vector<std::unique_ptr<T>>& list, const T* pItem) {
    if (pItem == nullptr) return -1;
    // Searched from the end, as the lists are.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == pItem) return static_cast<int>(i);
    return -1;
}

template <typename T>
int DeleteFromList(COrvelDoc& doc, std::vector<std::unique_ptr<T>>& list, T* pItem, int nHint,
                   T*& pViewItem) {
    const int i = FindItem(list, pItem);
    if (i < 0) return ITEM_NOT_IN_LIST;
    doc.Notify(nullptr, nHint, pItem); // while the item is still alive
    // The hint may have changed the list (a view deleting something): find it again.
    const int j = FindItem(list, pItem);
    if (j < 0) return ITEM_DONE;
    if (pViewItem == pItem) pViewItem = nullptr;
    list.erase(list.begin() + j);
    return ITEM_DONE;
}

template <typename T>
int OpenListItemView(COrvelDoc& doc, const std::vector<std::unique_ptr<T>>& list, T* pItem,
                     T*& pMember, ViewKind kind) {
    if (FindItem(list, pItem) < 0) return ITEM_NOT_IN_LIST;
    pMember = pItem;
    if (doc.ViewOpener()) doc.ViewOpener()->OpenView(doc, kind);
    return ITEM_DONE;
}

template <typename T>
T* NextItem(const std::vector<std::unique_ptr<T>>& list, const T* pItem, bool bWrap) {
    if (list.empty()) return nullptr;
    if (pItem == nullptr) return list.front().get();
    const int i = FindItem(list, pItem);
    if (i < 0 || i + 1 >= static_cast<int>(list.size()))
        return bWrap ? list.front().get() : nullptr;
    return list[static_cast<size_t>(i) + 1].get();
}

// The three steps of the sorts: about-to-go hints in the old order, a stable sort by the
// items' keys, added hints in the new order. Empty lists send nothing. The keys are taken
// once, side by side with the old positions (which keep equal keys in their order).
template <typename T, typename KeyOf>
void SortList(COrvelDoc& doc, std::vector<std::unique_ptr<T>>& list, int nGoing, int nAdded,
              KeyOf keyOf) {
    if (list.empty()) return;
    // The hints walk snapshots: a view must not invalidate the walk by changing the list.
    auto snapshot = [&list] {
        std::vector<T*> items;
        items.reserve(list.size());
        for (const auto& p : list)
            items.push_back(p.get());
        return items;
    };
    for (T* p : snapshot())
        doc.Notify(nullptr, nGoing, p);
    using Key = decltype(keyOf(*list.front()));
    std::vector<std::pair<Key, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(keyOf(*list[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<std::unique_ptr<T>> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(list[key.second]));
    list = std::move(sorted);
    for (T* p : snapshot())
        doc.Notify(nullptr, nAdded, p);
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
COrvelDoc::~COrvelDoc() = default;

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
    CMemorySet::Notify(pSender, nHint, pObject);
    // Items added, changed or about to go: the definition differs from its file.
    if (nHint >= HINT_PARAM_ADDED && nHint <= HINT_CHECKSUM_GOING) {
        ++m_nDefinitionChanges;
        if (m_changeListener) m_changeListener();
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
}

void COrvelDoc::MarkDefinitionClean() {
    m_nDefinitionSaved = m_nDefinitionChanges;
    if (m_changeListener) m_changeListener();
}

// The per-kind names: thin calls of the shared list operations. An item pointer is only
// compared with the list's entries, never followed, so a stale one is simply not found.
CParamRes* COrvelDoc::AddParam() {
    ++m_nListEdits;
    return AddToList(m_Params, this);
}
CMapRes* COrvelDoc::AddMap() {
    ++m_nListEdits;
    return AddToList(m_Maps, this);
}
CFuncRes* COrvelDoc::AddFunc() {
    ++m_nListEdits;
    return AddToList(m_Funcs, this);
}
CChecksumRes* COrvelDoc::AddChecksum() {
    ++m_nListEdits;
    return AddToList(m_Checksums, this);
}

int COrvelDoc::DeleteParam(CParamRes* p) {
    ++m_nListEdits;
    return DeleteFromList(*this, m_Params, p, HINT_PARAM_GOING, m_pViewParam);
}
int COrvelDoc::DeleteMap(CMapRes* p) {
    ++m_nListEdits;
    return DeleteFromList(*this, m_Maps, p, HINT_MAP_GOING, m_pViewMap);
}
int COrvelDoc::DeleteFunc(CFuncRes* p) {
    ++m_nListEdits;
    return DeleteFromList(*this, m_Funcs, p, HINT_FUNC_GOING, m_pViewFunc);
}
int COrvelDoc::DeleteChecksum(CChecksumRes* p) {
    ++m_nListEdits;
    return DeleteFromList(*this, m_Checksums, p, HINT_CHECKSUM_GOING, m_pViewChecksum);
}

// --- Items of any kind --------------------------------------------------------------------

namespace {

// Each kind's list, chosen by the item's static type.
template <typename Doc> auto& ListOf(Doc& doc, const CParamRes*) {
    return doc.m_Params;
}
template <typename Doc> auto& ListOf(Doc& doc, const CMapRes*) {
    return doc.m_Maps;
}
template <typename Doc> auto& ListOf(Doc& doc, const CFuncRes*) {
    return doc.m_Funcs;
}
template <typename Doc> auto& ListOf(Doc& doc, const CChecksumRes*) {
    return doc.m_Checksums;
}
// Calls fn with a null pointer of the kind's item type, which picks the overloads above.
template <typename Fn> decltype(auto) VisitKind(ResourceKind kind, Fn fn) {
    switch (kind) {
    case ResourceKind::Map:
        return fn(static_cast<CMapRes*>(nullptr));
    case ResourceKind::Func:
        return fn(static_cast<CFuncRes*>(nullptr));
    case ResourceKind::Checksum:
        return fn(static_cast<CChecksumRes*>(nullptr));
    case ResourceKind::Param:
        break;
    }
    return fn(static_cast<CParamRes*>(nullptr));
}

// The kind whose list holds pItem; the pointer is compared, never followed, so an item
// that is gone (or never was listed) is simply not found.
bool FindKind(const COrvelDoc& doc, const CResource* pItem, ResourceKind& kind) {
    if (pItem == nullptr) return false;
    for (ResourceKind k : kResourceKinds) {
        const bool bFound = VisitKind(k, [&doc, pItem](auto pType) {
            const auto& list = ListOf(doc, pType);
            for (size_t i = list.size(); i-- > 0;)
                if (static_cast<const CResource*>(list[i].get()) == pItem) return true;
            return false;
        });
        if (bFound) {
            kind = k;
            return true;
        }
    }
    return false;
}

// The per-kind operation of an item of that kind.
int DeleteOf(COrvelDoc& doc, CParamRes* p) {
    return doc.DeleteParam(p);
}
int DeleteOf(COrvelDoc& doc, CMapRes* p) {
    return doc.DeleteMap(p);
}
int DeleteOf(COrvelDoc& doc, CFuncRes* p) {
    return doc.DeleteFunc(p);
}
int DeleteOf(COrvelDoc& doc, CChecksumRes* p) {
    return doc.DeleteChecksum(p);
}
int OpenViewOf(COrvelDoc& doc, CParamRes* p) {
    return doc.OpenParamView(p);
}
int OpenViewOf(COrvelDoc& doc, CMapRes* p) {
    return doc.OpenMapView(p);
}
int OpenViewOf(COrvelDoc& doc, CFuncRes* p) {
    return doc.OpenFuncView(p);
}
int OpenViewOf(COrvelDoc& doc, CChecksumRes* p) {
    return doc.OpenChecksumView(p);
}

} // namespace

size_t COrvelDoc::ItemCount(ResourceKind kind) const {
    return VisitKind(kind, [this](auto pType) { return ListOf(*this, pType).size(); });
}

CResource* COrvelDoc::ItemAt(ResourceKind kind, size_t nIndex) const {
    return VisitKind(kind, [this, nIndex](auto pType) -> CResource* {
        const auto& list = ListOf(*this, pType);
        return nIndex < list.size() ? list[nIndex].get() : nullptr;
    });
}

CResource* COrvelDoc::AddItem(ResourceKind kind) {
    ++m_nListEdits;
    return VisitKind(
        kind, [this](auto pType) -> CResource* { return AddToList(ListOf(*this, pType), this); });
}

CResource* COrvelDoc::AddNamedItem(ResourceKind kind, const std::string& strName) {
    CResource* pItem = AddItem(kind);
    pItem->m_strName = strName;
    // The hint's object is the item as its own kind.
    VisitKind(kind, [this, pItem, kind](auto pType) {
        using T = std::remove_pointer_t<decltype(pType)>;
        Notify(nullptr, AddedHint(kind), static_cast<T*>(pItem));
    });
    return pItem;
}

int COrvelDoc::DeleteItem(CResource* pItem) {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return ITEM_NOT_IN_LIST;
    return VisitKind(kind, [this, pItem](auto pType) {
        using T = std::remove_pointer_t<decltype(pType)>;
        return DeleteOf(*this, static_cast<T*>(pItem));
    });
}

int COrvelDoc::OpenItemView(CResource* pItem) {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return ITEM_NOT_IN_LIST;
    return VisitKind(kind, [this, pItem](auto pType) {
        using T = std::remove_pointer_t<decltype(pType)>;
        return OpenViewOf(*this, static_cast<T*>(pItem));
    });
}

int COrvelDoc::IndexOf(const CResource* pItem) const {
    ResourceKind kind{};
    if (!FindKind(*this, pItem, kind)) return -1;
    return VisitKind(kind, [this, pItem](auto pType) {
        using T = std::remove_pointer_t<decltype(pType)>;
        return IndexOf(static_cast<const T*>(pItem));
    });
}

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

int COrvelDoc::IndexOf(const CParamRes* p) const {
    return FindItem(m_Params, p);
}
int COrvelDoc::IndexOf(const CMapRes* p) const {
    return FindItem(m_Maps, p);
}
int COrvelDoc::IndexOf(const CFuncRes* p) const {
    return FindItem(m_Funcs, p);
}
int COrvelDoc::IndexOf(const CChecksumRes* p) const {
    return FindItem(m_Checksums, p);
}

int COrvelDoc::OpenParamView(CParamRes* p) {
    return OpenListItemView(*this, m_Params, p, m_pViewParam, ViewKind::Param);
}
int COrvelDoc::OpenMapView(CMapRes* p) {
    return OpenListItemView(*this, m_Maps, p, m_pViewMap, ViewKind::Map);
}
int COrvelDoc::OpenFuncView(CFuncRes* p) {
    return OpenListItemView(*this, m_Funcs, p, m_pViewFunc, ViewKind::Func);
}
int COrvelDoc::OpenChecksumView(CChecksumRes* p) {
    return OpenListItemView(*this, m_Checksums, p, m_pViewChecksum, ViewKind::Checksum);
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

void COrvelDoc::BeginListsChange() {
    if (m_nListsChanges++ == 0) Notify(nullptr, HINT_LISTS_CHANGING, nullptr);
}

void COrvelDoc::EndListsChange() {
    if (m_nListsChanges > 0 && --m_nListsChanges == 0) Notify(nullptr, HINT_LISTS_CHANGED, nullptr);
}

void COrvelDoc::SortByName() {
    CListsChange change(*this);
    ++m_nListEdits;
    SortList(*this, m_Params, HINT_PARAM_GOING, HINT_PARAM_ADDED, NameKey);
    SortList(*this, m_Maps, HINT_MAP_GOING, HINT_MAP_ADDED, NameKey);
    SortList(*this, m_Funcs, HINT_FUNC_GOING, HINT_FUNC_ADDED, NameKey);
}

void COrvelDoc::SortByAddress() {
    CListsChange change(*this);
    ++m_nListEdits;
    SortList(*this, m_Params, HINT_PARAM_GOING, HINT_PARAM_ADDED, AddressKey);
    SortList(*this, m_Maps, HINT_MAP_GOING, HINT_MAP_ADDED, AddressKey);
    SortList(*this, m_Funcs, HINT_FUNC_GOING, HINT_FUNC_ADDED, AddressKey);
}

void COrvelDoc::DeleteDuplicates() {
    CListsChange change(*this);
    SortByAddress();
    DeleteSameAddress(m_Params, HINT_PARAM_GOING, m_pViewParam);
    DeleteSameAddress(m_Maps, HINT_MAP_GOING, m_pViewMap);
    DeleteSameAddress(m_Funcs, HINT_FUNC_GOING, m_pViewFunc);
}

// Of each run of equal addresses the first item stays. The about-to-go hints go out in list
// order, each while its item is alive and still listed; then one pass closes the list up.
// A view that adds or deletes items while it handles one of these hints ends the fast walk:
// the items announced so far are deleted where they still are, and the rest is done item by
// item, comparing each with its predecessor again.
template <typename T>
void COrvelDoc::DeleteSameAddress(std::vector<std::unique_ptr<T>>& list, int nGoingHint,
                                  T*& pViewItem) {
    std::vector<size_t> doomed; // positions, ascending
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i]->SortAddress() == list[i - 1]->SortAddress()) doomed.push_back(i);
    if (doomed.empty()) return;
    std::vector<T*> doomedItems;
    doomedItems.reserve(doomed.size());
    for (size_t i : doomed)
        doomedItems.push_back(list[i].get());
    const unsigned nEdits = ++m_nListEdits;
    size_t nAnnounced = 0;
    while (nAnnounced < doomedItems.size() && m_nListEdits == nEdits)
        Notify(nullptr, nGoingHint, doomedItems[nAnnounced++]);
    ++m_nListEdits;
    if (m_nListEdits == nEdits + 1) {
        std::vector<bool> gone(list.size(), false);
        for (size_t i : doomed)
            gone[i] = true;
        size_t nKept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!gone[i]) {
                if (nKept != i) list[nKept] = std::move(list[i]);
                ++nKept;
            } else if (pViewItem == list[i].get()) {
                pViewItem = nullptr;
            }
        }
        list.resize(nKept); // the items go here, after every hint
        return;
    }
    // The slow walk. The announced items are looked for by their pointers (compared, never
    // followed: a view may have deleted one already).
    for (size_t k = 0; k < nAnnounced; ++k) {
        const int i = FindItem(list, doomedItems[k]);
        if (i < 0) continue;
        if (pViewItem == doomedItems[k]) pViewItem = nullptr;
        list.erase(list.begin() + i);
    }
    size_t i = 1;
    while (i < list.size()) {
        if (list[i]->SortAddress() == list[i - 1]->SortAddress() &&
            DeleteFromList(*this, list, list[i].get(), nGoingHint, pViewItem) == ITEM_DONE)
            continue; // look at position i again
        ++i;
    }
}

void COrvelDoc::NormalizeAll() {
    for (size_t i = 0; i < m_Funcs.size(); ++i)
        m_Funcs[i]->Normalize();
}

void COrvelDoc::AutoScaleAll() {
    for (size_t i = 0; i < m_Maps.size(); ++i)
        m_Maps[i]->AutoScale();
    for (size_t i = 0; i < m_Funcs.size(); ++i)
        m_Funcs[i]->AutoScale();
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
    for (const auto& p : m_Params)
        p->MarkUsage();
    for (const auto& p : m_Maps)
        p->MarkUsage();
    for (const auto& p : m_Funcs)
        p->MarkUsage();
}
