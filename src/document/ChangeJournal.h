#pragma once

#include "base/ChangeRecorder.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMemorySet;

// A change the history keeps beside the bytes of a step: the definition's items as they
// were (document/DefinitionChange.h). It takes itself back and does itself again; the
// history calls it in step order, so it always finds things as it left them.
class CJournalEntry {
public:
    virtual ~CJournalEntry() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Called as its step ends: false when nothing is left to take back (the step then keeps
    // no entry, and a step with no bytes either is dropped).
    virtual bool Settle() = 0;
    // What the entry holds, for the bound of the history.
    virtual size_t Bytes() const = 0;
};

// The history of memory 1 and of the definition: every byte WriteValue changes, with its old and
// new value, grouped into steps of one user action each ("Scale", "Inc Data", a whole right-button
// drag). Undo writes a step's old bytes back through WriteValue and Redo its new bytes,
// without recording them, so every view updates through the byte hints as for any edit.
// A step may also hold one entry of other changes (the definition's), undone after its bytes
// and redone before them.
//
// Steps: the outermost BeginStep / EndStep pair makes one step named by the first
// non-empty name given; a step that changed nothing is dropped. A write outside any step
// starts a step of its own ("Edit") that lasts until the next step begins or the history is
// used, so a view that writes without a scope still gives the user one step per action.
//
// Bounds: at most kMaxSteps steps and kMaxBytes bytes of records; the oldest steps go first.
// A single step larger than the byte bound cannot be kept: the history is dropped and
// recording stops until that step ends.
//
// Clean state: each state of memory 1 and of the definition reached through the history has
// a number (a step that leaves one of them alone keeps its number); each is unmodified while
// its current number is the one it had when it was last loaded or saved, so an undo back to
// the saved state makes it clean again.
class CChangeJournal : public CChangeRecorder {
public:
    static constexpr size_t kMaxBytes = 64u * 1024 * 1024;
    static constexpr size_t kMaxSteps = 1000;

    explicit CChangeJournal(CMemorySet& memory);

    // Smaller bounds, for tests.
    void SetLimits(size_t nMaxBytes, size_t nMaxSteps);
    // Called whenever what Undo / Redo offer or whether memory 1 is modified may have changed.
    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // CChangeRecorder
    void BeginStep(const std::string& strName) override;
    void EndStep() override;
    void RecordByte(int nOffset, uint8_t nOld, uint8_t nNew) override;
    void MemoryReplaced() override; // history cleared, memory 1 as loaded
    void MemorySaved() override;    // memory 1 as saved
    // The definition as loaded or saved.
    void DefinitionSaved();

    // The entry of the open step, made by make() when the step has none yet (a change
    // outside any step starts a step of its own, as a write does). None while the history
    // is being used or the open step outgrew the bound (the change is then not kept, and
    // the definition counts as modified).
    CJournalEntry* OpenEntry(const std::function<std::unique_ptr<CJournalEntry>()>& make);
    // Undo or Redo is being carried out.
    bool IsApplying() const { return m_bApplying; }

    // Nothing is offered while a step is open (a drag in progress, a command running).
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step Undo / Redo would take back or do again; empty when none.
    std::string UndoName() const;
    std::string RedoName() const;
    // False when there is nothing to undo / redo or a step is open.
    bool Undo();
    bool Redo();
    // Drops the whole history; the current state of memory 1 stays as modified or clean as
    // it is.
    void Clear();

    // Memory 1 / the definition differs from what was last loaded or saved.
    bool IsModified() const;
    bool IsDefinitionModified() const;
    bool IsStepOpen() const { return m_nDepth > 0; }
    size_t UndoCount() const { return m_undo.size() + (IsEmpty(m_open) ? 0 : 1); }
    size_t RedoCount() const { return m_redo.size(); }
    // Bytes the records of every kept step take.
    size_t RecordedBytes() const { return m_nBytes + Bytes(m_open); }

private:
    struct Record {
        int32_t nOffset;
        uint8_t nOld;
        uint8_t nNew;
    };
    struct States {
        uint64_t nMemory = 0;
        uint64_t nDefinition = 0;
    };
    struct Step {
        std::string strName;
        std::vector<Record> records;
        std::unique_ptr<CJournalEntry> pEntry;
        States after; // the states after the step
    };

    static size_t Bytes(const Step& step) {
        return step.records.capacity() * sizeof(Record) + (step.pEntry ? step.pEntry->Bytes() : 0);
    }
    static bool IsEmpty(const Step& step) { return step.records.empty() && !step.pEntry; }
    void CommitOpen();
    void ClearHistory();
    void DropRedo();
    void TrimTo(size_t nMaxBytes, size_t nMaxSteps);
    States Current() const { return m_undo.empty() ? m_base : m_undo.back().after; }
    // The open step's part so far becomes a step of its own (a save in the middle of a step).
    void CommitOpenPart();
    void Apply(Step& step, bool bUndo);
    void Changed();

    CMemorySet& m_memory;
    size_t m_nMaxBytes = kMaxBytes;
    size_t m_nMaxSteps = kMaxSteps;
    std::function<void()> m_listener;

    std::deque<Step> m_undo;  // oldest first
    std::vector<Step> m_redo; // the next step to redo last
    Step m_open;              // the step being recorded
    int m_nDepth = 0;         // open BeginStep scopes; 0 with records: a step without scope
    bool m_bOverflow = false; // the open step outgrew the bound and is not recorded
    size_t m_nBytes = 0;      // records of m_undo and m_redo
    States m_base;            // the states before the oldest kept step
    States m_saved;           // the states last loaded or saved
    uint64_t m_nNextState = 1;
    bool m_bApplying = false;
};
