#pragma once

#include "base/ChangeRecorder.h"
#include "base/MemoryImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDocView;

// Update hints: the change protocol between the document and its views.
enum UpdateHint : int {
    HINT_INITIAL = 0,
    HINT_BYTE_CHANGING = 1,
    HINT_BYTE_CHANGED = 2,
    HINT_IMAGE_ADDED = 10,
    HINT_IMAGE_REMOVED = 11,
    HINT_IMAGE_SAVED = 12,
    HINT_RESDEF_LOADED = 20,
    HINT_RESDEF_SAVED = 21,
    HINT_LEVEL = 50,
    HINT_PARAM_ADDED = 100,
    HINT_PARAM_CHANGED = 101,
    HINT_PARAM_GOING = 102,
    HINT_MAP_ADDED = 110,
    HINT_MAP_CHANGED = 111,
    HINT_MAP_GOING = 112,
    HINT_FUNC_ADDED = 120,
    HINT_FUNC_CHANGED = 121,
    HINT_FUNC_GOING = 122,
    HINT_CHECKSUM_ADDED = 130,
    HINT_CHECKSUM_CHANGED = 131,
    HINT_CHECKSUM_GOING = 132,
    HINT_CHECKSUMS_COMPUTED = 133,
    // Around a change of many items at once (sorts, Delete Duplicates, a definition read or
    // imported), only to the views that ask for them (CDocView::FollowsListsChanges): the
    // per-item hints still come between the two, so that a view may set its item rows aside
    // at the first and rebuild them once at the second. No object; never nested.
    HINT_LISTS_CHANGING = 140,
    HINT_LISTS_CHANGED = 141,
    HINT_EMULATOR_SETTINGS = 1000,
};

// Results of the memory operations (0 done, negative values a failure).
enum LoadMemoryResult : int {
    LOAD_MEMORY_DONE = 0,
    LOAD_MEMORY_SLOTS_FULL = -1,  // all eight slots are in use
    LOAD_MEMORY_NO_PATH = -2,     // the path is empty
    LOAD_MEMORY_CANNOT_OPEN = -3, // not a regular file that can be opened for reading
    LOAD_MEMORY_NO_MEMORY = -4,   // larger than any image, or the buffer could not be had
};
enum SaveMemoryResult : int {
    SAVE_MEMORY_DONE = 0,
    SAVE_MEMORY_NO_IMAGE = -1,     // no image loaded
    SAVE_MEMORY_CANNOT_WRITE = -3, // the old file, the path and the views stay as they were
};
enum RemoveMemoryResult : int {
    REMOVE_MEMORY_DONE = 0,
    REMOVE_MEMORY_WORKING_IMAGE = -1, // index below 1: slot 1 cannot be removed
    REMOVE_MEMORY_NO_IMAGE = -2,      // index at or beyond m_nCount
};

// Usage map bits: which kind of item owns an image byte.
enum UsageBits : uint8_t { USAGE_PARAM = 0x01, USAGE_MAP = 0x02, USAGE_FUNC = 0x04 };

// The memory side of a project: up to eight images of one common size, slot 1 the working
// image. Every calibration item reads and writes memory only through this interface.
//
// Bounds: callers keep offsets below m_nSize and slots below m_nCount, but a definition or
// a view may still ask outside them. A read outside an image, or of a slot not loaded,
// yields 0; a write outside the working image is ignored (no hints are sent for it). Each
// byte of a word is checked on its own, so a word straddling the end reads its inner byte.
class CMemorySet {
public:
    static constexpr int kMaxImages = 8;

    CMemorySet();
    virtual ~CMemorySet() = default;
    // The colour a slot record numbered 1..8 starts with (black for any other number).
    static CRgb DefaultColor(int nNumber);
    CMemorySet(const CMemorySet&) = delete;
    CMemorySet& operator=(const CMemorySet&) = delete;

    virtual int ReadValue(int nOffset, int nType, int nSlot) const;
    virtual int WriteValue(int nOffset, int nType, int nValue);
    // Clears m_bUsageValid for hints of 100 and above and hint 20; a document then
    // delivers the hint to its views.
    virtual void Notify(CDocView* pSender, int nHint, void* pObject);

    uint8_t* AddImage(int nFileSize);
    // A LoadMemoryResult, SaveMemoryResult or RemoveMemoryResult.
    int LoadMemory(const std::string& strPath);
    int SaveMemory(const std::string& strPath);
    int RemoveMemory(int nIndex);
    void AdjustValue(int nOffset, int nType, int nDelta);
    void BuildUsageMap();

    // One byte of a slot, 0 outside the image or for a slot not loaded.
    uint8_t ReadByte(int nOffset, int nSlot) const;
    bool IsInside(int nOffset) const { return nOffset >= 0 && nOffset < m_nSize; }

    // The history of memory 1 (not owned; none by default). While bRecord is false (an
    // undo writing old bytes back) writes still send their hints but are not recorded.
    void SetChangeRecorder(CChangeRecorder* pRecorder) { m_pRecorder = pRecorder; }
    CChangeRecorder* ChangeRecorder() const { return m_pRecorder; }
    void SetRecording(bool bRecord) { m_bRecording = bRecord; }

    int m_nCount = 0;
    int m_nSize = 0;
    std::array<CMemoryImage, kMaxImages> m_Image;
    std::vector<uint8_t> m_pUsage;
    bool m_bUsageValid = false;

    // The operating system's reason for the last failed LoadMemory / SaveMemory.
    std::string m_strLastError;

protected:
    // Lets every item OR its usage bit into m_pUsage: parameters, then maps, then functions.
    virtual void MarkItemsUsage() {}

private:
    void StoreByte(int nOffset, int nValue);

    CChangeRecorder* m_pRecorder = nullptr;
    bool m_bRecording = true;
};
