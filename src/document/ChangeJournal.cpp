#include "document/ChangeJournal.h"

#include "base/MemorySet.h"

namespace {
constexpr const char* kUnnamedStep = "Edit";

// Turns recording off for its lifetime: the bytes an undo writes back are history already.
class CRecordingOff {
public:
    CRecordingOff(CMemorySet& memory, bool& bApplying) : m_memory(memory), m_bApplying(bApplying) {
        m_memory.SetRecording(false);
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
        if (CurrentState() == m_nSavedState) {
            m_nBaseState = m_nNextState++;
            Changed();
        }
        return;
    }
    const bool bFirst = m_open.records.empty();
    if (bFirst) {
        if (m_nDepth == 0) m_open.strName = kUnnamedStep;
        // A new change ends what could be done again.
        for (const Step& step : m_redo)
            m_nBytes -= Bytes(step);
        m_redo.clear();
    }
    // A byte written again in the same step (a drag stepping a value) keeps its first old
    // value; the bytes of a word alternate, so the last two records are looked at.
    std::vector<Record>& records = m_open.records;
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
    TrimTo(nOpen < m_nMaxBytes ? m_nMaxBytes - nOpen : 0, m_nMaxSteps);
    if (nOpen > m_nMaxBytes) {
        m_undo.clear();
        m_nBytes = 0;
        m_open.records.clear();
        m_open.records.shrink_to_fit();
        m_bOverflow = true;
        m_nBaseState = m_nNextState++;
        Changed();
    }
}

void CChangeJournal::CommitOpen() {
    if (m_open.records.empty()) {
        m_open.strName.clear();
        return;
    }
    Step step = std::move(m_open);
    m_open = Step{};
    if (step.strName.empty()) step.strName = kUnnamedStep;
    step.records.shrink_to_fit();
    step.nState = m_nNextState++;
    m_nBytes += Bytes(step);
    m_undo.push_back(std::move(step));
    TrimTo(m_nMaxBytes, m_nMaxSteps);
    Changed();
}

void CChangeJournal::TrimTo(size_t nMaxBytes, size_t nMaxSteps) {
    while (!m_redo.empty() && m_nBytes > nMaxBytes) {
        m_nBytes -= Bytes(m_redo.front());
        m_redo.erase(m_redo.begin());
    }
    while (!m_undo.empty() && (m_nBytes > nMaxBytes || m_undo.size() + m_redo.size() > nMaxSteps)) {
        m_nBaseState = m_undo.front().nState;
        m_nBytes -= Bytes(m_undo.front());
        m_undo.pop_front();
    }
}

void CChangeJournal::MemoryReplaced() {
    m_undo.clear();
    m_redo.clear();
    m_open.records.clear();
    m_open.records.shrink_to_fit();
    m_nBytes = 0;
    m_bOverflow = false;
    m_nBaseState = m_nSavedState = m_nNextState++;
    Changed();
}

void CChangeJournal::MemorySaved() {
    if (!m_open.records.empty()) {
        // Saved in the middle of a step: what came before the save is a step of its own.
        const std::string strName = m_open.strName;
        CommitOpen();
        if (m_nDepth > 0) m_open.strName = strName;
    }
    m_nSavedState = CurrentState();
    Changed();
}

void CChangeJournal::Clear() {
    const bool bModified = IsModified();
    m_undo.clear();
    m_redo.clear();
    m_open.records.clear();
    m_open.records.shrink_to_fit();
    m_nBytes = 0;
    m_nBaseState = bModified ? m_nNextState++ : m_nSavedState;
    Changed();
}

bool CChangeJournal::CanUndo() const {
    return m_nDepth == 0 && (!m_undo.empty() || !m_open.records.empty());
}

bool CChangeJournal::CanRedo() const {
    return m_nDepth == 0 && m_open.records.empty() && !m_redo.empty();
}

std::string CChangeJournal::UndoName() const {
    if (!CanUndo()) return {};
    return m_open.records.empty() ? m_undo.back().strName : m_open.strName;
}

std::string CChangeJournal::RedoName() const {
    return CanRedo() ? m_redo.back().strName : std::string();
}

void CChangeJournal::Apply(const Step& step, bool bUndo) {
    CRecordingOff off(m_memory, m_bApplying);
    if (bUndo) {
        for (auto it = step.records.rbegin(); it != step.records.rend(); ++it)
            m_memory.WriteValue(it->nOffset, 0x01, it->nOld);
    } else {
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
    return !m_open.records.empty() || CurrentState() != m_nSavedState;
}

void CChangeJournal::Changed() {
    if (m_listener) m_listener();
}
