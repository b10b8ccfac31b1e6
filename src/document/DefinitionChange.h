#pragma once

#include "document/ChangeJournal.h"
#include "document/ItemList.h"
#include "resources/ResourceKind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

class COrvelDoc;
class CResource;

// What one step of the history did to the definition, in the order it happened: items whose
// fields changed (kept as they were), items added to or taken out of a list (with their
// places; an item taken out is owned here until Redo or the end of the history), lists put
// in a new order. Undo takes the records back newest first, Redo does them again oldest
// first; since the history runs strictly in step order, every record finds its lists as it
// left them, so places are used as recorded (and checked). Views hear the same hints as for
// the change itself: changed, about to go, added; a change of more than one item comes
// between hints 140 and 141.
class CDefinitionChange : public CJournalEntry {
public:
    // An item at its place in a list.
    struct ItemSlot {
        size_t nIndex = 0;
        CResource* pItem = nullptr;
        std::unique_ptr<CResource> pOwned; // while the item is out of its list
    };

    explicit CDefinitionChange(COrvelDoc& doc) : m_doc(doc) {}

    // The item (listed) is about to change: kept as it is, once per step.
    void ItemChanging(const CResource& item);
    // Whether the step keeps pItem's earlier state already, or added it.
    bool Covers(const CResource* pItem) const { return m_touched.count(pItem) > 0; }
    // An item appended at nIndex.
    void ItemAdded(ResourceKind kind, size_t nIndex, CResource* pItem);
    // Items taken out of one list, their places ascending as they were in the list before.
    void ItemsRemoved(ResourceKind kind, std::vector<ItemSlot> slots);
    // A list put in a new order: order[i] is the old place of the item now at place i.
    void ListReordered(ResourceKind kind, std::vector<uint32_t> order);
    // The definition's file name, version, copyright and base offset are about to change
    // (an import naming the definition): kept once per step.
    void HeaderChanging();

    // CJournalEntry
    void Undo() override;
    void Redo() override;
    bool Settle() override; // drops the items that came back to what they were
    size_t Bytes() const override { return m_nBytes; }

private:
    struct Changed {
        CResource* pItem;
        std::unique_ptr<CResource> pState; // the item's other state: before, or after an undo
    };
    struct Presence {
        ResourceKind kind;
        bool bAdded;
        std::vector<ItemSlot> slots; // ascending places, all in the list at once
    };
    struct Reordered {
        ResourceKind kind;
        std::vector<uint32_t> order;
    };
    struct Header {
        std::string strPath;
        std::string strVersion;
        std::string strCopyright;
        int nAddressBase = 0;
        bool operator==(const Header&) const = default;
    };
    using Record = std::variant<Changed, Presence, Reordered, Header>;

    void Apply(Record& record, bool bUndo);
    void SwapState(Changed& record);
    void TakeOut(ResourceKind kind, std::vector<ItemSlot>& slots);
    void PutBack(ResourceKind kind, std::vector<ItemSlot>& slots);
    void Reorder(ResourceKind kind, const std::vector<uint32_t>& order, bool bBack);
    Header HeaderNow() const;
    void SwapHeader(Header& header);
    bool ManyItems() const;

    COrvelDoc& m_doc;
    std::vector<Record> m_records;
    std::unordered_set<const CResource*> m_touched; // while the step is open
    size_t m_nBytes = 0;
    bool m_bHeaderKept = false;
};
