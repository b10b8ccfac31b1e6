#pragma once

#include <cstdint>
#include <string>

class CMemorySet;

// What the memory set tells about changes of the working image, so that the layer above
// can keep a history of them (the document's change journal). Every byte that WriteValue
// changes is reported; writes are grouped into steps, one user action each, by the scopes
// of CChangeStep. Nested scopes form one step.
class CChangeRecorder {
public:
    virtual ~CChangeRecorder() = default;
    virtual void BeginStep(const std::string& strName) = 0;
    virtual void EndStep() = 0;
    // A byte of memory 1 changed from nOld to nNew (only sent when they differ).
    virtual void RecordByte(int nOffset, uint8_t nOld, uint8_t nNew) = 0;
    // Memory 1 was replaced as a whole (a new image in slot 1, the emulator RAM read into
    // it): the history no longer applies and the image is as loaded.
    virtual void MemoryReplaced() = 0;
    // Memory 1 was written to its file: the image is as saved.
    virtual void MemorySaved() = 0;
};

// One step of the history for its lifetime: "begin step (name)" ... "end step". Does
// nothing for a memory set without a recorder.
class CChangeStep {
public:
    CChangeStep(CMemorySet& memory, const std::string& strName);
    ~CChangeStep();
    CChangeStep(const CChangeStep&) = delete;
    CChangeStep& operator=(const CChangeStep&) = delete;

private:
    CChangeRecorder* m_pRecorder;
};
