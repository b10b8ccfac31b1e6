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

// The three steps of the sorts: about-to-go hints in the old order, a stable sort, added
// hints in the new order. Empty lists send nothing.
template <typename T, typename Less>
void SortList(COrvelDoc& doc, std::vector<std::unique_ptr<T>>& list, int nGoing, int nAdded,
              Less less) {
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
    std::stable_sort(
        list.begin(), list.end(),
        [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    for (T* p : snapshot())
        doc.Notify(nullptr, nAdded, p);
}

// Names compare byte by byte as unsigned values, case-sensitive.
bool NameLess(const CResource& a, const CResource& b) {
    return std::lexicographical_compare(a.m_strName.begin(), a.m_strName.end(), b.m_strName.begin(),
                                        b.m_strName.end(), [](char x, char y) {
                                            return static_cast<unsigned char>(x) <
                                                   static_cast<unsigned char>(y);
                                        });
}

bool AddressLess(const CResource& a, const CResource& b) {
    return a.SortAddress() < b.SortAddress();
}

// After a sort by address: deletes every item whose address equals its predecessor's.
template <typename T, typename Delete>
void DeleteSameAddress(std::vector<std::unique_ptr<T>>& list, Delete del) {
    size_t i = 1;
    while (i < list.size()) {
        if (list[i]->SortAddress() == list[i - 1]->SortAddress()) {
            if (del(list[i].get()) != ITEM_DONE) ++i; // cannot happen; never loop on it
        } else {
            ++i;
        }
    }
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
    const size_t nViews = m_views.size();
    for (size_t i = 0; i < nViews; ++i) {
        CDocView* pView = m_views[i];
        if (pView != nullptr && pView != pSender) pView->OnUpdate(pSender, nHint, pObject);
    }
}

void COrvelDoc::MarkDefinitionClean() {
    m_nDefinitionSaved = m_nDefinitionChanges;
    if (m_changeListener) m_changeListener();
}

CParamRes* COrvelDoc::AddParam() {
    return AddToList(m_Params, this);
}
CMapRes* COrvelDoc::AddMap() {
    return AddToList(m_Maps, this);
}
CFuncRes* COrvelDoc::AddFunc() {
    return AddToList(m_Funcs, this);
}
CChecksumRes* COrvelDoc::AddChecksum() {
    return AddToList(m_Checksums, this);
}

int COrvelDoc::DeleteParam(CParamRes* p) {
    return DeleteFromList(*this, m_Params, p, HINT_PARAM_GOING, m_pViewParam);
}
int COrvelDoc::DeleteMap(CMapRes* p) {
    return DeleteFromList(*this, m_Maps, p, HINT_MAP_GOING, m_pViewMap);
}
int COrvelDoc::DeleteFunc(CFuncRes* p) {
    return DeleteFromList(*this, m_Funcs, p, HINT_FUNC_GOING, m_pViewFunc);
}
int COrvelDoc::DeleteChecksum(CChecksumRes* p) {
    return DeleteFromList(*this, m_Checksums, p, HINT_CHECKSUM_GOING, m_pViewChecksum);
}

// --- Items of any kind --------------------------------------------------------------------

namespace {

// Each kind's list, view member and view kind, chosen by the item's static type.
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
CParamRes*& ViewItemOf(COrvelDoc& doc, const CParamRes*) {
    return doc.m_pViewParam;
}
CMapRes*& ViewItemOf(COrvelDoc& doc, const CMapRes*) {
    return doc.m_pViewMap;
}
CFuncRes*& ViewItemOf(COrvelDoc& doc, const CFuncRes*) {
    return doc.m_pViewFunc;
}
CChecksumRes*& ViewItemOf(COrvelDoc& doc, const CChecksumRes*) {
    return doc.m_pViewChecksum;
}
constexpr ViewKind kViewKinds[kResourceKindCount] = {ViewKind::Param, ViewKind::Map, ViewKind::Func,
                                                     ViewKind::Checksum};

// Calls fn with the item as its own kind: the one place that turns a resource into its kind.
template <typename Fn> decltype(auto) VisitItem(CResource& item, Fn fn) {
    switch (item.Kind()) {
    case ResourceKind::Map:
        return fn(static_cast<CMapRes&>(item));
    case ResourceKind::Func:
        return fn(static_cast<CFuncRes&>(item));
    case ResourceKind::Checksum:
        return fn(static_cast<CChecksumRes&>(item));
    case ResourceKind::Param:
        break;
    }
    return fn(static_cast<CParamRes&>(item));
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
    return VisitKind(
        kind, [this](auto pType) -> CResource* { return AddToList(ListOf(*this, pType), this); });
}

CResource* COrvelDoc::AddNamedItem(ResourceKind kind, const std::string& strName) {
    CResource* pItem = AddItem(kind);
    pItem->m_strName = strName;
    VisitItem(*pItem, [this](auto& item) { Notify(nullptr, AddedHint(item.Kind()), &item); });
    return pItem;
}

int COrvelDoc::DeleteItem(CResource* pItem) {
    if (pItem == nullptr) return ITEM_NOT_IN_LIST;
    return VisitItem(*pItem, [this](auto& item) {
        return DeleteFromList(*this, ListOf(*this, &item), &item, GoingHint(item.Kind()),
                              ViewItemOf(*this, &item));
    });
}

int COrvelDoc::OpenItemView(CResource* pItem) {
    if (pItem == nullptr) return ITEM_NOT_IN_LIST;
    return VisitItem(*pItem, [this](auto& item) {
        return OpenListItemView(*this, ListOf(*this, &item), &item, ViewItemOf(*this, &item),
                                kViewKinds[static_cast<int>(item.Kind())]);
    });
}

int COrvelDoc::IndexOf(const CResource* pItem) const {
    if (pItem == nullptr) return -1;
    // Only read through: the visit needs a mutable item to pick its kind.
    return VisitItem(const_cast<CResource&>(*pItem),
                     [this](auto& item) { return FindItem(ListOf(*this, &item), &item); });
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

void COrvelDoc::SortByName() {
    SortList(*this, m_Params, HINT_PARAM_GOING, HINT_PARAM_ADDED, NameLess);
    SortList(*this, m_Maps, HINT_MAP_GOING, HINT_MAP_ADDED, NameLess);
    SortList(*this, m_Funcs, HINT_FUNC_GOING, HINT_FUNC_ADDED, NameLess);
}

void COrvelDoc::SortByAddress() {
    SortList(*this, m_Params, HINT_PARAM_GOING, HINT_PARAM_ADDED, AddressLess);
    SortList(*this, m_Maps, HINT_MAP_GOING, HINT_MAP_ADDED, AddressLess);
    SortList(*this, m_Funcs, HINT_FUNC_GOING, HINT_FUNC_ADDED, AddressLess);
}

void COrvelDoc::DeleteDuplicates() {
    SortByAddress();
    DeleteSameAddress(m_Params, [this](CParamRes* p) { return DeleteParam(p); });
    DeleteSameAddress(m_Maps, [this](CMapRes* p) { return DeleteMap(p); });
    DeleteSameAddress(m_Funcs, [this](CFuncRes* p) { return DeleteFunc(p); });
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
