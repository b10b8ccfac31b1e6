/*
 * Records byte writes and definition changes into one open step, and moves finished steps between
 * an undo and a redo stack. RecordByte and OpenEntry fill the open step; CommitOpen settles it,
 * numbers the states it leads to and pushes it. Undo, Redo and the save calls commit what is open
 * before they go on. Current() takes its numbers from the newest undo step, or from m_base when
 * there is none, so whatever empties or trims the undo stack must also set m_base.
 */
#include "document/ChangeJournal.h"

#include "base/MemorySet.h"

namespace {
constexpr const char* kUnnamedStep = "Edit";

// Turns recording off for its lifetime: the bytes an undo writes back are history already.
class CRecordingOff {
public:
    CRecordingOff(CMemorySet& memory, bool& bApplying) : m_memory(memory), m_bApplying(bApplying) {
        m_memory.SetRecording(false);
        // RecordByte and OpenEntry test this flag, so what an entry changes in its own Undo or
        // Redo starts no new step.
        m_bApplying = true;
    }
    ~CRecordingOff() {
        m_memory.SetRecording(true);
        m_bApplying = false;
    }
    CRecordingOff(const CRecordingOff&) = delete;
    CRecordingOff& operator=(const CRecordingOff&) = delete;

private:
    CMemorySet& m_memory;
    bool& m_bApplying;
};
} // namespace

CChangeJournal::CChangeJournal(CMemorySet& memory) : m_memory(memory) {}

void CChangeJournal::SetLimits(size_t nMaxBytes, size_t nMaxSteps) {
    m_nMaxBytes = nMaxBytes;
    m_nMaxSteps = nMaxSteps > 0 ? nMaxSteps : 1;
    TrimTo(m_nMaxBytes, m_nMaxSteps);
}

void CChangeJournal::BeginStep(const std::string& strName) {
    if (m_nDepth == 0) {
        CommitOpen(); // a write made outside any step is a step of its own
        m_open.strName = strName;
    } else if (m_open.strName.empty()) {
        m_open.strName = strName;
    }
    ++m_nDepth;
}

void CChangeJournal::EndStep() {
    // An EndStep without its BeginStep is ignored, so the depth never goes below zero.
    if (m_nDepth == 0) return;
    if (--m_nDepth > 0) return;
    if (m_bOverflow) {
        m_bOverflow = false;
        m_open = Step{};
        Changed();
        return;
    }
    CommitOpen();
}

void CChangeJournal::RecordByte(int nOffset, uint8_t nOld, uint8_t nNew) {
    if (m_bApplying) return;
    if (m_bOverflow) {
        // Nothing of this step is kept, but memory 1 differs from what was saved.
        if (Current().nMemory == m_saved.nMemory) {
            // The numbers are equal here when a save followed the overflow. The undo stack is
            // empty during an overflow, so m_base is what Current() returns, and a fresh number
            // makes this write count as modified.
            m_base.nMemory = m_nNextState++;
            Changed();
        }
        return;
    }
    const bool bFirst = m_open.records.empty();
    if (bFirst) {
        if (m_nDepth == 0 && !m_open.pEntry) m_open.strName = kUnnamedStep;
        DropRedo(); // a new change ends what could be done again
    }
    // A byte written again in the same step (a drag stepping a value) keeps its first old
    // value; the bytes of a word alternate, so the last two records are looked at.
    std::vector<Record>& records = m_open.records;
    // If offset 10 goes 5 -> 6, then 11 is written, then 10 goes 6 -> 7, the first record becomes
    // 5 -> 7. An offset further back gets a second record, which is why Apply must undo in
    // reverse.
    for (size_t i = records.size(), n = 0; i-- > 0 && n < 2; ++n)
        if (records[i].nOffset == nOffset) {
            records[i].nNew = nNew;
            return;
        }
    records.push_back({nOffset, nOld, nNew});
    if (bFirst) Changed();
    if (m_nBytes + Bytes(m_open) <= m_nMaxBytes) return;
    // The oldest steps make room; a step that alone outgrows the bound cannot be kept.
    const size_t nOpen = Bytes(m_open);
    // With a bound of 100 and 30 bytes open, the kept steps are trimmed to 70.
    TrimTo(nOpen < m_nMaxBytes ? m_nMaxBytes - nOpen : 0, m_nMaxSteps);
    if (nOpen > m_nMaxBytes) {
        // Read before the undo stack is cleared, as Current() would fall back to m_base
        // afterwards.
        const States current = Current();
        m_undo.clear();
        m_nBytes = 0;
        m_base.nMemory = m_nNextState++;
        // The definition changes of the step go with its bytes.
        m_base.nDefinition = m_open.pEntry ? m_nNextState++ : current.nDefinition;
        m_open.pEntry.reset();
        m_open.records.clear();
        m_open.records.shrink_to_fit();
        m_bOverflow = true;
        Changed();
    }
}

CJournalEntry*
CChangeJournal::OpenEntry(const std::function<std::unique_ptr<CJournalEntry>()>& make) {
    if (m_bApplying) return nullptr;
    if (m_bOverflow) {
        // Not kept, but the definition differs from what was saved.
        if (Current().nDefinition == m_saved.nDefinition) {
            m_base.nDefinition = m_nNextState++;
            Changed();
        }
        return nullptr;
    }
    // make() runs once per step, and the step owns the result. The redo steps are left alone here
    // because the entry may still settle to nothing; CommitOpen drops them once the step proves
    // real.
    if (!m_open.pEntry) {
        if (m_nDepth == 0 && m_open.records.empty()) m_open.strName = kUnnamedStep;
        m_open.pEntry = make();
        Changed();
    }
    return m_open.pEntry.get();
}

void CChangeJournal::CommitOpen() {
    const bool bCameToNothing = m_open.pEntry && !m_open.pEntry->Settle();
    if (bCameToNothing) m_open.pEntry.reset();
    if (IsEmpty(m_open)) {
        m_open = Step{};
        if (bCameToNothing) Changed(); // it counted as a change while it was open
        return;
    }
    Step step = std::move(m_open);
    m_open = Step{};
    DropRedo();
    if (step.strName.empty()) step.strName = kUnnamedStep;
    step.records.shrink_to_fit();
    const States current = Current();
    // Only the part that the step changed gets a new number. From state 0, saved as 0, a byte edit
    // leads to memory state 1; undoing it brings back 0, which equals the saved number, so memory
    // 1 is clean again.
    step.after.nMemory = step.records.empty() ? current.nMemory : m_nNextState++;
    step.after.nDefinition = step.pEntry ? m_nNextState++ : current.nDefinition;
    // OpenEntry does not check the bound, so a step made of an entry alone is first measured here.
    if (Bytes(step) > m_nMaxBytes) {
        // Too large to keep: the history is dropped, the step's changes stay.
        ClearHistory();
        m_base = step.after;
        Changed();
        return;
    }
    m_nBytes += Bytes(step);
    m_undo.push_back(std::move(step));
    TrimTo(m_nMaxBytes, m_nMaxSteps);
    Changed();
}

void CChangeJournal::CommitOpenPart() {
    if (IsEmpty(m_open)) return;
    const std::string strName = m_open.strName;
    CommitOpen();
    // The scope is still open, so what follows the save goes on under the same name.
    if (m_nDepth > 0) m_open.strName = strName;
}

void CChangeJournal::DropRedo() {
    for (const Step& step : m_redo)
        m_nBytes -= Bytes(step);
    m_redo.clear();
}

// Leaves m_base and m_nDepth as they are: the caller sets m_base afterwards, and must read any
// modified state it needs beforehand.
void CChangeJournal::ClearHistory() {
    m_undo.clear();
    m_redo.clear();
    m_open.records.clear();
    // Bytes() counts capacity, so spare room left after clear() would still weigh on the bound.
    m_open.records.shrink_to_fit();
    m_open.pEntry.reset();
    m_nBytes = 0;
    m_bOverflow = false;
}

void CChangeJournal::TrimTo(size_t nMaxBytes, size_t nMaxSteps) {
    // The front of m_redo is the step furthest from being redone, so dropping it leaves the
    // remaining redo steps in an unbroken order.
    while (!m_redo.empty() && m_nBytes > nMaxBytes) {
        m_nBytes -= Bytes(m_redo.front());
        m_redo.erase(m_redo.begin());
    }
    while (!m_undo.empty() && (m_nBytes > nMaxBytes || m_undo.size() + m_redo.size() > nMaxSteps)) {
        // The state after the dropped step becomes the earliest one that undo can reach.
        m_base = m_undo.front().after;
        m_nBytes -= Bytes(m_undo.front());
        m_undo.pop_front();
    }
}

void CChangeJournal::MemoryReplaced() {
    const bool bDefinitionModified = IsDefinitionModified();
    ClearHistory();
    m_base.nMemory = m_saved.nMemory = m_nNextState++;
    // With the history gone, m_base could equal the saved number by chance of where the save lay,
    // so a modified definition needs a new number to stay modified.
    m_base.nDefinition = bDefinitionModified ? m_nNextState++ : m_saved.nDefinition;
    Changed();
}

void CChangeJournal::MemorySaved() {
    CommitOpenPart(); // what came before the save is a step of its own
    m_saved.nMemory = Current().nMemory;
    Changed();
}

void CChangeJournal::DefinitionSaved() {
    CommitOpenPart();
    m_saved.nDefinition = Current().nDefinition;
    Changed();
}

void CChangeJournal::Clear() {
    const bool bMemoryModified = IsModified();
    const bool bDefinitionModified = IsDefinitionModified();
    ClearHistory();
    m_base.nMemory = bMemoryModified ? m_nNextState++ : m_saved.nMemory;
    m_base.nDefinition = bDefinitionModified ? m_nNextState++ : m_saved.nDefinition;
    Changed();
}

bool CChangeJournal::CanUndo() const {
    return m_nDepth == 0 && (!m_undo.empty() || !IsEmpty(m_open));
}

bool CChangeJournal::CanRedo() const {
    return m_nDepth == 0 && IsEmpty(m_open) && !m_redo.empty();
}

std::string CChangeJournal::UndoName() const {
    if (!CanUndo()) return {};
    return IsEmpty(m_open) ? m_undo.back().strName : m_open.strName;
}

std::string CChangeJournal::RedoName() const {
    return CanRedo() ? m_redo.back().strName : std::string();
}

void CChangeJournal::Apply(Step& step, bool bUndo) {
    CRecordingOff off(m_memory, m_bApplying);
    if (bUndo) {
        // Backwards, so that an offset recorded as 1 -> 2 and later 2 -> 3 ends at 1. The entry
        // follows the bytes here and precedes them in Redo, each direction mirroring the other.
        for (auto it = step.records.rbegin(); it != step.records.rend(); ++it)
            m_memory.WriteValue(it->nOffset, 0x01, it->nOld);
        if (step.pEntry) step.pEntry->Undo();
    } else {
        if (step.pEntry) step.pEntry->Redo();
        for (const Record& r : step.records)
            m_memory.WriteValue(r.nOffset, 0x01, r.nNew);
    }
}

bool CChangeJournal::Undo() {
    if (m_nDepth > 0) return false;
    CommitOpen();
    if (m_undo.empty()) return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // The step changes stacks before its bytes are written, so Current() already gives the state
    // being returned to while views handle the writes. m_nBytes stays the same, as it covers both
    // stacks.
    m_redo.push_back(std::move(step));
    Apply(m_redo.back(), true);
    Changed();
    return true;
}

bool CChangeJournal::Redo() {
    if (m_nDepth > 0) return false;
    CommitOpen();
    if (m_redo.empty()) return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(step));
    Apply(m_undo.back(), false);
    Changed();
    return true;
}

bool CChangeJournal::IsModified() const {
    // Open records have no state number yet, so they are tested separately.
    return !m_open.records.empty() || Current().nMemory != m_saved.nMemory;
}

bool CChangeJournal::IsDefinitionModified() const {
    return m_open.pEntry != nullptr || Current().nDefinition != m_saved.nDefinition;
}

void CChangeJournal::Changed() {
    if (m_listener) m_listener();
}
