#include "io/TextExport.h"

#include "base/AtomicFile.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/ScanText.h"
#include "io/ValueTextCache.h"
#include "resources/FuncRes.h"
#include "resources/ItemKinds.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

namespace {

// The first item of each kind that starts at an offset, for the range walk. A function's
// listing starts at its X table and at its Y table.
struct StartIndex {
    std::array<std::unordered_map<long long, size_t>, kResourceKindCount> starts;

    explicit StartIndex(const COrvelDoc& doc) {
        for (ResourceKind kind : kResourceKinds) {
            if (!KindTraits(kind).bExported) continue;
            auto& index = starts[static_cast<size_t>(kind)];
            for (size_t i = 0; i < doc.ItemCount(kind); ++i)
                AddStarts(*doc.ItemAt(kind, i), i, index);
        }
    }

    // Inserting X before Y, item by item, keeps the earliest function for either table.
    static void AddStarts(const CResource& item, size_t i,
                          std::unordered_map<long long, size_t>& index) {
        if (item.Kind() == ResourceKind::Func) {
            const auto& f = static_cast<const CFuncRes&>(item);
            index.emplace(f.m_X.m_nAddress, i);
            index.emplace(f.m_Y.m_nAddress, i);
        } else {
            index.emplace(item.SortAddress(), i);
        }
    }

    const size_t* Find(ResourceKind kind, long long pos) const {
        const auto& index = starts[static_cast<size_t>(kind)];
        auto it = index.find(pos);
        return it == index.end() ? nullptr : &it->second;
    }
};

// How far the listing of an item that starts at pos reaches.
long long ListingReach(const CResource& item, long long pos) {
    switch (item.Kind()) {
    case ResourceKind::Param:
        return std::max(0, static_cast<const CParamRes&>(item).ElementSize());
    case ResourceKind::Map: {
        const auto& m = static_cast<const CMapRes&>(item);
        return std::max(0LL, std::llabs(static_cast<long long>(m.m_nRowStep)) * m.m_nRows);
    }
    case ResourceKind::Func: {
        const auto& f = static_cast<const CFuncRes&>(item);
        const int step = f.m_X.m_nAddress == pos ? f.m_X.m_nStep : f.m_Y.m_nStep;
        return std::max(0LL, std::llabs(static_cast<long long>(step)) * f.m_nSize);
    }
    case ResourceKind::Checksum:
    case ResourceKind::Patch:
        break;
    }
    return 0;
}

bool ParseOffset(const std::string& strText, long long& nValue) {
    CScanText scan(strText);
    long long v = 0;
    if (!scan.ReadInt(v)) return false;
    nValue = LowInt(v); // "%i" into an int
    return true;
}

bool ParseRange(const AsmExportSettings& settings, long long& nStart, long long& nEnd) {
    return ParseOffset(settings.strStart, nStart) && ParseOffset(settings.strEnd, nEnd);
}

// Where the text goes: the buffer keeps growing for BuildExportText; with a file, every
// full chunk is written out and the buffer starts again, so an export of any size holds
// about one chunk (and one item's lines) in memory.
class CExportSink {
public:
    static constexpr size_t kChunkBytes = 256 * 1024;

    CExportSink(std::string& buffer, CAtomicFile* pFile) : m_buffer(buffer), m_pFile(pFile) {
        if (m_pFile) m_buffer.reserve(kChunkBytes + kChunkBytes / 4);
    }
    std::string& Text() { return m_buffer; }
    // Called between items; false once the file could not be written.
    bool Drain() {
        if (m_pFile == nullptr || m_buffer.size() < kChunkBytes) return true;
        return Flush();
    }
    bool Flush() {
        if (m_pFile == nullptr) return true;
        const bool bWritten = m_pFile->Write(m_buffer);
        m_buffer.clear();
        return bWritten;
    }

private:
    std::string& m_buffer;
    CAtomicFile* m_pFile;
};

// The item that starts at pos writes its lines; returns how far it reaches, or -1 when no
// item of the kind the usage byte names starts there.
long long ExportItemAt(const COrvelDoc& doc, const StartIndex& index, int nUsage, long long pos,
                       bool bLabels, std::string& out) {
    for (ResourceKind kind : kResourceKinds) {
        const ItemKindTraits& traits = KindTraits(kind);
        if (!traits.bExported || traits.nUsageBit == 0 || nUsage != traits.nUsageBit) continue;
        const size_t* i = index.Find(kind, pos);
        if (i == nullptr) return -1;
        const CResource& item = *doc.ItemAt(kind, *i);
        ExportItem(item, EXPORT_ASSEMBLY, bLabels, out);
        return ListingReach(item, pos);
    }
    return -1;
}

// Appends "\tDB\t0%02Xh\t;%04X\r\n" without printf.
void AppendRangeByte(std::string& out, int nByte, unsigned nOffset) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\tDB\t0";
    out += kDigits[(nByte >> 4) & 0x0F];
    out += kDigits[nByte & 0x0F];
    out += "h\t;";
    char buf[8];
    int n = 0;
    do {
        buf[n++] = kDigits[nOffset & 0x0F];
        nOffset >>= 4;
    } while (nOffset != 0);
    while (n < 4)
        buf[n++] = '0';
    while (n > 0)
        out += buf[--n];
    out += "\r\n";
}

int WriteRangeListing(COrvelDoc& doc, const AsmExportSettings& settings, CExportSink& sink) {
    long long start = 0, end = 0;
    if (!ParseRange(settings, start, end)) return EXPORT_BAD_RANGE;
    doc.BuildUsageMap();
    const long long size =
        std::min<long long>(doc.m_nSize, static_cast<long long>(doc.m_pUsage.size()));
    start = std::clamp(start, 0LL, size);
    end = std::clamp(end + 1, 0LL, size);
    const StartIndex index(doc);
    std::string& out = sink.Text();
    long long pos = start;
    while (pos < end) {
        const int usage = doc.m_pUsage[static_cast<size_t>(pos)];
        long long reach = ExportItemAt(doc, index, usage, pos, settings.bGenerateLabels, out);
        if (reach < 0)
            AppendRangeByte(out, doc.ReadByte(static_cast<int>(pos), 0),
                            static_cast<unsigned>(pos));
        // An item of no extent (a step or count of 0) still moves the walk on.
        pos += std::max(reach, 1LL);
        if (!sink.Drain()) return EXPORT_CANNOT_WRITE;
    }
    return sink.Flush() ? EXPORT_DONE : EXPORT_CANNOT_WRITE;
}

// The labels choice is stored before anything else, as the export dialog's last choice.
int WriteExport(COrvelDoc& doc, int nFormat, const AsmExportSettings& settings, CExportSink& sink) {
    if (nFormat == EXPORT_ASSEMBLY) {
        doc.m_bGenerateLabels = settings.bGenerateLabels;
        if (settings.bRange) return WriteRangeListing(doc, settings, sink);
    }
    const bool bLabels = doc.m_bGenerateLabels;
    CValueTextCache cache;
    std::string& out = sink.Text();
    for (ResourceKind kind : kResourceKinds) {
        if (!KindTraits(kind).bExported) continue;
        for (size_t i = 0; i < doc.ItemCount(kind); ++i) {
            ExportItem(*doc.ItemAt(kind, i), nFormat, bLabels, out, &cache);
            if (!sink.Drain()) return EXPORT_CANNOT_WRITE;
        }
    }
    return sink.Flush() ? EXPORT_DONE : EXPORT_CANNOT_WRITE;
}

} // namespace

int BuildExportText(COrvelDoc& doc, int nFormat, const AsmExportSettings& settings,
                    std::string& out) {
    out.clear();
    CExportSink sink(out, nullptr);
    const int nResult = WriteExport(doc, nFormat, settings, sink);
    if (nResult != EXPORT_DONE) out.clear();
    return nResult;
}

int ExportDocument(COrvelDoc& doc, const std::string& strPath, int nFormat,
                   const AsmExportSettings& settings) {
    // A range that is no number is refused before the file is opened.
    long long start = 0, end = 0;
    if (nFormat == EXPORT_ASSEMBLY && settings.bRange && !ParseRange(settings, start, end)) {
        doc.m_bGenerateLabels = settings.bGenerateLabels;
        if (doc.Prompts()) doc.Prompts()->ShowMessage("Invalid address range");
        return EXPORT_BAD_RANGE;
    }
    CAtomicFile file;
    std::string buffer;
    CExportSink sink(buffer, &file);
    int nResult = EXPORT_CANNOT_WRITE;
    if (file.Open(strPath)) {
        nResult = WriteExport(doc, nFormat, settings, sink);
        if (nResult == EXPORT_DONE && !file.Commit()) nResult = EXPORT_CANNOT_WRITE;
    } else if (nFormat == EXPORT_ASSEMBLY) {
        doc.m_bGenerateLabels = settings.bGenerateLabels;
    }
    if (nResult != EXPORT_DONE) {
        file.Abort(); // the old file stays as it was
        if (doc.Prompts()) doc.Prompts()->ShowMessage("Unable to write file " + file.Error());
        return EXPORT_CANNOT_WRITE;
    }
    return EXPORT_DONE;
}
