#include "base/MemorySet.h"

#include "base/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Larger files than any control unit holds are refused as "no memory"
// (LOAD_MEMORY_NO_MEMORY) rather than
// letting a stray multi-gigabyte file be allocated eight times over.
constexpr long long kMaxImageBytes = 16LL * 1024 * 1024;

struct SlotStyle {
    CRgb color;
    int nPenWidth;
    int nPenStyle;
};

// Slots 7 and 8 have colours of their own (brown, grey), so that no two images share one.
constexpr SlotStyle kInitialStyles[CMemorySet::kMaxImages] = {
    {{0, 0, 0}, 3, 0},     {{0, 0, 255}, 1, 2},   {{255, 0, 0}, 1, 1},  {{0, 255, 0}, 1, 3},
    {{255, 0, 255}, 1, 4}, {{0, 255, 255}, 1, 0}, {{160, 96, 0}, 1, 0}, {{96, 96, 96}, 1, 0},
};

// Bytes a value of the type takes (resources/Scaling.h: DataTypeCodes::AccessWidth).
int TypeWidth(int nType) {
    const int n = nType & 0x0F;
    return n == 2 || n == 4 ? n : 1;
}

} // namespace

CRgb CMemorySet::DefaultColor(int nNumber) {
    return nNumber >= 1 && nNumber <= kMaxImages ? kInitialStyles[nNumber - 1].color : CRgb{};
}

CMemorySet::CMemorySet() {
    for (int i = 0; i < kMaxImages; ++i) {
        m_Image[i].m_crColor = kInitialStyles[i].color;
        m_Image[i].m_nPenWidth = kInitialStyles[i].nPenWidth;
        m_Image[i].m_nPenStyle = kInitialStyles[i].nPenStyle;
        m_Image[i].m_nNumber = i + 1;
    }
}

uint8_t CMemorySet::ReadByte(int nOffset, int nSlot) const {
    if (nSlot < 0 || nSlot >= m_nCount || !IsInside(nOffset)) return 0;
    const std::vector<uint8_t>& data = m_Image[nSlot].m_pData;
    return static_cast<size_t>(nOffset) < data.size() ? data[nOffset] : 0;
}

int64_t CMemorySet::ReadValue(int nOffset, int nType, int nSlot) const {
    if (nSlot < 0 || nSlot >= m_nCount) return 0;
    const std::vector<uint8_t>& data = m_Image[nSlot].m_pData;
    const int nWidth = TypeWidth(nType);
    uint8_t b[4] = {0, 0, 0, 0};
    // One check covers the whole value in the common case; views read thousands per paint.
    if (nOffset >= 0 && static_cast<size_t>(nOffset) + static_cast<size_t>(nWidth) <= data.size()) {
        for (int i = 0; i < nWidth; ++i)
            b[i] = data[static_cast<size_t>(nOffset) + static_cast<size_t>(i)];
    } else {
        for (int i = 0; i < nWidth; ++i)
            b[i] =
                static_cast<long long>(nOffset) + i <= INT_MAX ? ReadByte(nOffset + i, nSlot) : 0;
    }
    if (nWidth == 1) return (nType == 0x11 && b[0] > 127) ? b[0] - 256 : b[0];
    uint32_t v = 0;
    for (int i = 0; i < nWidth; ++i) {
        const int k = (nType & 0x20) ? nWidth - 1 - i : i; // most significant byte first
        v = v << 8 | b[k];
    }
    const bool bSigned = (nType & 0x10) && !(nType & 0x40);
    if (nWidth == 2) return bSigned ? static_cast<int16_t>(v) : static_cast<int64_t>(v);
    return bSigned ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
}

void CMemorySet::StoreByte(int nOffset, int nValue) {
    if (m_nCount < 1 || !IsInside(nOffset)) return;
    std::vector<uint8_t>& data = m_Image[0].m_pData;
    if (static_cast<size_t>(nOffset) >= data.size()) return;
    const uint8_t nOld = data[nOffset];
    data[nOffset] = static_cast<uint8_t>(nValue);
    if (m_pRecorder && m_bRecording && nOld != data[nOffset])
        m_pRecorder->RecordByte(nOffset, nOld, data[nOffset]);
}

int CMemorySet::WriteValue(int nOffset, int nType, int64_t nValue) {
    const int nWidth = TypeWidth(nType);
    // Bytes outside the working image are ignored and announce nothing.
    int offsets[4];
    bool inside[4];
    for (int i = 0; i < nWidth; ++i) {
        const long long at = static_cast<long long>(nOffset) + i;
        inside[i] = m_nCount > 0 && at >= 0 && at < m_nSize;
        offsets[i] = inside[i] ? static_cast<int>(at) : 0;
    }
    for (int i = 0; i < nWidth; ++i)
        if (inside[i]) Notify(nullptr, HINT_BYTE_CHANGING, &offsets[i]);
    const uint64_t v = static_cast<uint64_t>(nValue);
    for (int i = 0; i < nWidth; ++i) {
        const int nShift = 8 * ((nType & 0x20) ? i : nWidth - 1 - i);
        if (inside[i]) StoreByte(offsets[i], static_cast<int>((v >> nShift) & 0xFF));
    }
    for (int i = 0; i < nWidth; ++i)
        if (inside[i]) Notify(nullptr, HINT_BYTE_CHANGED, &offsets[i]);
    return 0;
}

double CMemorySet::LinkedValue(const std::string&, int) const {
    return NAN;
}

void CMemorySet::Notify(CDocView*, int nHint, void*) {
    if (nHint >= kFirstItemHint || nHint == HINT_RESDEF_LOADED) m_bUsageValid = false;
}

uint8_t* CMemorySet::AddImage(int nFileSize) {
    if (m_nCount >= kMaxImages || nFileSize < 0) return nullptr;
    CMemoryImage& slot = m_Image[m_nCount];
    try {
        if (m_nCount == 0) {
            m_pUsage.assign(static_cast<size_t>(nFileSize), 0);
            m_nSize = nFileSize;
        }
        slot.m_pData.assign(static_cast<size_t>(m_nSize), 0);
    } catch (const std::bad_alloc&) {
        slot.m_pData.clear();
        return nullptr;
    }
    slot.m_nFileSize = nFileSize;
    ++m_nCount;
    if (m_nCount == 1 && m_pRecorder) m_pRecorder->MemoryReplaced();
    // A zero-sized image still counts as loaded; hand out a valid pointer for it.
    static uint8_t s_empty;
    return slot.m_pData.empty() ? &s_empty : slot.m_pData.data();
}

int CMemorySet::LoadMemory(const std::string& strPath) {
    if (m_nCount >= kMaxImages) return LOAD_MEMORY_SLOTS_FULL;
    if (strPath.empty()) return LOAD_MEMORY_NO_PATH;
    // O_NONBLOCK: a FIFO must not block the open; only regular files are read.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_strLastError = strPath + ": " +
                         (fd < 0                ? std::strerror(errno)
                          : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                                : "not a regular file");
        if (fd >= 0) ::close(fd);
        return LOAD_MEMORY_CANNOT_OPEN;
    }
    if (st.st_size > kMaxImageBytes) {
        ::close(fd);
        m_strLastError = strPath + ": " + std::strerror(EFBIG);
        return LOAD_MEMORY_NO_MEMORY;
    }
    // The working image sets the size of every image: an empty one would leave no room in
    // any slot for the files loaded after it.
    if (m_nCount == 0 && st.st_size == 0) {
        ::close(fd);
        m_strLastError = strPath + ": the file is empty";
        return LOAD_MEMORY_EMPTY;
    }
    // Read whole before anything changes: a read error leaves every slot as it was.
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        m_strLastError = strPath + ": " + std::strerror(ENOMEM);
        return LOAD_MEMORY_NO_MEMORY;
    }
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_strLastError = strPath + ": " + std::strerror(errno);
            ::close(fd);
            return LOAD_MEMORY_READ_ERROR;
        }
        if (n == 0) break; // a file that shrank meanwhile: the rest stays zero
        got += static_cast<size_t>(n);
    }
    ::close(fd);

    const int slot = m_nCount;
    const std::string strOldPath = m_Image[slot].m_strPath;
    m_Image[slot].m_strPath = strPath;
    uint8_t* pData = AddImage(static_cast<int>(st.st_size));
    if (pData == nullptr) {
        m_Image[slot].m_strPath = strOldPath;
        m_strLastError = strPath + ": " + std::strerror(ENOMEM);
        return LOAD_MEMORY_NO_MEMORY;
    }
    std::copy_n(bytes.begin(), std::min(got, static_cast<size_t>(m_nSize)), pData);
    Notify(nullptr, HINT_IMAGE_ADDED, nullptr);
    return LOAD_MEMORY_DONE;
}

int CMemorySet::SaveMemory(const std::string& strPath) {
    if (m_nCount < 1) return SAVE_MEMORY_NO_IMAGE;
    const CMemoryImage& work = m_Image[0];
    size_t n = std::min(static_cast<size_t>(std::max(work.m_nFileSize, 0)), work.m_pData.size());
    // Written through a temporary file: a failure leaves the old file, the path and the
    // views as they were.
    if (!WriteFileAtomic(strPath, work.m_pData.data(), n, &m_strLastError))
        return SAVE_MEMORY_CANNOT_WRITE;
    m_Image[0].m_strPath = strPath;
    if (m_pRecorder) m_pRecorder->MemorySaved();
    Notify(nullptr, HINT_IMAGE_SAVED, nullptr);
    return SAVE_MEMORY_DONE;
}

int CMemorySet::RemoveMemory(int nIndex) {
    if (nIndex < 1) return REMOVE_MEMORY_WORKING_IMAGE;
    if (nIndex >= m_nCount) return REMOVE_MEMORY_NO_IMAGE;
    CMemoryImage removed = std::move(m_Image[nIndex]);
    removed.m_pData.clear();
    removed.m_pData.shrink_to_fit();
    for (int i = nIndex; i < m_nCount - 1; ++i)
        m_Image[i] = std::move(m_Image[i + 1]);
    // The freed record keeps its colour, number and pen for the next image loaded, but not
    // its path: a project saved after the removal must not bring the image back on opening.
    removed.m_strPath.clear();
    m_Image[m_nCount - 1] = std::move(removed);
    --m_nCount;
    int index = nIndex;
    Notify(nullptr, HINT_IMAGE_REMOVED, &index);
    return REMOVE_MEMORY_DONE;
}

void CMemorySet::AdjustValue(int nOffset, int nType, int nDelta) {
    WriteValue(nOffset, nType, ReadValue(nOffset, nType, 0) + nDelta);
}

CChangeStep::CChangeStep(CMemorySet& memory, const std::string& strName)
    : m_pRecorder(memory.ChangeRecorder()) {
    if (m_pRecorder) m_pRecorder->BeginStep(strName);
}

CChangeStep::~CChangeStep() {
    if (m_pRecorder) m_pRecorder->EndStep();
}

void CMemorySet::BuildUsageMap() {
    if (m_bUsageValid) return;
    std::fill(m_pUsage.begin(), m_pUsage.end(), 0);
    MarkItemsUsage();
    m_bUsageValid = true;
}
