#pragma once

#include <set>
#include <string>

// Keeps what a file held before the program first saves over it in a session: the first
// save over FILE copies its present content to FILE~ beside it (replacing an older FILE~),
// so an image or definition saved over by mistake comes back. Later saves of the same file
// in the session keep that copy as it is: it holds the file as it was before the session
// touched it. A path that names no file yet, or something other than a regular file (a
// FIFO, a device), needs no copy.
class CPreviousCopies {
public:
    // Before writing strPath: makes the copy when this is the session's first save there.
    // False when the copy cannot be made (the reason in *pError); the caller then leaves
    // the file alone.
    bool KeepBeforeSave(const std::string& strPath, std::string* pError = nullptr);

    // The name of the copy kept for strPath.
    static std::string CopyPath(const std::string& strPath) { return strPath + "~"; }

private:
    std::set<std::string> m_done; // absolute paths, made or not needed this session
};
