/*
 * The first save to a path in a session is held back until a copy exists. The path is looked up
 * among those already dealt with, then checked with stat; a regular file is read whole into memory
 * and written out again under the copy's name. A path is noted as done only when that succeeds or
 * no copy is needed, so a failed attempt is tried again at the next save.
 */
#include "base/PreviousCopy.h"

#include "base/AtomicFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
// Memory images and definitions are far below this; a larger file is not copied whole.
constexpr size_t kMaxCopyBytes = 512u * 1024 * 1024;

// Symbolic links and dot segments are resolved, so two spellings of one file share an entry. The
// end of the path may be missing.
std::string Key(const std::string& strPath) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(strPath, error);
    return error ? std::filesystem::absolute(strPath, error).string() : path.string();
}
} // namespace

bool CPreviousCopies::KeepBeforeSave(const std::string& strPath, std::string* pError) {
    const std::string strKey = Key(strPath);
    if (m_done.count(strKey)) return true;
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        if (errno == ENOENT) { // a new file: what the session writes there is its own
            m_done.insert(strKey);
            return true;
        }
        if (pError) *pError = strPath + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        m_done.insert(strKey);
        return true;
    }
    std::vector<uint8_t> bytes;
    std::string strError;
    if (!ReadWholeFile(strPath, bytes, kMaxCopyBytes, &strError) ||
        !WriteFileAtomic(CopyPath(strPath), bytes.data(), bytes.size(), &strError)) {
        if (pError)
            *pError =
                "The previous content could not be kept as " + CopyPath(strPath) + ": " + strError;
        return false;
    }
    m_done.insert(strKey);
    return true;
}
