#pragma once

#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "cli/CliCommand.h"
#include "document/OrvelDoc.h"

#include <memory>
#include <string>

// Messages go to stderr; every question is answered OK, as the batch contract states.
class CCliPrompts : public CUserPrompts {
public:
    void ShowMessage(const std::string& strText) override;
    // Only the details, on stderr: a command prints a summary on stdout where its
    // contract says so.
    void ShowReport(const std::string& strSummary, const std::string& strDetails) override;
    bool AskOkCancel(const std::string& strText) override;
    bool AskYesNo(const std::string& strText) override;
    int m_nMessages = 0;
    std::string m_strLastMessage;
};

// One batch run: the prompts, the per-user settings (read from the desktop program's
// settings file, never written) and the project document the sources were loaded into.
struct CliSession {
    CCliPrompts prompts;
    CMemorySettings settings;
    std::unique_ptr<COrvelDoc> doc;
};

// Checks --level, then loads --project, every --image and --rdt, then applies the level.
// Returns 0, or the exit code after printing the reason: 1 for a bad level, 2 for a source
// that cannot be read (a file that is no project at all included).
int OpenCliProject(const CliInvocation& invocation, CliSession& session);

// The -o value of a command that requires it; prints the usage and returns false without it.
bool RequireOutput(const CliInvocation& invocation, std::string& strPath);
