// tarvelo-cli set ITEM VALUE [--cell C,R | --point I --axis x|y] -o OUT.bin
#include "cli/CliItems.h"
#include "cli/CliSession.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

// "nan" and "inf" are numbers here: the item refuses them with its storable range, as it
// refuses any value it cannot hold. A number too large for a double is infinite too.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && end != text.c_str() && *end == '\0';
}

// Decimal digits only: " 1" or "+1" is no index.
bool ParseIndex(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// The options that address a value inside the item must match its kind.
bool OnlyOptions(const CliInvocation& invocation, std::initializer_list<const char*> allowed) {
    for (const char* name : {"--cell", "--point", "--axis"}) {
        bool bAllowed = false;
        for (const char* a : allowed)
            bAllowed = bAllowed || std::string(a) == name;
        if (!bAllowed && invocation.Has(name)) return false;
    }
    return true;
}

// A write outside the working image is ignored by the memory, so a value whose bytes do
// not all lie inside it is refused instead of reported as written.
int CheckInside(const COrvelDoc& doc, const CResource& item, int nAddress, int nType) {
    if (nAddress >= 0 && nAddress <= doc.m_nSize - DataTypeCodes::AccessWidth(nType))
        return kExitOk;
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(nAddress));
    return CliInputError("'" + item.m_strId + "' at " + text + " lies outside the image (" +
                         std::to_string(doc.m_nSize) + " bytes): nothing written");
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
    if (item.pItem == nullptr) return CliInputError(item.strError);

    // The value goes in through the same operation as the desktop's value dialog.
    CScriptedValueDialogs dialogs;
    dialogs.m_Values.push_back(value);
    ValueWrite written;
    switch (item.kind) {
    case ResourceKind::Param: {
        if (!OnlyOptions(invocation, {}))
            return CliUsage("set", "a parameter takes no --cell, --point or --axis");
        auto* param = static_cast<CParamRes*>(item.pItem);
        if (int rc = CheckInside(doc, *param, param->m_nAddress, param->m_nType)) return rc;
        // A flag's value dialog toggles: the value given sets it (1) or clears it (0).
        written = param->IsFlag() ? param->SetValue(value) : param->EnterValue(dialogs);
        break;
    }
    case ResourceKind::Map: {
        auto* map = static_cast<CMapRes*>(item.pItem);
        if (!OnlyOptions(invocation, {"--cell"}))
            return CliUsage("set", "a map takes --cell C,R, no --point or --axis");
        const std::string cell = invocation.Value("--cell");
        const size_t comma = cell.find(',');
        int col = 0, row = 0;
        if (comma == std::string::npos || !ParseIndex(cell.substr(0, comma), col) ||
            !ParseIndex(cell.substr(comma + 1), row))
            return CliUsage("set", "a map needs --cell C,R");
        if (col >= map->ShownCols() || row >= map->ShownRows())
            return CliInputError("cell " + cell + " is outside the map '" + map->m_strId + "'");
        if (int rc = CheckInside(doc, *map, map->CellAddress(col, row), map->m_nType)) return rc;
        written = map->EnterValue(col, row, dialogs);
        break;
    }
    case ResourceKind::Func: {
        auto* func = static_cast<CFuncRes*>(item.pItem);
        if (!OnlyOptions(invocation, {"--point", "--axis"}))
            return CliUsage("set", "a function takes --point I --axis x|y, no --cell");
        int point = 0;
        const std::string axis = invocation.Value("--axis");
        if (!ParseIndex(invocation.Value("--point"), point) || (axis != "x" && axis != "y"))
            return CliUsage("set", "a function needs --point I --axis x|y");
        if (point >= func->PointCount())
            return CliInputError("point " + std::to_string(point) + " is outside the function '" +
                                 func->m_strId + "'");
        const int nAxis = axis == "x" ? CFuncRes::kAxisX : CFuncRes::kAxisY;
        if (int rc = CheckInside(doc, *func, func->PointAddress(point, nAxis),
                                 func->AxisOf(nAxis).m_nType))
            return rc;
        written = func->SetEng(point, nAxis, value);
        break;
    }
    case ResourceKind::Checksum:
        return CliInputError("'" + item.pItem->m_strId +
                             "' is a checksum; checksums are never written");
    case ResourceKind::Patch:
        return CliInputError("'" + item.pItem->m_strId +
                             "' is a patch; patch-item applies or removes it");
    }
    // A value the item cannot store writes nothing, so no output file either.
    if (written.Refused()) return CliInputError(written.refusal.Text(0));
    if (doc.SaveMemory(out) != SAVE_MEMORY_DONE) return CliWriteError(doc.m_strLastError);
    return kExitOk;
}

const bool s_registered = RegisterCliCommand({
    .name = "set",
    .usage = "ITEM VALUE [--cell C,R | --point I --axis x|y] -o OUT.bin",
    .options = {{"--cell", 1, "C,R",
                 "a map's cell: column and row, counted from 0 (required "
                 "for a map)"},
                {"--point", 1, "I", "a function's point, counted from 0 (required for a function)"},
                {"--axis", 1, "x|y",
                 "which value of the function's point (required for a function)"},
                {"-o", 1, "OUT.bin", "the image file to write (required)"}},
    .run = RunSet,
    .summary = "write one value into memory 1, then save memory 1",
    .description =
        "Writes the engineering VALUE of the parameter, map cell or function point ITEM (an ID, "
        "or else a name) into memory 1 as the raw value whose engineering value is nearest to it, "
        "then saves memory 1 to OUT.bin. VALUE may be negative. A VALUE that is not a finite "
        "number, or that no raw value of the item's data type can hold, is refused: the item, "
        "the cell and the storable range go to stderr and no file is written.",
});

} // namespace
