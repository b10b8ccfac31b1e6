/*
 * Loads the project a batch command works on and answers for the user while it runs.
 * OpenCliProject collects the options into a CProjectSources, fills the settings and then builds
 * the document, which holds pointers into the same CliSession, so the session has to outlive any
 * use of the document.
 */
#include "cli/CliSession.h"

#include "cli/DesktopSettings.h"
#include "document/ProjectSources.h"

#include <cstdio>

// The count lets a caller notice that a message was printed between two of its own lines, as
// FollowTransfer does.
void CCliPrompts::ShowMessage(const std::string& strText) {
    ++m_nMessages;
    m_strLastMessage = strText;
    std::fprintf(stderr, "%s\n", strText.c_str());
}

void CCliPrompts::ShowReport(const std::string&, const std::string& strDetails) {
    if (!strDetails.empty()) ShowMessage(strDetails);
}

bool CCliPrompts::AskOkCancel(const std::string&) {
    return true;
}
bool CCliPrompts::AskYesNo(const std::string&) {
    return true;
}

bool RequireOutput(const CliInvocation& invocation, std::string& strPath) {
    // strPath is overwritten even on failure, and an empty -o value counts as missing.
    strPath = invocation.Value("-o");
    if (!strPath.empty()) return true;
    CliUsage(invocation.command, "missing -o OUTPUT");
    return false;
}

int OpenCliProject(const CliInvocation& invocation, CliSession& session) {
    CProjectSources sources;
    if (invocation.Has("--project")) sources.project = invocation.Value("--project");
    sources.images = invocation.Values("--image");
    if (invocation.Has("--rdt")) sources.resDef = invocation.Value("--rdt");
    if (invocation.Has("--level")) sources.level = invocation.Value("--level");
    // A usage error is reported before any file is read.
    if (ProjectSources::ParseLevel(sources) == -2)
        return CliUsage(invocation.command, "--level takes 0, 1, 2 or 3");
    LoadDesktopSettings(session.settings);
    session.doc = std::make_unique<COrvelDoc>(&session.prompts, &session.settings);
    std::string strError;
    const int rc = ProjectSources::Load(sources, *session.doc, strError);
    if (rc == ProjectSources::kUsageError) return CliUsage(invocation.command, strError);
    // With an empty strError only the exit code is returned and nothing is printed here.
    if (rc != ProjectSources::kLoaded)
        return strError.empty() ? kExitInput : CliInputError(strError);
    return kExitOk;
}
