#pragma once

#include "base/MemorySet.h"
#include "document/ChangeJournal.h"
#include "document/ItemList.h"
#include "document/ItemMemorySet.h"
#include "emulator/EmulatorLink.h"
#include "resources/ItemHint.h"
#include "resources/ResourceKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDocView;
class CUserPrompts;
class CSettingsStore;
class CViewOpener;
class CTokenFile;
class CParamRes;
class CMapRes;
class CFuncRes;
class CChecksumRes;
class CResource;
class CDifferences;
class CDefinitionChange;

// Results of the list and view operations on one item.
enum ItemResult : int {
    ITEM_DONE = 0,
    ITEM_NOT_IN_LIST = 1, // nothing sent, nothing opened
};

// Results of the document commands that ask for a confirmation first.
enum CommandResult : int {
    COMMAND_DONE = 0,
    COMMAND_CANCELLED = 1, // the user answered Cancel; nothing changed
};

// Results of reading and writing the definition file.
enum ResDefResult : int {
    RESDEF_DONE = 0,
    RESDEF_CANNOT_OPEN = -1,    // LoadResDef: the file cannot be opened
    RESDEF_CANNOT_WRITE = -1,   // SaveResDef: the old file, the path and the views are kept
    RESDEF_NO_IMAGE = -2,       // LoadResDef: no image loaded, nothing read
    RESDEF_NOT_DEFINITION = -3, // LoadResDef: a binary file without a section, nothing read
};

// Results of reading and writing the project file.
enum ProjectResult : int {
    PROJECT_DONE = 0,
    PROJECT_CANNOT_OPEN = -1,  // LoadProject: the file cannot be opened or read
    PROJECT_CANNOT_WRITE = -1, // StoreProject: the old file is kept
    PROJECT_DAMAGED = -2,      // LoadProject: the file ends inside an element, nothing loaded
};

// What a map or function view leaves for the next hex view (a pending request has a
// non-zero column count; the hex view takes and consumes it on its first update).
struct HexViewRequest {
    int nType = 0;
    int nTop = 0;
    int nCols = 0;
    int nRows = 0;
};

// The project: memory images, the definition's item lists (one per kind) and the views
// attached to it. Every change ends with an update hint that Notify delivers to the views.
//
// The lists own their items; the order of each list is the order in which items are
// listed, written to the definition file and exported. A resource is destroyed only after
// its about-to-go hint has been sent.
class COrvelDoc : public CItemMemorySet {
public:
    COrvelDoc(CUserPrompts* pPrompts = nullptr, CSettingsStore* pSettings = nullptr);
    ~COrvelDoc() override;

    void Notify(CDocView* pSender, int nHint, void* pObject) override;
    // An item's hint from a caller holding the item as any kind: the object goes out as the
    // item's CResource*, which views read back through HintItem (resources/ItemHint.h).
    void Notify(CDocView* pSender, int nHint, CResource* pItem) {
        Notify(pSender, nHint, ItemHintObject(pItem));
    }
    void Notify(CDocView* pSender, int nHint, std::nullptr_t) {
        Notify(pSender, nHint, static_cast<void*>(nullptr));
    }

    // The view list. A view detaches itself when it is destroyed; a view may detach itself
    // or another view while a hint is being delivered (it then hears no more hints, the
    // current one included when it had not been reached yet), and may attach a view (which
    // hears from the next hint on). Delivery allocates nothing: it walks the list itself,
    // and a view detached meanwhile leaves an empty place that is closed up once the
    // outermost delivery is over.
    void AttachView(CDocView* pView) final;
    void DetachView(CDocView* pView) final;
    // The attached views, in the order they were attached; not to be kept across a hint.
    std::vector<CDocView*> Views() const;

    CUserPrompts* Prompts() const { return m_pPrompts; }
    CSettingsStore* Settings() const { return m_pSettings; }
    void SetViewOpener(CViewOpener* pOpener) { m_pViewOpener = pOpener; }
    CViewOpener* ViewOpener() const { return m_pViewOpener; }

    // --- Items of any kind ----------------------------------------------------------------
    // The kind-generic forms of the per-kind operations below: the item's own kind picks
    // the list, the hint and the view. Hints carry the item as its own kind (CMapRes* and
    // so on), as the per-kind operations send them.
    size_t ItemCount(ResourceKind kind) const final;
    // The item at nIndex of the kind's list, none beyond its end.
    CResource* ItemAt(ResourceKind kind, size_t nIndex) const final;
    // A new item with its kind's defaults, appended; no hint.
    CResource* AddItem(ResourceKind kind);
    // A new item with its kind's defaults and the name strName, appended and announced
    // with its kind's added hint (100 / 110 / 120 / 130).
    CResource* AddNamedItem(ResourceKind kind, const std::string& strName);
    // Sends the item's added hint: for an item from AddItem once its fields are filled.
    // The added hint is what makes the item's coming a change of the history (Undo takes
    // it out again); an item never announced is not.
    void AnnounceItem(CResource* pItem);
    // ITEM_DONE deleted (its kind's about-to-go hint first), ITEM_NOT_IN_LIST (also for
    // no item).
    int DeleteItem(CResource* pItem);
    // ITEM_DONE: the item recorded as its kind's view item and a view of its kind asked
    // for; ITEM_NOT_IN_LIST (also for no item).
    int OpenItemView(CResource* pItem);
    // Index in its kind's list, -1 when not there (or for no item).
    int IndexOf(const CResource* pItem) const;

    // --- Lists ---------------------------------------------------------------------------
    // A new item with its kind's defaults, appended; no hint (the caller fills the item and
    // sends 100 / 110 / 120 / 130).
    CParamRes* AddParam();
    CMapRes* AddMap();
    CFuncRes* AddFunc();
    CChecksumRes* AddChecksum();
    // ITEM_DONE deleted (about-to-go hint 102 / 112 / 122 / 132 first), ITEM_NOT_IN_LIST.
    int DeleteParam(CParamRes* pItem);
    int DeleteMap(CMapRes* pItem);
    int DeleteFunc(CFuncRes* pItem);
    int DeleteChecksum(CChecksumRes* pItem);
    // The item after pItem; after the last (or for an item not in the list) the first when
    // bWrap, else none; for no item the first.
    CMapRes* NextMap(const CMapRes* pItem, bool bWrap) const;
    CFuncRes* NextFunc(const CFuncRes* pItem, bool bWrap) const;
    // The first function whose ID equals strId exactly, else none.
    CFuncRes* FindFuncById(const std::string& strId) const;
    // Index in its list, -1 when not there.
    int IndexOf(const CParamRes* p) const;
    int IndexOf(const CMapRes* p) const;
    int IndexOf(const CFuncRes* p) const;
    int IndexOf(const CChecksumRes* p) const;

    // --- Views ---------------------------------------------------------------------------
    // ITEM_DONE opened (the item recorded, a view of the kind asked for), ITEM_NOT_IN_LIST.
    int OpenParamView(CParamRes* pItem);
    int OpenMapView(CMapRes* pItem);
    int OpenFuncView(CFuncRes* pItem);
    int OpenChecksumView(CChecksumRes* pItem);
    void OpenHexView();
    void RequestHexView(int nType, int nTop, int nCols, int nRows);
    // Takes the pending request (false when none is pending) and clears it.
    bool TakeHexViewRequest(HexViewRequest& request);

    // --- Level and list-wide operations --------------------------------------------------
    // Hint 50 with the new level while m_nLevel still holds the old one, then stores it
    // and writes the "Level" setting.
    void SetLevel(int nLevel);
    // The sorts and Delete Duplicates send their per-item hints between hints 140 and 141.
    void SortByName();
    void SortByAddress();
    void DeleteDuplicates();
    // Hint 140 at the outermost Begin, 141 at the matching End: a change of many items.
    void BeginListsChange() final;
    void EndListsChange() final;
    void NormalizeAll();
    void AutoScaleAll();
    // "Update Checksums": Compute every checksum, then hint 133.
    void UpdateChecksums();
    // "Correct Checksums": plans the correction (PlanChecksumCorrection), asks once with the
    // list of stored values it will write (address, old and new value, the first 20, then a
    // count) and writes them into memory 1 through WriteValue; then "Update Checksums". The
    // checksums that would still not hold are named in the question, or in a message when
    // nothing is to be written (unless bReport is false: the caller names them and no
    // question is asked). COMMAND_DONE (how many were written in *pnWritten) or
    // COMMAND_CANCELLED when the user declined.
    int CorrectChecksums(int* pnWritten = nullptr, bool bReport = true);
    // One stored value the correction writes.
    struct ChecksumWrite {
        CChecksumRes* pChecksum = nullptr;
        int nOld = 0;
        int nNew = 0;
    };
    // A checksum that does not hold after the correction, and why.
    struct ChecksumProblem {
        CChecksumRes* pChecksum = nullptr;
        std::string strReason;
    };
    // The correction worked out on a copy of memory 1, nothing written: each checksum that
    // may be written is computed once per pass in list order and written when it does not
    // hold (passes repeat, a few at most, until nothing changes). A checksum is never written
    // when its stored bytes lie outside memory 1, inside another checksum's stored bytes or
    // inside a parameter, map or function (a parameter that is exactly the stored value only
    // shows it), nor when writing them would change its own plain sum or they are not one
    // element of its balancing sum. Every checksum is computed afterwards: those that would
    // not hold are notHolding. Every checksum is computed over memory 1 as it is.
    struct ChecksumPlan {
        std::vector<ChecksumWrite> writes;       // list order
        std::vector<ChecksumProblem> notHolding; // list order
    };
    ChecksumPlan PlanChecksumCorrection();
    // The document commands with their confirmations (OK/Cancel through the prompts):
    // COMMAND_DONE or COMMAND_CANCELLED.
    int CommandSortByAddress();    // "Sort Resources by Address ?"
    int CommandDeleteDuplicates(); // "Delete Duplicates ?"
    int CommandNormalizeAll();     // "Normalize All ?"
    // Said before an import names the definition (m_strResDefPath, m_strVersion,
    // m_strCopyright, m_nAddressBase), so that Undo of the import takes the name back too.
    void KeepDefinitionHeader();
    // "Load ResDef..." and the tuner import: an image loaded and no definition named.
    bool CanLoadResDef() const { return m_nCount > 0 && m_strResDefPath.empty(); }

    // --- History and modified state -------------------------------------------------------
    // The change journal of memory 1 (ChangeJournal.h). Every user action runs inside one
    // BeginStep (name) / EndStep pair, so it is one step of the history; nested pairs merge.
    CChangeJournal& Journal() { return m_Journal; }
    const CChangeJournal& Journal() const { return m_Journal; }
    void BeginStep(const std::string& strName) { m_Journal.BeginStep(strName); }
    void EndStep() { m_Journal.EndStep(); }
    bool Undo() { return m_Journal.Undo(); }
    bool Redo() { return m_Journal.Redo(); }
    // Memory 1 differs from what was last loaded or saved.
    bool IsMemoryModified() const { return m_nCount > 0 && m_Journal.IsModified(); }
    // The definition changed (an item added, deleted, its definition or level edited, the
    // lists sorted or imported) since it was last loaded or saved. Every such change is a
    // step of the history (DefinitionChange.h), so this follows Undo and Redo; an item
    // changed without telling first (CResource::BeginChange) counts until the next save.
    bool IsDefinitionModified() const {
        return m_bUnrecordedChange || m_Journal.IsDefinitionModified();
    }
    bool IsModified() const { return IsMemoryModified() || IsDefinitionModified(); }
    void MarkDefinitionClean();
    // Called whenever IsModified or what Undo / Redo offer may have changed.
    void SetChangeListener(std::function<void()> listener) {
        m_changeListener = std::move(listener);
    }

    // --- Equations (EquationLinks.cpp) ----------------------------------------------------
    // The engineering value of the parameter with the ID (the first of a repeated one) in
    // slot nSlot, NaN when there is none.
    double LinkedValue(const std::string& strId, int nSlot) const override;
    // Checks every item's equation and binds those that hold: each must parse, every link
    // by item must name a parameter, and parameters linking to each other must form no
    // cycle. A refused equation is unbound (the item shows its formula's values, raw as
    // the import leaves them) and named in the result, "param \"NAME\": its equation ...".
    // Called after a definition is read or imported; a written byte that a bound equation
    // reads then sends HINT_LINKED_VALUES for each item that uses it.
    std::vector<std::string> BindEquations();
    // --- Definition file (ResDefFile.cpp) -------------------------------------------------
    // A ResDefResult: RESDEF_DONE, RESDEF_CANNOT_OPEN, RESDEF_NO_IMAGE. Hints per item and
    // 20 when the path is newly named; warns through the prompts when RDT_SPEC is above 1.
    int LoadResDef(const std::string& strPath);
    // RESDEF_DONE written (path taken, the definition clean, hint 21); RESDEF_CANNOT_WRITE:
    // the old file, the path and the views stay as they were, the reason is in m_strLastError.
    int SaveResDef(const std::string& strPath);

    // --- Project file (ProjectFile.cpp) --------------------------------------------------
    // Writes the .tvp file: PROJECT_DONE, or PROJECT_CANNOT_WRITE (old file kept, reason in
    // m_strLastError).
    int StoreProject(const std::string& strPath);
    // What StoreProject would write now.
    std::vector<uint8_t> ProjectFileBytes() const;
    // Reads a .tvp file into this (new, empty) document: images, then the definition; the
    // project starts unmodified, with no history.
    // PROJECT_DONE read (also a file with a wrong format number or header, which opens
    // empty); PROJECT_CANNOT_OPEN; PROJECT_DAMAGED: the file ends inside an element, the
    // damage is reported through the prompts and nothing is loaded.
    int LoadProject(const std::string& strPath);

    std::string m_strVersion;
    std::string m_strCopyright;
    std::string m_strResDefPath;
    // The items of every kind, indexed by ResourceKind; each kind's list also read as its
    // own item type through the named lists below.
    std::array<ItemVector, kResourceKindCount> m_Items;
    CKindList<CParamRes> m_Params{m_Items[static_cast<int>(ResourceKind::Param)]};
    CKindList<CMapRes> m_Maps{m_Items[static_cast<int>(ResourceKind::Map)]};
    CKindList<CFuncRes> m_Funcs{m_Items[static_cast<int>(ResourceKind::Func)]};
    CKindList<CChecksumRes> m_Checksums{m_Items[static_cast<int>(ResourceKind::Checksum)]};
    // The item each kind's next view starts with (Open...View records it).
    CParamRes* m_pViewParam = nullptr;
    CMapRes* m_pViewMap = nullptr;
    CFuncRes* m_pViewFunc = nullptr;
    CChecksumRes* m_pViewChecksum = nullptr;
    int m_nLevel = 1;
    bool m_bGenerateLabels = false; // the last "Generate Labels" choice of the assembly export
    HexViewRequest m_HexRequest;

    // The comparison of memory 1 with a reference slot that the Differences view and the
    // "Next Difference" commands share; made on the first call (slot 2 to start with), so
    // a project nobody compares pays nothing for it.
    CDifferences& Differences();
    // The emulator link state is m_Emulator, declared last (below).

protected:
    void MarkItemsUsage() override;
    void WriteResDef(CTokenFile& file) const;

private:
    friend class CDefinitionChange; // takes items out of the lists and puts them back
    // The definition part of the open step of the history; none while the history is not
    // recording (Undo and Redo, a definition read into an empty project).
    CDefinitionChange* DefinitionEntry();
    // Hint 150: pItem (when listed) is about to change.
    void KeepItemState(CResource* pItem);
    // Takes the item at nIndex out of the kind's list, into the history when it records.
    void TakeOutOfList(ResourceKind kind, size_t nIndex);
    // A sort's new order (SortList) into the history.
    void KeepOrder(ResourceKind kind, std::vector<uint32_t> order);

    CUserPrompts* m_pPrompts;
    CSettingsStore* m_pSettings;
    CViewOpener* m_pViewOpener = nullptr;
    ItemVector& ListOf(ResourceKind kind) { return m_Items[static_cast<int>(kind)]; }
    // Forgets pItem as the item its kind's next view starts with.
    void ForgetViewItem(const CResource* pItem);
    int DeleteFromList(ResourceKind kind, CResource* pItem);
    // Removes every item whose address equals its predecessor's (the list sorted by address).
    void DeleteSameAddress(ResourceKind kind);

    unsigned m_nListEdits = 0; // items added to or deleted from a list, sorts
    unsigned m_nItemHints = 0; // item hints sent (an ID may have changed)
    // Parameters by ID for the values equations link to, made again after list edits and
    // item hints; and the bytes each bound equation reads, for HINT_LINKED_VALUES.
    struct LinkWatch {
        int nAddress;
        int nBytes;
        CResource* pItem;
    };
    mutable std::unordered_map<std::string, const CParamRes*> m_paramsById;
    mutable uint64_t m_nLinkIndexGeneration = 0;
    mutable bool m_bLinkIndexValid = false;
    mutable bool m_bWatchesValid = false;
    uint64_t m_nWatchGeneration = 0;
    uint64_t LinkGeneration() const;
    std::vector<LinkWatch> m_linkWatches;
    const CParamRes* LinkedParam(const std::string& strId) const;
    void NotifyLinkedValues(int nOffset);
    std::vector<CDocView*> m_views; // empty places only while m_nDelivering > 0
    int m_nDelivering = 0;          // depth of nested Notify calls
    int m_nListsChanges = 0;        // depth of BeginListsChange / EndListsChange
    bool m_bEmptyPlaces = false;    // a view was detached during a delivery
    CChangeJournal m_Journal{*this};
    std::function<void()> m_changeListener;
    int m_nRecordingOff = 0;          // definition changes not kept (a fresh definition read)
    bool m_bUnrecordedChange = false; // an item hint the history has no state for
    std::unique_ptr<CDifferences> m_pDifferences; // a view of this document, detached first

public:
    // The emulator link: settings, operations and transfer status. Declared last, so it is
    // built after the prompts and settings it uses and destroyed first: a running transfer
    // is stopped before anything else of the document goes.
    CEmulatorLink m_Emulator{*this, m_pPrompts, m_pSettings};
};
