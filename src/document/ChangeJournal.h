#pragma once

#include "base/ChangeRecorder.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CMemorySet;

// The history of memory 1: every byte WriteValue changes, with its old and new value,
// grouped into steps of one user action each ("Scale", "Inc Data", a whole right-button
// drag). Undo writes a step's old bytes back through WriteValue and Redo its new bytes,
// without recording them, so every view updates through the byte hints as for any edit.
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
// Clean state: each state of memory 1 reached through the history has a number; memory 1
// is unmodified while the current number is the one it had when it was last loaded or
// saved, so an undo back to the saved state makes it clean again.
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

    bool IsModified() const;
    bool IsStepOpen() const { return m_nDepth > 0; }
    size_t UndoCount() const { return m_undo.size() + (m_open.records.empty() ? 0 : 1); }
    size_t RedoCount() const { return m_redo.size(); }
    // Bytes the records of every kept step take.
    size_t RecordedBytes() const { return m_nBytes + Bytes(m_open); }

private:
    struct Record {
        int32_t nOffset;
        uint8_t nOld;
        uint8_t nNew;
    };
    struct Step {
        std::string strName;
        std::vector<Record> records;
        uint64_t nState = 0; // the state of memory 1 after the step
    };

    static size_t Bytes(const Step& step) { return step.records.capacity() * sizeof(Record); }
    void CommitOpen();
    void TrimTo(size_t nMaxBytes, size_t nMaxSteps);
    uint64_t CurrentState() const { return m_undo.empty() ? m_nBaseState : m_undo.back().nState; }
    void Apply(const Step& step, bool bUndo);
    void Changed();

    CMemorySet& m_memory;
    size_t m_nMaxBytes = kMaxBytes;
    size_t m_nMaxSteps = kMaxSteps;
    std::function<void()> m_listener;

    std::deque<Step> m_undo;    // oldest first
    std::vector<Step> m_redo;   // the next step to redo last
    Step m_open;                // the step being recorded
    int m_nDepth = 0;           // open BeginStep scopes; 0 with records: a step without scope
    bool m_bOverflow = false;   // the open step outgrew the bound and is not recorded
    size_t m_nBytes = 0;        // records of m_undo and m_redo
    uint64_t m_nBaseState = 0;  // the state before the oldest kept step
    uint64_t m_nSavedState = 0; // the state last loaded or saved
    uint64_t m_nNextState = 1;
    bool m_bApplying = false;
};
