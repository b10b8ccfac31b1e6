#include "cli/CliSession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

void CCliPrompts::ShowMessage(const std::string& strText) {
    ++m_nMessages;
    m_strLastMessage = strText;
    std::fprintf(stderr, "%s\n", strText.c_str());
}

bool CCliPrompts::AskOkCancel(const std::string&) { return true; }
bool CCliPrompts::AskYesNo(const std::string&) { return true; }

void LoadDesktopSettings(CMemorySettings& settings) {
    std::string dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::string(home) + "/.config";
    else
        return;
    std::ifstream in(dir + "/ZOLK/Tarvelo.conf");
    std::string line;
    bool inSettings = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        size_t eq = line.find('=');
        if (!inSettings || eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        if (end != value.c_str() && *end == '\0' && n >= INT32_MIN && n <= INT32_MAX)
            settings.SetNumber(line.substr(0, eq), static_cast<int32_t>(n));
    }
}

bool RequireOutput(const CliInvocation& invocation, std::string& strPath) {
    strPath = invocation.Value("-o");
    if (!strPath.empty()) return true;
    CliUsage(invocation.command, "missing -o OUTPUT");
    return false;
}

int OpenCliProject(const CliInvocation& invocation, CliSession& session) {
    LoadDesktopSettings(session.settings);
    session.doc = std::make_unique<COrvelDoc>(&session.prompts, &session.settings);
    COrvelDoc& doc = *session.doc;

    if (invocation.Has("--project")) {
        const std::string path = invocation.Value("--project");
        int rc = doc.LoadProject(path);
        if (rc == -1)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
        if (rc == -2) return kExitInput; // the damage was reported through the prompts
    }
    for (const std::string& path : invocation.Values("--image")) {
        int rc = doc.LoadMemory(path);
        if (rc == -1) return CliInputError(path + ": all 8 memory slots are in use");
        if (rc != 0)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
    }
    if (invocation.Has("--rdt")) {
        const std::string path = invocation.Value("--rdt");
        int rc = doc.LoadResDef(path);
        if (rc == -2) return CliInputError("No memory loaded");
        if (rc != 0)
            return CliInputError(doc.m_strLastError.empty() ? path + ": cannot be read"
                                                            : doc.m_strLastError);
    }
    if (invocation.Has("--level")) {
        const std::string text = invocation.Value("--level");
        if (text.size() != 1 || text[0] < '0' || text[0] > '3')
            return CliUsage(invocation.command, "--level takes 0, 1, 2 or 3");
        doc.m_nLevel = text[0] - '0';
    }
    return 0;
}
