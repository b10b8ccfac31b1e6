#include "cli/CliSession.h"

#include "base/AtomicFile.h"
#include "cli/DesktopSettings.h"
#include "document/ProjectFile.h"

#include <cstdio>
#include <vector>

namespace {

// True unless the file reads and starts with something other than the project header
// (a damaged or unreadable file was already reported by LoadProject).
bool IsProjectFile(const std::string& strPath) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(strPath, bytes, 64u * 1024 * 1024, nullptr)) return true;
    ProjectFile::Content content;
    return ProjectFile::Parse(bytes, content) != ProjectFile::ParseResult::WrongFormat;
}

} // namespace

void CCliPrompts::ShowMessage(const std::string& strText) {
    ++m_nMessages;
    m_strLastMessage = strText;
    std::fprintf(stderr, "%s\n", strText.c_str());
}

bool CCliPrompts::AskOkCancel(const std::string&) {
    return true;
}
bool CCliPrompts::AskYesNo(const std::string&) {
    return true;
}

bool RequireOutput(const CliInvocation& invocation, std::string& strPath) {
    strPath = invocation.Value("-o");
    if (!strPath.empty()) return true;
    CliUsage(invocation.command, "missing -o OUTPUT");
    return false;
}

int OpenCliProject(const CliInvocation& invocation, CliSession& session) {
    // A usage error is reported before any file is read.
    int nLevel = -1;
    if (invocation.Has("--level")) {
        const std::string text = invocation.Value("--level");
        if (text.size() != 1 || text[0] < '0' || text[0] > '3')
            return CliUsage(invocation.command, "--level takes 0, 1, 2 or 3");
        nLevel = text[0] - '0';
    }
    LoadDesktopSettings(session.settings);
    session.doc = std::make_unique<COrvelDoc>(&session.prompts, &session.settings);
    COrvelDoc& doc = *session.doc;

    if (invocation.Has("--project")) {
        const std::string path = invocation.Value("--project");
        int rc = doc.LoadProject(path);
        if (rc == PROJECT_CANNOT_OPEN)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
        if (rc == PROJECT_DAMAGED) return kExitInput; // the damage was reported through the prompts
        // A file that is no project at all opens as an empty project in the desktop
        // program; a script that named it must learn that nothing was loaded.
        if (doc.m_nCount == 0 && doc.m_strResDefPath.empty() && !IsProjectFile(path))
            return CliInputError(path + ": not a Tarvelo project file");
    }
    for (const std::string& path : invocation.Values("--image")) {
        int rc = doc.LoadMemory(path);
        if (rc == LOAD_MEMORY_SLOTS_FULL)
            return CliInputError(path + ": all 8 memory slots are in use");
        if (rc != LOAD_MEMORY_DONE)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
    }
    if (invocation.Has("--rdt")) {
        const std::string path = invocation.Value("--rdt");
        int rc = doc.LoadResDef(path);
        if (rc == RESDEF_NO_IMAGE) return CliInputError("No memory loaded");
        if (rc != RESDEF_DONE)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
    }
    if (nLevel >= 0) doc.m_nLevel = nLevel; // for this run only: the setting is not written
    return 0;
}
