#include "io/TunerImport.h"

#include "base/AtomicFile.h"
#include "base/TokenFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/UnitAddress.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace {

constexpr size_t kMaxConfigFileBytes = 16u * 1024 * 1024;
// The largest binary point whose scale 2^|s| a definition file holds (it reads reals in
// single precision); a file's value beyond it is cut to it with a message (every smaller
// one, 2^40 say, is kept as the file gives it).
constexpr int kMaxBinaryPoint = 127;

int ClampToInt(long long n) {
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// The image offset of a control-unit address.
int OffsetOf(int nAddress) {
    return ClampToInt(OffsetOfUnitAddress(nAddress));
}

// How a record's element size, signed flag and binary point convert.
struct Scaling {
    int nBytes;    // 1 or 2
    int nType;     // 0x01, 0x11, 0x22 or 0x32
    int nFormula;  // 1 "X / Scale + Offset" for s > 0, else 0 "X * Scale + Offset"
    double dScale; // 2^|s|
    std::string strFormat;

    Scaling(int nElementSize, int nSigned, int nBinaryPoint) {
        const int s = std::clamp(nBinaryPoint, -kMaxBinaryPoint, kMaxBinaryPoint);
        nBytes = nElementSize > 1 ? 2 : 1;
        nType = (nSigned != 0 ? 0x10 : 0) + (nBytes == 2 ? 0x22 : 0x01);
        nFormula = s > 0 ? 1 : 0;
        dScale = std::ldexp(1.0, std::abs(s));
        strFormat = MakeFormat(nBytes, nSigned != 0 ? 1 : 0, s);
    }
};

// Name, ID and level of a new item.
void SetIdentity(CResource& item, const TunerItemRecord& r) {
    item.m_strName = r.strName;
    std::replace(item.m_strName.begin(), item.m_strName.end(), '_', ' ');
    item.m_strId = r.strId;
    item.m_nLevel = 0;
}

// The conversion fields shared by parameters, maps and function axes.
template <class Target> void SetScaling(Target& t, const Scaling& sc) {
    t.m_nType = sc.nType;
    t.m_strFormat = sc.strFormat;
    t.m_nFormula = sc.nFormula;
    t.m_dScale = sc.dScale;
    t.m_dOffset = 0.0;
    t.m_nAdjust = 1;
    t.m_nAltAdjust = 1;
}

// The identifier of the 1-based record nLink; a link to no record read names nothing.
std::string LinkedId(const std::vector<TunerItemRecord>& records, int nLink) {
    if (nLink < 1 || static_cast<size_t>(nLink) > records.size()) return {};
    return records[static_cast<size_t>(nLink) - 1].strId;
}

void AddMapItem(COrvelDoc& doc, const TunerItemRecord& r,
                const std::vector<TunerItemRecord>& records) {
    const Scaling sc(r.nElementSize, r.nSigned, r.nBinaryPoint);
    CMapRes* m = doc.AddMap();
    SetIdentity(*m, r);
    SetScaling(*m, sc);
    m->m_nAddress = OffsetOf(r.nAddress);
    m->m_nCols = r.nCols;
    m->m_nColStep = sc.nBytes;
    m->m_strColName = r.strText2;
    m->m_nRows = r.nRows;
    m->m_nRowStep = ClampToInt(static_cast<long long>(r.nCols) * sc.nBytes);
    m->m_strRowName = r.strText1;
    if (r.nColLink != 0) m->m_strColLink = LinkedId(records, r.nColLink);
    if (r.nRowLink != 0) m->m_strRowLink = LinkedId(records, r.nRowLink);
    doc.AnnounceItem(m);
}

void SetAxis(FuncAxis& axis, const std::string& strLabel, int nAddress, int nStep,
             const Scaling& sc) {
    axis.m_strLabel = strLabel;
    axis.m_nAddress = nAddress;
    axis.m_nStep = nStep;
    SetScaling(axis, sc);
}

void AddFuncItem(COrvelDoc& doc, const TunerItemRecord& r) {
    const Scaling x(r.nElementSize, r.nSigned, r.nBinaryPoint);
    const Scaling y(r.nElementSize, r.nYSigned, r.nYBinaryPoint);
    CFuncRes* f = doc.AddFunc();
    SetIdentity(*f, r);
    f->m_nSize = r.nRows;
    // x and y alternate and the table runs towards lower addresses.
    const int offset = OffsetOf(r.nAddress);
    const int step = -2 * x.nBytes;
    SetAxis(f->m_X, r.strText1, offset, step, x);
    SetAxis(f->m_Y, r.strText2, ClampToInt(static_cast<long long>(offset) + x.nBytes), step, y);
    doc.AnnounceItem(f);
}

void AddParamItem(COrvelDoc& doc, const TunerItemRecord& r) {
    const Scaling sc(r.nElementSize, r.nSigned, r.nBinaryPoint);
    CParamRes* p = doc.AddParam();
    SetIdentity(*p, r);
    SetScaling(*p, sc);
    p->m_nAddress = OffsetOf(r.nAddress);
    doc.AnnounceItem(p);
}

void Tell(COrvelDoc& doc, const std::string& strText) {
    if (doc.Prompts()) doc.Prompts()->ShowMessage(strText);
}

// What a definition file cannot hold as the records give it, changed so that a saved and
// reloaded definition is the same: texts (quotes, line breaks, length) and binary points.
struct RecordFixes {
    int nTexts = 0;
    int nScales = 0;

    void Text(std::string& str) {
        std::string fixed = CTokenFile::StorableText(str);
        if (fixed != str) ++nTexts, str = std::move(fixed);
    }
    void BinaryPoint(int& n) {
        const int fixed = std::clamp(n, -kMaxBinaryPoint, kMaxBinaryPoint);
        if (fixed != n) ++nScales, n = fixed;
    }
    void Record(TunerItemRecord& r) {
        for (std::string* p : {&r.strId, &r.strName, &r.strText1, &r.strText2})
            Text(*p);
        BinaryPoint(r.nBinaryPoint);
        BinaryPoint(r.nYBinaryPoint);
    }
    // The notices, one per line (none when nothing was changed).
    std::string Notices() const {
        std::string text;
        if (nTexts > 0)
            text += std::to_string(nTexts) +
                    " names or labels were changed so that the definition file can hold "
                    "them: double quotes became apostrophes, line breaks blanks, and "
                    "texts longer than " +
                    std::to_string(CTokenFile::kMaxTextLength) + " bytes were shortened";
        if (nScales > 0)
            text += (text.empty() ? "" : "\n") + std::to_string(nScales) +
                    " binary points were beyond what the definition file holds and were "
                    "limited to " +
                    std::to_string(kMaxBinaryPoint);
        return text;
    }
};

// Whether the bytes read are an XDF definition: XML text (after a byte-order mark and
// white space) whose start names the XDFFORMAT element. Tuners pick the wrong import often
// enough that the message should say so.
bool LooksLikeXdf(const std::vector<uint8_t>& file) {
    size_t i = 0;
    if (file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF) i = 3;
    while (i < file.size() && std::isspace(file[i]))
        ++i;
    if (i >= file.size() || file[i] != '<') return false;
    constexpr size_t kLookAhead = 4096;
    std::string head(file.begin() + static_cast<std::ptrdiff_t>(i),
                     file.begin() +
                         static_cast<std::ptrdiff_t>(std::min(file.size(), i + kLookAhead)));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return head.find("<XDFFORMAT") != std::string::npos;
}

} // namespace

TunerImportReport ConvertTunerRecords(COrvelDoc& doc,
                                      const std::vector<TunerItemRecord>& original) {
    std::vector<TunerItemRecord> records = original;
    RecordFixes fixes;
    for (TunerItemRecord& r : records)
        fixes.Record(r);
    // The last record read is never converted.
    int nMaps = 0, nFuncs = 0, nParams = 0;
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const TunerItemRecord& r = records[i];
        if (r.nCols != 0)
            AddMapItem(doc, r, records), ++nMaps;
        else if (r.nRows != 0)
            AddFuncItem(doc, r), ++nFuncs;
        else
            AddParamItem(doc, r), ++nParams;
    }
    return {"imported: " + std::to_string(nParams) + " parameters, " + std::to_string(nMaps) +
                " maps, " + std::to_string(nFuncs) + " functions",
            fixes.Notices()};
}

std::string TunerDefinitionPath(const std::string& strPath) {
    const size_t slash = strPath.find_last_of("/\\");
    const size_t dot = strPath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return strPath;
    return strPath.substr(0, dot) + ".rdt";
}

int ImportTunerConfig(COrvelDoc& doc, const std::string& strPath, ConfigUnscrambler unscramble) {
    if (doc.m_nCount < 1) return TUNER_NO_IMAGE;
    std::vector<uint8_t> file;
    std::string error;
    if (!ReadWholeFile(strPath, file, kMaxConfigFileBytes, &error)) {
        Tell(doc, "Unable to open configuration file " + error);
        return TUNER_CANNOT_OPEN;
    }
    std::vector<TunerItemRecord> records;
    if (!ParseTunerBody(DecodeTunerBody(file, unscramble), records)) {
        Tell(doc,
             "Unable to read configuration file " + strPath +
                 (LooksLikeXdf(file)
                      ? ": it is an XDF definition (XML text), not a configuration file of the "
                        "emulator tool. Import it with File > Import > \"XDF Definition...\" "
                        "(tarvelo-cli import-xdf)."
                      : ""));
        return TUNER_UNREADABLE;
    }
    TunerImportReport report;
    {
        CListsChange change(doc);
        report = ConvertTunerRecords(doc, records);
    }
    // Said once the views show the new items.
    if (doc.Prompts()) doc.Prompts()->ShowReport(report.strSummary, report.strDetails);
    if (doc.m_strResDefPath.empty()) {
        doc.KeepDefinitionHeader();
        doc.m_strResDefPath = TunerDefinitionPath(strPath);
        doc.Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
    }
    return TUNER_IMPORTED;
}
