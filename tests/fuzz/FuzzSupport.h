#pragma once

// What the fuzz targets share: a project with one image of recognisable bytes, and a way to
// hand bytes to a reader that takes a path (an anonymous file in memory).
#include "document/OrvelDoc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

inline void AddPatternImage(COrvelDoc& doc, int nSize) {
    uint8_t* pImage = doc.AddImage(nSize);
    if (!pImage) return;
    for (int i = 0; i < nSize; ++i)
        pImage[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
}

// The bytes as a regular file the readers can open by name, for the life of the object.
class CMemoryFile {
public:
    CMemoryFile(const uint8_t* pData, size_t nSize) {
        m_nFd = memfd_create("fuzz", 0);
        if (m_nFd < 0) return;
        size_t nDone = 0;
        while (nDone < nSize) {
            const ssize_t n = write(m_nFd, pData + nDone, nSize - nDone);
            if (n <= 0) break;
            nDone += static_cast<size_t>(n);
        }
    }
    ~CMemoryFile() {
        if (m_nFd >= 0) close(m_nFd);
    }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    bool IsOpen() const { return m_nFd >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_nFd); }

private:
    int m_nFd = -1;
};
