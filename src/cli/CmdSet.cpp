// tarvelo-cli set ITEM VALUE [--cell C,R | --point I --axis x|y] -o OUT.bin
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && errno == 0 && std::isfinite(value);
}

bool ParseIndex(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || n < 0 || n > 0x7FFFFFFF) return false;
    value = static_cast<int>(n);
    return true;
}

int RunSet(const CliInvocation& invocation) {
    std::string out;
    if (!RequireOutput(invocation, out)) return kExitUsage;
    if (invocation.positional.size() != 2) return CliUsage("set", "set takes ITEM and VALUE");
    double value = 0.0;
    if (!ParseNumber(invocation.positional[1], value))
        return CliUsage("set", "VALUE '" + invocation.positional[1] + "' is not a number");
    CliSession session;
    if (int rc = OpenCliProject(invocation, session)) return rc;
    COrvelDoc& doc = *session.doc;
    if (doc.m_nCount < 1) return CliInputError("No memory loaded");
    const CliItem item = FindCliItem(doc, invocation.positional[0]);
    if (item.pItem == nullptr) return CliInputError("no item '" + invocation.positional[0] + "'");

    // The value goes in through the same operation as the desktop's value dialog.
    CScriptedValueDialogs dialogs;
    dialogs.m_Values.push_back(value);
    switch (item.kind) {
    case ResourceKind::Param:
        if (invocation.Has("--cell") || invocation.Has("--point"))
            return CliUsage("set", "a parameter takes no --cell or --point");
        static_cast<CParamRes*>(item.pItem)->EnterValue(dialogs);
        break;
    case ResourceKind::Map: {
        auto* map = static_cast<CMapRes*>(item.pItem);
        const std::string cell = invocation.Value("--cell");
        const size_t comma = cell.find(',');
        int col = 0, row = 0;
        if (comma == std::string::npos || !ParseIndex(cell.substr(0, comma), col) ||
            !ParseIndex(cell.substr(comma + 1), row))
            return CliUsage("set", "a map needs --cell C,R");
        if (col >= map->ShownCols() || row >= map->ShownRows())
            return CliInputError("cell " + cell + " is outside the map '" + map->m_strId + "'");
        map->EnterValue(col, row, dialogs);
        break;
    }
    case ResourceKind::Func: {
        auto* func = static_cast<CFuncRes*>(item.pItem);
        int point = 0;
        const std::string axis = invocation.Value("--axis");
        if (!ParseIndex(invocation.Value("--point"), point) || (axis != "x" && axis != "y"))
            return CliUsage("set", "a function needs --point I --axis x|y");
        if (point >= func->PointCount())
            return CliInputError("point " + std::to_string(point) + " is outside the function '" +
                                 func->m_strId + "'");
        func->SetEng(point, axis == "x" ? CFuncRes::kAxisX : CFuncRes::kAxisY, value);
        break;
    }
    case ResourceKind::Checksum:
        return CliInputError("'" + item.pItem->m_strId +
                             "' is a checksum; checksums are never written");
    }
    if (doc.SaveMemory(out) != 0) return CliInputError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered =
    RegisterCliCommand({"set",
                        "ITEM VALUE [--cell C,R | --point I --axis x|y] -o OUT.bin",
                        {{"-o", 1}, {"--cell", 1}, {"--point", 1}, {"--axis", 1}},
                        RunSet});

} // namespace
