/*
 * Records the edits of one history step as typed records and plays them back in either direction.
 * While the step is open, the recording calls append to m_records and m_touched stops an item from
 * being kept twice. Settle then drops the field and header records that came to nothing and works
 * out the size. Undo and Redo walk the records in opposite orders and hand each one to Apply,
 * which picks the routine for its type. Field and header records hold the opposite state and swap
 * it, while removed items move between the document's list and the record's slots.
 */
#include "document/DefinitionChange.h"

#include "document/OrvelDoc.h"
#include "resources/ItemHint.h"
#include "resources/Resource.h"

#include <algorithm>

namespace {

// What a record keeps, roughly: an item's copy is its fields and its texts.
size_t StateBytes(const CResource& item) {
    // Capacities rather than lengths are counted, since the allocated size is what the copy
    // occupies.
    size_t n = 512 + item.m_strName.capacity() + item.m_strId.capacity() +
               item.m_strDescription.capacity();
    for (const std::string& category : item.m_categories)
        n += sizeof(std::string) + category.capacity();
    return n;
}

// Where pItem is in the list: at nIndex as recorded, else wherever it is (-1: not there).
long long PlaceOf(const ItemVector& list, size_t nIndex, const CResource* pItem) {
    // The recorded place is only a first guess; the pointer decides, so a shifted list still
    // yields the right item.
    if (nIndex < list.size() && list[nIndex].get() == pItem) return static_cast<long long>(nIndex);
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == pItem) return static_cast<long long>(i);
    return -1;
}

} // namespace

void CDefinitionChange::ItemChanging(const CResource& item) {
    // Only the first state of the step is kept, so Undo returns to the state before the step and
    // not to one midway. An item added in this step is already in the set and gets no record here:
    // undoing the addition takes it out whole.
    if (!m_touched.insert(&item).second) return;
    m_records.emplace_back(Changed{const_cast<CResource*>(&item), item.Clone()});
}

void CDefinitionChange::ItemAdded(ResourceKind kind, size_t nIndex, CResource* pItem) {
    m_touched.insert(pItem);
    // Appends one after another (an import) make one record.
    if (!m_records.empty())
        if (auto* p = std::get_if<Presence>(&m_records.back());
            p && p->bAdded && p->kind == kind && !p->slots.empty() &&
            p->slots.back().nIndex + 1 == nIndex) {
            // Appends at 10, 11 and 12 give one record with three slots. A gap, another kind or
            // any other record in between starts a new one, which keeps the records in the order
            // of events.
            p->slots.push_back({nIndex, pItem, nullptr});
            return;
        }
    Presence record{kind, true, {}};
    record.slots.push_back({nIndex, pItem, nullptr});
    m_records.emplace_back(std::move(record));
}

// The slots must arrive with pOwned set, because PutBack passes over a slot without it. An empty
// call is dropped, as an empty record would make Settle report a change.
void CDefinitionChange::ItemsRemoved(ResourceKind kind, std::vector<ItemSlot> slots) {
    if (slots.empty()) return;
    m_records.emplace_back(Presence{kind, false, std::move(slots)});
}

void CDefinitionChange::ListReordered(ResourceKind kind, std::vector<uint32_t> order) {
    m_records.emplace_back(Reordered{kind, std::move(order)});
}

void CDefinitionChange::HeaderChanging() {
    if (m_bHeaderKept) return;
    m_bHeaderKept = true;
    m_records.emplace_back(HeaderNow());
}

CDefinitionChange::Header CDefinitionChange::HeaderNow() const {
    return {m_doc.m_strResDefPath, m_doc.m_strVersion, m_doc.m_strCopyright, m_doc.m_nAddressBase};
}

// The present values are copied first and end up in the record, so the same call serves Undo and
// Redo.
void CDefinitionChange::SwapHeader(Header& header) {
    Header now = HeaderNow();
    m_doc.m_strResDefPath = header.strPath;
    m_doc.m_strVersion = header.strVersion;
    m_doc.m_strCopyright = header.strCopyright;
    m_doc.m_nAddressBase = header.nAddressBase;
    header = std::move(now);
    m_doc.Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
}

// Returns false when no record is left. Field and header records go if the present state equals
// the kept one, for example a name changed and then typed back; additions, removals and
// reorderings stay even if they cancel out.
bool CDefinitionChange::Settle() {
    const Header header = HeaderNow();
    std::erase_if(m_records, [&header](const Record& record) {
        if (const Header* p = std::get_if<Header>(&record)) return *p == header;
        const Changed* p = std::get_if<Changed>(&record);
        return p && p->pItem->SameAs(*p->pState);
    });
    // From here on Covers answers false for every item, so recording has to be finished by now.
    m_touched = {};
    m_nBytes = sizeof(*this);
    for (const Record& record : m_records) {
        m_nBytes += sizeof(Record);
        if (const auto* p = std::get_if<Changed>(&record)) {
            m_nBytes += StateBytes(*p->pState);
        } else if (const auto* p = std::get_if<Presence>(&record)) {
            m_nBytes += p->slots.capacity() * sizeof(ItemSlot);
            // Removed items are held by the record and count in full; added ones live in the
            // document's list, so only their slots count.
            if (!p->bAdded)
                for (const ItemSlot& slot : p->slots)
                    m_nBytes += StateBytes(*slot.pItem);
        } else if (const auto* p = std::get_if<Reordered>(&record)) {
            m_nBytes += p->order.capacity() * sizeof(uint32_t);
        }
    }
    return !m_records.empty();
}

// One Changed record is the only case treated as a single item. An addition of just one item
// already counts as many.
bool CDefinitionChange::ManyItems() const {
    return m_records.size() > 1 ||
           (m_records.size() == 1 && !std::holds_alternative<Changed>(m_records[0]));
}

void CDefinitionChange::Undo() {
    if (ManyItems()) {
        // Has to live until the loop ends, so that all the hints of the records fall inside the
        // bracket.
        CListsChange change(m_doc);
        // Newest first matters: if an item was changed and then removed, it must be back in its
        // list before its fields are swapped and announced.
        for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
            Apply(*it, true);
    } else {
        for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
            Apply(*it, true);
    }
}

void CDefinitionChange::Redo() {
    if (ManyItems()) {
        CListsChange change(m_doc);
        for (Record& record : m_records)
            Apply(record, false);
    } else {
        for (Record& record : m_records)
            Apply(record, false);
    }
}

void CDefinitionChange::Apply(Record& record, bool bUndo) {
    if (auto* p = std::get_if<Changed>(&record)) {
        SwapState(*p);
    } else if (auto* p = std::get_if<Presence>(&record)) {
        // Undoing an addition and redoing a removal both take items out; the other two cases put
        // them back.
        if (p->bAdded == bUndo)
            TakeOut(p->kind, p->slots);
        else
            PutBack(p->kind, p->slots);
    } else if (auto* p = std::get_if<Reordered>(&record)) {
        Reorder(p->kind, p->order, bUndo);
    } else if (auto* p = std::get_if<Header>(&record)) {
        SwapHeader(*p);
    }
}

// The item object itself stays and only its contents are exchanged, so pointers to it in other
// records remain valid. The clone has to be made before TakeFrom overwrites the fields.
void CDefinitionChange::SwapState(Changed& record) {
    std::unique_ptr<CResource> pNow = record.pItem->Clone();
    record.pItem->TakeFrom(*record.pState);
    record.pState = std::move(pNow);
    m_doc.Notify(nullptr, ChangedHint(record.pItem->Kind()), ItemHintObject(record.pItem));
}

// The about-to-go hints in list order while the items are alive and listed, then one pass
// closes the list up and keeps the items here.
void CDefinitionChange::TakeOut(ResourceKind kind, std::vector<ItemSlot>& slots) {
    const int nGoing = GoingHint(kind);
    for (const ItemSlot& slot : slots)
        m_doc.Notify(nullptr, nGoing, ItemHintObject(slot.pItem));
    ItemVector& list = m_doc.ListOf(kind);
    // Maps each list place to its slot, or -1 for items that stay. With five items and slots at 1
    // and 3 it holds -1, 0, -1, 1, -1; places 0, 2 and 4 then close up to 0, 1 and 2.
    std::vector<long long> slotOf(list.size(), -1);
    for (size_t k = 0; k < slots.size(); ++k) {
        const long long i = PlaceOf(list, slots[k].nIndex, slots[k].pItem);
        // An item that is not found leaves its slot without pOwned, which PutBack checks.
        if (i >= 0) slotOf[static_cast<size_t>(i)] = static_cast<long long>(k);
    }
    size_t nKept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (slotOf[i] < 0) {
            if (nKept != i) list[nKept] = std::move(list[i]);
            ++nKept;
            continue;
        }
        ItemSlot& slot = slots[static_cast<size_t>(slotOf[i])];
        m_doc.ForgetViewItem(slot.pItem);
        slot.pOwned = std::move(list[i]);
    }
    list.resize(nKept);
}

// The items go back to their places in one pass, then each is announced in list order.
void CDefinitionChange::PutBack(ResourceKind kind, std::vector<ItemSlot>& slots) {
    ItemVector& list = m_doc.ListOf(kind);
    ItemVector merged;
    merged.reserve(list.size() + slots.size());
    std::vector<CResource*> back;
    back.reserve(slots.size());
    size_t nOld = 0;
    for (ItemSlot& slot : slots) {
        if (!slot.pOwned) continue; // never taken out (it was not found)
        // nIndex is the place in the finished list, so slots must ascend. With A, C, E left and
        // slots 1 and 3, A is moved, B lands at 1, C follows, D lands at 3 and E comes last. If
        // the list is too short, the item goes to its end.
        while (merged.size() < slot.nIndex && nOld < list.size())
            merged.push_back(std::move(list[nOld++]));
        back.push_back(slot.pItem);
        merged.push_back(std::move(slot.pOwned));
    }
    while (nOld < list.size())
        merged.push_back(std::move(list[nOld++]));
    // The list is complete before the first hint, so a view reading it then sees every item in
    // place.
    list = std::move(merged);
    const int nAdded = AddedHint(kind);
    for (CResource* pItem : back)
        m_doc.Notify(nullptr, nAdded, ItemHintObject(pItem));
}

// As a sort does: about-to-go hints in the old order, added hints in the new one.
void CDefinitionChange::Reorder(ResourceKind kind, const std::vector<uint32_t>& order, bool bBack) {
    ItemVector& list = m_doc.ListOf(kind);
    if (list.size() != order.size()) return; // not the list this order was taken of
    const int nGoing = GoingHint(kind);
    std::vector<CResource*> items;
    items.reserve(list.size());
    for (const auto& p : list)
        items.push_back(p.get());
    for (CResource* p : items)
        m_doc.Notify(nullptr, nGoing, ItemHintObject(p));
    ItemVector reordered(list.size());
    // With order 2, 0, 1 the list A, B, C becomes C, A, B, and going back restores A, B, C. The
    // order must name each place exactly once, or an entry would stay null.
    for (size_t i = 0; i < order.size(); ++i) {
        if (bBack)
            reordered[order[i]] = std::move(list[i]);
        else
            reordered[i] = std::move(list[order[i]]);
    }
    list = std::move(reordered);
    items.clear();
    for (const auto& p : list)
        items.push_back(p.get());
    const int nAdded = AddedHint(kind);
    for (CResource* p : items)
        m_doc.Notify(nullptr, nAdded, ItemHintObject(p));
}
