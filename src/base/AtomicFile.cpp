#include "base/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ResolveTarget(const std::string& strPath) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (lstat(strPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        realpath(strPath.c_str(), resolved) != nullptr)
        return resolved;
    return strPath;
}

std::string Reason(const std::string& strPath, int nErr) {
    return strPath + ": " + std::strerror(nErr);
}

// The folder a path lies in, for the temporary file and the folder sync.
std::string FolderOf(const std::string& strPath) {
    const size_t slash = strPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return strPath.substr(0, slash);
}

void SyncFolder(const std::string& strFolder) {
    int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

} // namespace

CAtomicFile::~CAtomicFile() {
    Abort();
}

bool CAtomicFile::Fail(const std::string& strWhat) {
    if (!m_bFailed) m_strError = Reason(strWhat, errno);
    m_bFailed = true;
    return false;
}

bool CAtomicFile::OpenInPlace(const std::string& strPath) {
    // Non-blocking open: a FIFO nobody reads fails at once (ENXIO) instead of hanging.
    m_nFd = ::open(m_strTarget.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_nFd < 0) return Fail(strPath);
    const int flags = fcntl(m_nFd, F_GETFL);
    if (flags >= 0) fcntl(m_nFd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

bool CAtomicFile::Open(const std::string& strPath) {
    Abort();
    m_bFailed = false;
    m_bOwnFd = true;
    m_strError.clear();
    if (strPath.empty()) {
        errno = ENOENT;
        return Fail(strPath);
    }
    if (strPath == "-") {
        m_strTarget = strPath;
        m_nFd = STDOUT_FILENO;
        m_bOwnFd = false;
        return true;
    }
    m_strTarget = ResolveTarget(strPath);
    struct stat st {};
    const bool bExists = stat(m_strTarget.c_str(), &st) == 0;
    if (bExists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail(strPath);
    }
    if (bExists && S_ISSOCK(st.st_mode)) {
        errno = ENXIO;
        return Fail(strPath);
    }
    if (bExists && !S_ISREG(st.st_mode)) return OpenInPlace(strPath);
    if (bExists) {
        // The file's own permissions decide, as for a shell redirect: a read-only file is
        // not replaced just because its folder is writable. Nothing is truncated here.
        int probe = ::open(m_strTarget.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return Fail(strPath);
        ::close(probe);
    }
    // A short name in the target's folder, so a legal target name never makes it too long.
    m_strTemp = FolderOf(m_strTarget) + "/.tvtmpXXXXXX";
    std::vector<char> name(m_strTemp.begin(), m_strTemp.end());
    name.push_back('\0');
    m_nFd = mkostemp(name.data(), O_CLOEXEC);
    if (m_nFd < 0) {
        m_strTemp.clear();
        return Fail(strPath);
    }
    m_strTemp = name.data();
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    mode_t mode;
    if (bExists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(m_nFd, mode);
    return true;
}

bool CAtomicFile::Write(const void* pData, size_t nBytes) {
    if (m_nFd < 0 || m_bFailed) return false;
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0) {
        ssize_t n = ::write(m_nFd, p, nBytes);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(m_strTarget);
        }
        p += n;
        nBytes -= static_cast<size_t>(n);
    }
    return true;
}

bool CAtomicFile::Commit() {
    if (m_nFd < 0) return false;
    if (m_bFailed) {
        Abort();
        return false;
    }
    const bool bInPlace = m_strTemp.empty();
    // A pipe, a terminal or a device cannot be synced (EINVAL, ENOTTY...): only a file we
    // rename into place must reach the disk first.
    if (!bInPlace && fsync(m_nFd) != 0 && errno != EINVAL) {
        Fail(m_strTarget);
        Abort();
        return false;
    }
    int fd = m_nFd;
    m_nFd = -1;
    if (!m_bOwnFd) return true;
    if (::close(fd) != 0) {
        Fail(m_strTarget);
        if (!bInPlace) unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return false;
    }
    if (bInPlace) return true;
    if (rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        Fail(m_strTarget);
        unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return false;
    }
    m_strTemp.clear();
    SyncFolder(FolderOf(m_strTarget));
    return true;
}

void CAtomicFile::Abort() {
    if (m_nFd >= 0) {
        if (m_bOwnFd) ::close(m_nFd);
        m_nFd = -1;
        if (!m_strTemp.empty()) unlink(m_strTemp.c_str());
    }
    m_strTemp.clear();
}

bool WriteFileAtomic(const std::string& strPath, const void* pData, size_t nBytes,
                     std::string* pError) {
    CAtomicFile file;
    bool ok = file.Open(strPath) && file.Write(pData, nBytes) && file.Commit();
    if (!ok && pError) *pError = file.Error();
    return ok;
}

namespace {

template <typename Buffer>
bool ReadInto(const std::string& strPath, Buffer& data, size_t nMaxBytes, std::string* pError,
              bool bTruncate) {
    data.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer (it is refused below); reads
    // of a regular file are not affected.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (pError) *pError = Reason(strPath, errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (pError) *pError = Reason(strPath, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > nMaxBytes && !bTruncate) {
        if (pError) *pError = Reason(strPath, EFBIG);
        ::close(fd);
        return false;
    }
    size_t want = std::min(static_cast<size_t>(st.st_size), nMaxBytes);
    data.resize(want);
    size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, data.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (pError) *pError = Reason(strPath, errno);
            ::close(fd);
            data.clear();
            return false;
        }
        if (n == 0) break; // the file shrank while being read
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    ::close(fd);
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>& data, size_t nMaxBytes,
                   std::string* pError, bool bTruncate) {
    return ReadInto(strPath, data, nMaxBytes, pError, bTruncate);
}

bool ReadWholeFile(const std::string& strPath, std::string& data, size_t nMaxBytes,
                   std::string* pError) {
    return ReadInto(strPath, data, nMaxBytes, pError, false);
}
