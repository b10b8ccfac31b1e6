#include "base/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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

// The file a chain of symbolic links ends at, whether or not that file exists yet: a save
// through a link writes the file it points to, as a shell redirect does. False with errno
// ELOOP for a loop (or an absurdly long chain).
bool FollowLinks(const std::string& strPath, std::string& strTarget) {
    strTarget = strPath;
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st {};
        if (lstat(strTarget.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = readlink(strTarget.c_str(), link.data(), PATH_MAX);
        if (n <= 0) return false;
        const std::string strLink(link.data(), static_cast<size_t>(n));
        strTarget = strLink.front() == '/' ? strLink : FolderOf(strTarget) + "/" + strLink;
    }
    errno = ELOOP;
    return false;
}

// The file a path to an existing regular file names, its links followed.
std::string ResolvedPath(const std::string& strPath) {
    struct stat st {};
    char resolved[PATH_MAX];
    if (lstat(strPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        realpath(strPath.c_str(), resolved) != nullptr)
        return resolved;
    return strPath;
}

// A fresh name for a temporary file in strFolder (not created).
std::string TempName(const std::string& strFolder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string name = strFolder + "/.tvtmp";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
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
    // What the path leads to, as the system follows it (the links of /proc and /dev/stdout
    // to a pipe among them); a missing end of a chain of links is found by following it.
    struct stat st {};
    m_strTarget = strPath;
    bool bExists = stat(strPath.c_str(), &st) == 0;
    if (!bExists && errno != ENOENT) return Fail(strPath); // a loop, no permission, ...
    if (!bExists && !FollowLinks(strPath, m_strTarget)) return Fail(strPath);
    if (bExists && S_ISREG(st.st_mode)) m_strTarget = ResolvedPath(strPath);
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
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    mode_t mode;
    if (bExists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const std::string strFolder = FolderOf(m_strTarget);
    // Unnamed where the file system allows it: a save killed before its Commit leaves
    // nothing behind. Elsewhere a named temporary file, removed on failure.
    m_nFd = ::open(strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_nFd >= 0) {
        m_bUnnamed = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return Fail(strPath);
    } else {
        // A short name in the target's folder, so a legal target name never makes it too long.
        m_strTemp = strFolder + "/.tvtmpXXXXXX";
        std::vector<char> name(m_strTemp.begin(), m_strTemp.end());
        name.push_back('\0');
        m_nFd = mkostemp(name.data(), O_CLOEXEC);
        if (m_nFd < 0) {
            m_strTemp.clear();
            return Fail(strPath);
        }
        m_strTemp = name.data();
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

bool CAtomicFile::LinkUnnamed() {
    const std::string strProc = "/proc/self/fd/" + std::to_string(m_nFd);
    // A new file takes its name in one step; an existing one is replaced by a rename from
    // a name of the moment, as a named temporary file would be.
    if (linkat(AT_FDCWD, strProc.c_str(), AT_FDCWD, m_strTarget.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST) return false;
    for (int nTry = 0; nTry < 100; ++nTry) {
        const std::string strTemp = TempName(FolderOf(m_strTarget));
        if (linkat(AT_FDCWD, strProc.c_str(), AT_FDCWD, strTemp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (rename(strTemp.c_str(), m_strTarget.c_str()) == 0) return true;
        const int nErr = errno;
        unlink(strTemp.c_str());
        errno = nErr;
        return false;
    }
    errno = EEXIST;
    return false;
}

bool CAtomicFile::Commit() {
    if (m_nFd < 0) return false;
    if (m_bFailed) {
        Abort();
        return false;
    }
    const bool bInPlace = m_strTemp.empty() && !m_bUnnamed;
    // A pipe, a terminal or a device cannot be synced (EINVAL, ENOTTY...): only a file we
    // put into place must reach the disk first.
    if (!bInPlace && fsync(m_nFd) != 0 && errno != EINVAL) {
        Fail(m_strTarget);
        Abort();
        return false;
    }
    if (m_bUnnamed) {
        const bool bLinked = LinkUnnamed();
        if (!bLinked) Fail(m_strTarget);
        const bool bClosed = ::close(m_nFd) == 0;
        if (bLinked && !bClosed) Fail(m_strTarget);
        m_nFd = -1;
        m_bUnnamed = false;
        if (!bLinked || !bClosed) return false;
        SyncFolder(FolderOf(m_strTarget));
        return true;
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
    m_bUnnamed = false;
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
