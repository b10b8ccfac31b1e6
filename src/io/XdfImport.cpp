/*
 * Brings an XDF definition into the open document in stages: the text is decoded, parsed and
 * mapped to staged items, and only then are these moved into the document. Every refusal comes
 * before the first change to the document. Equations are bound once all items are in, because a
 * link may point to a parameter added later. Both entry points require a loaded image and share
 * the same path from the text onwards.
 */
#include "io/XdfImport.h"

#include "base/AtomicFile.h"
#include "document/OrvelDoc.h"
#include "io/TunerImport.h"
#include "io/XdfMapping.h"
#include "io/XdfReader.h"
#include "io/XdfText.h"
#include "resources/Resource.h"
#include "resources/ValueDef.h"

namespace {

// The largest definition is a few megabytes; this leaves room and bounds the memory used.
constexpr size_t kMaxXdfFileBytes = 64u * 1024 * 1024;

// Accepts both kinds of slash, so a path from either platform style is cut down to its last part.
std::string FileName(const std::string& strPath) {
    const size_t slash = strPath.find_last_of("/\\");
    return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

int Refuse(XdfImportReport& report, const std::string& strPath, const std::string& strWhy) {
    report.strError = "Unable to read XDF definition " + FileName(strPath) + ": " + strWhy;
    return XDF_REFUSED;
}

template <class T>
void AddAll(std::vector<T>& staged, T* (COrvelDoc::*add)(), COrvelDoc& doc, int nHint,
            std::vector<CResource*>& added) {
    for (T& item : staged) {
        T* p = (doc.*add)();
        *p = std::move(item);
        // Set after the move, so that whatever the staged item held here gives way to this
        // document. The notification comes last and sees the finished item.
        p->m_pMem = &doc;
        added.push_back(p);
        doc.Notify(nullptr, nHint, static_cast<CResource*>(p));
    }
}

// Binds the equations; an imported item whose equation cannot be used (a link to an item
// not imported as a parameter, a cycle) stays raw and is named.
void BindImportedEquations(COrvelDoc& doc, const std::vector<CResource*>& added,
                           XdfImportReport& report) {
    const std::vector<std::string> problems = doc.BindEquations();
    for (const std::string& problem : problems)
        report.lines.push_back("raw " + problem);
    for (CResource* item : added) {
        bool bRefused = false;
        // An equation text without a bound equation marks a definition that BindEquations could
        // not use. Its units and format are replaced so that the raw number is not shown under the
        // imported unit.
        for (const CResource::ValueDefEntry& e : item->ValueDefs())
            if (e.pDef->HasEquation() && !e.pDef->m_pEquation) {
                e.pDef->m_strUnits = "raw";
                e.pDef->m_strFormat = "%.0f";
                bRefused = true;
            }
        // Counts items, not definitions: a function with both axes refused adds 1.
        if (bRefused) ++report.nRaw;
    }
}

// The import of a file's text, decoded in place. The parsed file and the text are gone
// before the items go into the document, so the import's peak is the text, its parse and
// the staged items.
int ImportXdfText(COrvelDoc& doc, std::string& text, const std::string& strPath,
                  XdfImportReport& report) {
    std::string why;
    if (!DecodeXdfText(text, why)) return Refuse(report, strPath, why);
    XdfStagedItems staged;
    {
        CXdfFile file;
        if (!file.Parse(text, why)) return Refuse(report, strPath, why);
        MapXdfFile(file, doc, staged, report);
    }
    // Swapping with an empty string gives the memory back at once, whereas clear() may keep the
    // capacity.
    std::string().swap(text);
    {
        // Lives until the end of this block, so it covers the adding and the binding but not the
        // header changes below.
        CListsChange change(doc);
        std::vector<CResource*> added;
        AddAll(staged.params, &COrvelDoc::AddParam, doc, HINT_PARAM_ADDED, added);
        AddAll(staged.maps, &COrvelDoc::AddMap, doc, HINT_MAP_ADDED, added);
        AddAll(staged.funcs, &COrvelDoc::AddFunc, doc, HINT_FUNC_ADDED, added);
        AddAll(staged.checksums, &COrvelDoc::AddChecksum, doc, HINT_CHECKSUM_ADDED, added);
        // Patches are not put into the added list, so the check for unusable equations does not
        // visit them.
        for (CPatchRes& patch : staged.patches) {
            auto* p = static_cast<CPatchRes*>(doc.AddItem(ResourceKind::Patch));
            *p = std::move(patch);
            p->m_pMem = &doc;
            doc.AnnounceItem(p);
        }
        BindImportedEquations(doc, added, report);
    }
    if (doc.m_strResDefPath.empty()) {
        doc.KeepDefinitionHeader();
        if (doc.m_strVersion.empty()) doc.m_strVersion = staged.strVersion;
        if (doc.m_strCopyright.empty()) doc.m_strCopyright = staged.strCopyright;
        doc.m_nAddressBase = staged.nAddressBase;
        doc.m_strResDefPath = TunerDefinitionPath(strPath);
        doc.Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
    }
    return XDF_IMPORTED;
}

} // namespace

int ImportXdfBytes(COrvelDoc& doc, std::span<const uint8_t> bytes, const std::string& strPath,
                   XdfImportReport& report) {
    report = {};
    if (doc.m_nCount < 1) {
        report.strError = "No memory loaded";
        return XDF_NO_IMAGE;
    }
    // A copy is needed because decoding changes the text in place and the caller's bytes are
    // read-only.
    std::string text(bytes.begin(), bytes.end());
    return ImportXdfText(doc, text, strPath, report);
}

int ImportXdf(COrvelDoc& doc, const std::string& strPath, XdfImportReport& report) {
    report = {};
    // Checked before the file is opened, so without an image the path is not even looked at.
    if (doc.m_nCount < 1) {
        report.strError = "No memory loaded";
        return XDF_NO_IMAGE;
    }
    std::string text;
    std::string error;
    if (!ReadWholeFile(strPath, text, kMaxXdfFileBytes, &error)) {
        report.strError = "Unable to open XDF definition " + error;
        return XDF_CANNOT_OPEN;
    }
    return ImportXdfText(doc, text, strPath, report);
}
