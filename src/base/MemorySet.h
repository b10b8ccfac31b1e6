#pragma once

#include "base/ChangeRecorder.h"
#include "base/MemoryImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDocView;

// Update hints: the change protocol between the document and its views (plain ints, so
// the hints of every layer mix in one list).
inline constexpr int HINT_INITIAL = 0;
inline constexpr int HINT_BYTE_CHANGING = 1;
inline constexpr int HINT_BYTE_CHANGED = 2;
// Values shown through other items' values changed (a linked parameter was written): the
// object is the item whose values to show again (as an item hint's, resources/ItemHint.h).
inline constexpr int HINT_LINKED_VALUES = 3;
inline constexpr int HINT_IMAGE_ADDED = 10;
inline constexpr int HINT_IMAGE_REMOVED = 11;
inline constexpr int HINT_IMAGE_SAVED = 12;
inline constexpr int HINT_RESDEF_LOADED = 20;
inline constexpr int HINT_RESDEF_SAVED = 21;
inline constexpr int HINT_LEVEL = 50;
// Addresses are now shown as the unit sees them or as file offsets (no object).
inline constexpr int HINT_ADDRESSES = 51;
// The comparison of memory 1 now has another reference slot: difference faces and marks
// compare with it (no object).
inline constexpr int HINT_REFERENCE_SLOT = 52;
// The first hint about a calibration item (resources/ResourceKind.h has them, 100 to 999);
// it and every later hint make the usage map stale.
inline constexpr int kFirstItemHint = 100;
inline constexpr int HINT_EMULATOR_SETTINGS = 1000;

// Results of the memory operations (0 done, negative values a failure).
enum LoadMemoryResult : int {
    LOAD_MEMORY_DONE = 0,
    LOAD_MEMORY_SLOTS_FULL = -1,  // all eight slots are in use
    LOAD_MEMORY_NO_PATH = -2,     // the path is empty
    LOAD_MEMORY_CANNOT_OPEN = -3, // not a regular file that can be opened for reading
    LOAD_MEMORY_NO_MEMORY = -4,   // larger than any image, or the buffer could not be had
    LOAD_MEMORY_READ_ERROR = -5,  // reading failed before the end of the file
    LOAD_MEMORY_EMPTY = -6,       // an empty file cannot be the working image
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

// The memory side of a project: up to eight images of one common size, slot 1 the working
// image. Every calibration item reads and writes memory only through this interface.
//
// Bounds: callers keep offsets below m_nSize and slots below m_nCount, but a definition or
// a view may still ask outside them. A read outside an image, or of a slot not loaded,
// yields 0; a write outside the working image is ignored (no hints are sent for it). Each
// byte of a word or long is checked on its own, so one straddling the end reads its inner
// bytes.
class CMemorySet {
public:
    static constexpr int kMaxImages = 8;

    CMemorySet();
    virtual ~CMemorySet() = default;
    // The colour a slot record numbered 1..8 starts with (black for any other number).
    static CRgb DefaultColor(int nNumber);
    CMemorySet(const CMemorySet&) = delete;
    CMemorySet& operator=(const CMemorySet&) = delete;

    // A byte, word or long of a slot (type codes as resources/Scaling.h gives them: width in
    // the low four bits, 0x10 signed, 0x20 low byte first); a 32-bit float reads as its bit
    // pattern, unsigned. WriteValue stores the low bytes of nValue in the type's order.
    virtual int64_t ReadValue(int nOffset, int nType, int nSlot) const;
    virtual int WriteValue(int nOffset, int nType, int64_t nValue);
    // The engineering value in slot nSlot of the parameter whose ID is strId, which items'
    // equations use; NaN when there is none (a memory set alone knows no items).
    virtual double LinkedValue(const std::string& strId, int nSlot) const;
    // Clears m_bUsageValid for hints from kFirstItemHint on and hint 20; a document then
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

    // Addresses as the control unit sees them: m_nAddressBase is the unit's address of file
    // offset 0, from the definition (an XDF file's base offset), 0 when the two agree. While
    // m_bFileOffsets is set (View > "File Offsets") addresses are shown and read as offsets.
    // Items always hold file offsets; only what the user sees and types moves.
    int m_nAddressBase = 0;
    bool m_bFileOffsets = false;
    int AddressShift() const { return m_bFileOffsets ? 0 : m_nAddressBase; }
    long long ShownAddress(long long nOffset) const { return nOffset + AddressShift(); }
    long long OffsetOfShown(long long nAddress) const { return nAddress - AddressShift(); }

    int m_nCount = 0;
    int m_nSize = 0;
    std::array<CMemoryImage, kMaxImages> m_Image;
    std::vector<uint8_t> m_pUsage; // per byte, the usage bits of the items that own it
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
