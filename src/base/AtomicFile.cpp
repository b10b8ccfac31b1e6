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

} // namespace

CAtomicFile::~CAtomicFile() {
    Abort();
}

bool CAtomicFile::Fail(const std::string& strWhat) {
    if (!m_bFailed) m_strError = Reason(strWhat, errno);
    m_bFailed = true;
    return false;
}

bool CAtomicFile::Open(const std::string& strPath) {
    Abort();
    m_bFailed = false;
    m_strError.clear();
    if (strPath.empty()) {
        errno = ENOENT;
        return Fail(strPath);
    }
    m_strTarget = ResolveTarget(strPath);
    m_strTemp = m_strTarget + ".tmpXXXXXX";
    std::vector<char> name(m_strTemp.begin(), m_strTemp.end());
    name.push_back('\0');
    m_nFd = mkstemp(name.data());
    if (m_nFd < 0) return Fail(strPath);
    m_strTemp = name.data();
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode;
    if (stat(m_strTarget.c_str(), &st) == 0) {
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
    if (fsync(m_nFd) != 0 && errno != EINVAL) {
        Fail(m_strTarget);
        Abort();
        return false;
    }
    int fd = m_nFd;
    m_nFd = -1;
    if (::close(fd) != 0) {
        Fail(m_strTarget);
        unlink(m_strTemp.c_str());
        return false;
    }
    if (rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        Fail(m_strTarget);
        unlink(m_strTemp.c_str());
        return false;
    }
    m_strTemp.clear();
    return true;
}

void CAtomicFile::Abort() {
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
        unlink(m_strTemp.c_str());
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
