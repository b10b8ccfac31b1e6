#pragma once

#include "resources/ResourceKind.h"

#include <memory>
#include <string>
#include <vector>

class CMemorySet;
class CTokenFile;
class DefinitionDialogs;

// Dialog results of EditDefinition and the value operations' dialogs.
enum DialogResult : int { kDialogOk = 1, kDialogCancel = 2 };

// Common base of the four calibration item kinds. A resource is created and owned by the
// document (COrvelDoc::AddItem, AddParam and friends) and reaches memory only through m_pMem.
// Items are plain values apart from the non-owning m_pMem, so a definition dialog edits
// a copy and the item takes the copy back on OK.
struct CValueDef;

class CResource {
public:
    explicit CResource(CMemorySet* pMem) : m_pMem(pMem) {}
    virtual ~CResource() = default;
    CResource(const CResource&) = default;
    CResource& operator=(const CResource&) = default;

    // Which of the four kinds the item is; fixed for its life.
    virtual ResourceKind Kind() const = 0;

    // Stores the level (kept within 0..3); each kind then sends its "changed" hint (101,
    // 111, 121, 131).
    virtual void SetLevel(int nLevel);
    // Empties name and ID, level and Kestrom flag 0; each kind restores its defaults.
    virtual void Reset();

    // The section body after "BEGIN <KIND>": the name line, then keys up to END or the end
    // of the file. Applies the read-time defaults and instructions at the end.
    virtual void ReadDef(CTokenFile& file) = 0;
    // The whole section from "BEGIN <KIND> "name"" to "END " and the empty line.
    virtual void WriteDef(CTokenFile& file) const = 0;
    // Runs the kind's definition dialog on a copy; on OK takes the copy and sends the
    // "changed" hint. Returns kDialogOk or kDialogCancel.
    virtual int EditDefinition(DefinitionDialogs& dialogs) = 0;

    // The item as a value, for the document's history: a copy of every field; whether
    // another item is of the same kind with every field equal; taking every field of an
    // item of the same kind while keeping the memory pointer.
    virtual std::unique_ptr<CResource> Clone() const = 0;
    virtual bool SameAs(const CResource& other) const = 0;
    virtual void TakeFrom(const CResource& other) = 0;
    // Said before the item's definition changes (a dialog's OK, a browse move, AutoScale,
    // the level): the document keeps the item as it is now, so that Undo can bring it back.
    void BeginChange();

    bool operator==(const CResource&) const = default;

    // The address the document sorts and de-duplicates by (function: X address).
    virtual int SortAddress() const = 0;
    // Delete Duplicates: the item is a duplicate of another of its kind listed before it;
    // by default when both have the same sort address.
    virtual bool IsDuplicateOf(const CResource& other) const {
        return SortAddress() == other.SortAddress();
    }
    // ORs the kind's usage bit into m_pMem->m_pUsage for every byte the item owns; an item
    // that owns no bytes (a checksum) marks nothing.
    virtual void MarkUsage() const {}
    // The item's value definitions with the prefix of their definition-file keys: a
    // parameter or a map has one ("" ), a function two ("X", "Y"), a checksum none.
    struct ValueDefEntry {
        const char* pszPrefix;
        CValueDef* pDef;
    };
    virtual std::vector<ValueDefEntry> ValueDefs() { return {}; }
    std::vector<ValueDefEntry> ValueDefs() const {
        return const_cast<CResource*>(this)->ValueDefs();
    }

    CMemorySet* m_pMem;
    std::string m_strName;
    std::string m_strId;
    int m_nLevel = 0;
    bool m_bKestrom = false;
    // What the item is for, in the definition's words (any length, line breaks kept), and
    // the categories it is listed under; both empty for most hand-made definitions.
    std::string m_strDescription;
    std::vector<std::string> m_categories;

protected:
    // "BEGIN <section word>" with the name: the first line of WriteDef.
    void WriteSectionBegin(CTokenFile& file) const;
    // The keys every kind shares that a definition file has only when they are used
    // (DESCRIPTION, CATEGORY, and the equation keys of each value definition); each kind
    // writes them last, before "END ".
    void WriteSharedKeys(CTokenFile& file) const;

    // Notify(nullptr, nHint, pItem) through m_pMem, when there is one; the hint's object is
    // the item as a CResource*, which views read back through HintItem (ItemHint.h).
    void SendHint(int nHint, CResource* pItem);

    // Clone, SameAs and TakeFrom for the kind T.
    template <typename T> static std::unique_ptr<CResource> CloneOf(const T& item) {
        return std::make_unique<T>(item);
    }
    template <typename T> static bool SameItems(const T& item, const CResource& other) {
        const T* p = dynamic_cast<const T*>(&other);
        return p != nullptr && item == *p;
    }
    template <typename T> static void TakeItem(T& item, const CResource& other) {
        const T* p = dynamic_cast<const T*>(&other);
        if (p == nullptr || p == &item) return;
        CMemorySet* pMem = item.m_pMem;
        item = *p;
        item.m_pMem = pMem;
    }

    // The definition dialog protocol: edit(copy) edits a copy; on OK the item takes it
    // (keeping its memory pointer) and sends nHint.
    template <typename T, typename Edit> static int EditAsCopy(T& item, Edit edit, int nHint) {
        T copy(item);
        if (!edit(copy)) return kDialogCancel;
        copy.m_pMem = item.m_pMem;
        item.BeginChange();
        item = copy;
        item.SendHint(nHint, &item);
        return kDialogOk;
    }
};
