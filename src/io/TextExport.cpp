#include "io/TextExport.h"

#include "base/AtomicFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/ScanText.h"
#include "io/ValueTextCache.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// The first item of each kind that starts at an offset, for the range walk.
struct StartIndex {
    std::unordered_map<long long, size_t> params, maps, funcs;

    explicit StartIndex(const COrvelDoc& doc) {
        for (size_t i = 0; i < doc.m_Params.size(); ++i)
            params.emplace(doc.m_Params[i]->m_nAddress, i);
        for (size_t i = 0; i < doc.m_Maps.size(); ++i)
            maps.emplace(doc.m_Maps[i]->m_nAddress, i);
        // Inserting X before Y, item by item, keeps the earliest function for either table.
        for (size_t i = 0; i < doc.m_Funcs.size(); ++i) {
            funcs.emplace(doc.m_Funcs[i]->m_X.m_nAddress, i);
            funcs.emplace(doc.m_Funcs[i]->m_Y.m_nAddress, i);
        }
    }

    static const size_t* Find(const std::unordered_map<long long, size_t>& index, long long pos) {
        auto it = index.find(pos);
        return it == index.end() ? nullptr : &it->second;
    }
};

bool ParseOffset(const std::string& strText, long long& nValue) {
    CScanText scan(strText);
    long long v = 0;
    if (!scan.ReadInt(v)) return false;
    nValue = LowInt(v); // "%i" into an int
    return true;
}

// The item that starts at pos writes its lines; returns how far it reaches, or -1 when no
// item of the kind the usage byte names starts there.
long long ExportItemAt(const COrvelDoc& doc, const StartIndex& index, int nUsage, long long pos,
                       bool bLabels, std::string& out) {
    if (nUsage == USAGE_PARAM) {
        if (const size_t* i = StartIndex::Find(index.params, pos)) {
            const CParamRes& p = *doc.m_Params[*i];
            ExportParam(p, EXPORT_ASSEMBLY, bLabels, out);
            return std::max(0, p.ElementSize());
        }
    } else if (nUsage == USAGE_MAP) {
        if (const size_t* i = StartIndex::Find(index.maps, pos)) {
            const CMapRes& m = *doc.m_Maps[*i];
            ExportMap(m, EXPORT_ASSEMBLY, bLabels, out);
            return std::max(0LL, std::llabs(static_cast<long long>(m.m_nRowStep)) * m.m_nRows);
        }
    } else if (nUsage == USAGE_FUNC) {
        if (const size_t* i = StartIndex::Find(index.funcs, pos)) {
            const CFuncRes& f = *doc.m_Funcs[*i];
            ExportFunc(f, EXPORT_ASSEMBLY, bLabels, out);
            const int step = f.m_X.m_nAddress == pos ? f.m_X.m_nStep : f.m_Y.m_nStep;
            return std::max(0LL, std::llabs(static_cast<long long>(step)) * f.m_nSize);
        }
    }
    return -1;
}

int BuildRangeListing(COrvelDoc& doc, const AsmExportSettings& settings, std::string& out) {
    long long start = 0, end = 0;
    if (!ParseOffset(settings.strStart, start) || !ParseOffset(settings.strEnd, end))
        return EXPORT_BAD_RANGE;
    doc.BuildUsageMap();
    const long long size =
        std::min<long long>(doc.m_nSize, static_cast<long long>(doc.m_pUsage.size()));
    start = std::clamp(start, 0LL, size);
    end = std::clamp(end + 1, 0LL, size);
    const StartIndex index(doc);
    long long pos = start;
    while (pos < end) {
        const int usage = doc.m_pUsage[static_cast<size_t>(pos)];
        long long reach = ExportItemAt(doc, index, usage, pos, settings.bGenerateLabels, out);
        if (reach < 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "\tDB\t0%02Xh\t;%04X\r\n",
                          doc.ReadByte(static_cast<int>(pos), 0), static_cast<unsigned>(pos));
            out += buf;
        }
        // An item of no extent (a step or count of 0) still moves the walk on.
        pos += std::max(reach, 1LL);
    }
    return EXPORT_DONE;
}

} // namespace

int BuildExportText(COrvelDoc& doc, int nFormat, const AsmExportSettings& settings,
                    std::string& out) {
    out.clear();
    if (nFormat == EXPORT_ASSEMBLY) {
        doc.m_bGenerateLabels = settings.bGenerateLabels;
        if (settings.bRange) return BuildRangeListing(doc, settings, out);
    }
    const bool bLabels = doc.m_bGenerateLabels;
    CValueTextCache cache;
    for (const auto& p : doc.m_Params)
        ExportParam(*p, nFormat, bLabels, out, &cache);
    for (const auto& m : doc.m_Maps)
        ExportMap(*m, nFormat, bLabels, out, &cache);
    for (const auto& f : doc.m_Funcs)
        ExportFunc(*f, nFormat, bLabels, out, &cache);
    return EXPORT_DONE;
}

int ExportDocument(COrvelDoc& doc, const std::string& strPath, int nFormat,
                   const AsmExportSettings& settings) {
    std::string text;
    if (BuildExportText(doc, nFormat, settings, text) != EXPORT_DONE) {
        if (doc.Prompts()) doc.Prompts()->ShowMessage("Invalid address range");
        return EXPORT_BAD_RANGE;
    }
    std::string error;
    if (!WriteFileAtomic(strPath, text.data(), text.size(), &error)) {
        if (doc.Prompts()) doc.Prompts()->ShowMessage("Unable to write file " + error);
        return EXPORT_CANNOT_WRITE;
    }
    return EXPORT_DONE;
}
