#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes a file through a temporary file beside it that is put into place on Commit, so a
// failed or abandoned write never destroys the previous file. The temporary file has no
// name where the file system allows it (O_TMPFILE, linked in on Commit), so even a killed
// program leaves none behind; elsewhere it is a named file, removed on failure. A chain of
// symbolic links is followed: the file at its end is replaced, or created in its own
// folder when missing, and the links stay; a loop is refused. After the rename the folder
// is synced, so a completed save survives a power loss.
//
// Targets that are not regular files are never replaced: a FIFO or a character device (or
// a link to one) is written in place, with no temporary file and no rename, and the path
// "-" writes to standard output. A folder, a socket, or a file the user may not write (a
// read-only file in a writable folder) is refused with the system's reason.
class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    bool Open(const std::string& strPath);
    bool Write(const void* pData, size_t nBytes);
    bool Write(const std::string& str) { return Write(str.data(), str.size()); }
    bool Commit();
    void Abort();

    // The operating system's reason for the first failure, with the file's name.
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(const std::string& strWhat);

    bool OpenInPlace(const std::string& strPath);
    bool LinkUnnamed();

    std::string m_strTarget;
    std::string m_strTemp;   // the named temporary file; empty when unnamed or in place
    bool m_bUnnamed = false; // m_nFd is an unnamed file in the target's folder
    int m_nFd = -1;
    bool m_bOwnFd = true; // false for standard output
    bool m_bFailed = false;
    std::string m_strError;
};

// Whole-file helpers. Both report the operating system's reason in *pError.
bool WriteFileAtomic(const std::string& strPath, const void* pData, size_t nBytes,
                     std::string* pError = nullptr);
// Reads at most nMaxBytes; a longer file fails unless bTruncate, which cuts it there.
bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>& data, size_t nMaxBytes,
                   std::string* pError = nullptr, bool bTruncate = false);
bool ReadWholeFile(const std::string& strPath, std::string& data, size_t nMaxBytes,
                   std::string* pError = nullptr);
