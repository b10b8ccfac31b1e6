#pragma once

#include "base/MemorySet.h"
#include "document/ChangeJournal.h"
#include "emulator/EmulatorLink.h"

#include <functional>
#include <memory>
#include <string>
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

// What a map or function view leaves for the next hex view (a pending request has a
// non-zero column count; the hex view takes and consumes it on its first update).
struct HexViewRequest {
    int nType = 0;
    int nTop = 0;
    int nCols = 0;
    int nRows = 0;
};

// The project: memory images, the definition's four resource lists and the views attached
// to it. Every change ends with an update hint that Notify delivers to the views.
//
// The lists own their items; the order of each list is the order in which items are
// listed, written to the definition file and exported. A resource is destroyed only after
// its about-to-go hint has been sent.
class COrvelDoc : public CMemorySet {
public:
    COrvelDoc(CUserPrompts* pPrompts = nullptr, CSettingsStore* pSettings = nullptr);
    ~COrvelDoc() override;

    void Notify(CDocView* pSender, int nHint, void* pObject) override;

    // The view list. A view detaches itself when it is destroyed; a view may detach itself
    // or another view while a hint is being delivered.
    void AttachView(CDocView* pView);
    void DetachView(CDocView* pView);
    const std::vector<CDocView*>& Views() const { return m_views; }

    CUserPrompts* Prompts() const { return m_pPrompts; }
    CSettingsStore* Settings() const { return m_pSettings; }
    void SetViewOpener(CViewOpener* pOpener) { m_pViewOpener = pOpener; }
    CViewOpener* ViewOpener() const { return m_pViewOpener; }

    // --- Lists ---------------------------------------------------------------------------
    // A new item with its kind's defaults, appended; no hint (the caller fills the item and
    // sends 100 / 110 / 120 / 130).
    CParamRes* AddParam();
    CMapRes* AddMap();
    CFuncRes* AddFunc();
    CChecksumRes* AddChecksum();
    // 0 deleted (about-to-go hint 102 / 112 / 122 / 132 first), 1 not in the list.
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
    // 0 opened (the item recorded, a view of the kind asked for), 1 not in the list.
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
    void SortByName();
    void SortByAddress();
    void DeleteDuplicates();
    void NormalizeAll();
    void AutoScaleAll();
    // "Update Checksums": Compute every checksum, then hint 133.
    void UpdateChecksums();
    // The document commands with their confirmations (OK/Cancel through the prompts):
    // 0 done, 1 cancelled.
    int CommandSortByAddress();    // "Sort Resources by Address ?"
    int CommandDeleteDuplicates(); // "Delete Duplicates ?"
    int CommandNormalizeAll();     // "Normalize All ?"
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
    // lists sorted or imported) since it was last loaded or saved.
    bool IsDefinitionModified() const { return m_nDefinitionChanges != m_nDefinitionSaved; }
    bool IsModified() const { return IsMemoryModified() || IsDefinitionModified(); }
    void MarkDefinitionClean();
    // Called whenever IsModified or what Undo / Redo offer may have changed.
    void SetChangeListener(std::function<void()> listener) {
        m_changeListener = std::move(listener);
    }

    // --- Definition file (ResDefFile.cpp) -------------------------------------------------
    // 0 read, -1 cannot open, -2 no image loaded. Hints per item and 20 when the path is
    // newly named; warns through the prompts when RDT_SPEC is above 1.
    int LoadResDef(const std::string& strPath);
    // 0 written (path taken, the definition clean, hint 21); -1 cannot write: the old file,
    // the path and the views stay as they were, the reason is in m_strLastError.
    int SaveResDef(const std::string& strPath);

    // --- Project file (ProjectFile.cpp) --------------------------------------------------
    // Writes the .tvp file: 0, or -1 when it cannot be written (old file kept, reason in
    // m_strLastError).
    int StoreProject(const std::string& strPath);
    // Reads a .tvp file into this (new, empty) document: images, then the definition; the
    // project starts unmodified, with no history.
    // 0 read (also a file with a wrong format number or header, which opens empty); -1 the
    // file cannot be opened; -2 the file ends inside an element: the damage is reported
    // through the prompts and nothing is loaded.
    int LoadProject(const std::string& strPath);

    std::string m_strVersion;
    std::string m_strCopyright;
    std::string m_strResDefPath;
    std::vector<std::unique_ptr<CParamRes>> m_Params;
    CParamRes* m_pViewParam = nullptr;
    std::vector<std::unique_ptr<CMapRes>> m_Maps;
    CMapRes* m_pViewMap = nullptr;
    std::vector<std::unique_ptr<CFuncRes>> m_Funcs;
    CFuncRes* m_pViewFunc = nullptr;
    std::vector<std::unique_ptr<CChecksumRes>> m_Checksums;
    CChecksumRes* m_pViewChecksum = nullptr;
    int m_nLevel = 1;
    bool m_bGenerateLabels = false; // the last "Generate Labels" choice of the assembly export
    HexViewRequest m_HexRequest;
    // The emulator link state is m_Emulator, declared last (below).

protected:
    void MarkItemsUsage() override;
    void WriteResDef(CTokenFile& file) const;

private:
    CUserPrompts* m_pPrompts;
    CSettingsStore* m_pSettings;
    CViewOpener* m_pViewOpener = nullptr;
    std::vector<CDocView*> m_views;
    CChangeJournal m_Journal{*this};
    std::function<void()> m_changeListener;
    unsigned m_nDefinitionChanges = 0;
    unsigned m_nDefinitionSaved = 0;

public:
    // The emulator link: settings, operations and transfer status. Declared last, so it is
    // built after the prompts and settings it uses and destroyed first: a running transfer
    // is stopped before anything else of the document goes.
    CEmulatorLink m_Emulator{*this, m_pPrompts, m_pSettings};
};
