// COrvelDoc: reading and writing the resource definition file.
#include "document/OrvelDoc.h"

#include "base/TokenFile.h"
#include "base/UserPrompts.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <array>

namespace {

enum TopKey { kBegin, kEnd, kParam, kMap, kFunc, kChecksum, kVersion, kCopyright, kRdtSpec };
constexpr std::array<std::string_view, 9> kTopKeys = {
    "BEGIN", "END", "PARAM", "MAP", "FUNC", "CHECKSUM", "VERSION", "COPYRIGHT", "RDT_SPEC"};

constexpr int kCurrentRevision = 1;

// True when the file holds at least one item section; reading starts again from the top.
bool HoldsSection(CTokenFile& file) {
    bool bFound = false;
    for (int key = file.ReadKeyword(kTopKeys); key != CTokenFile::kEndOfFile && !bFound;
         key = file.ReadKeyword(kTopKeys))
        bFound = key == kParam || key == kMap || key == kFunc || key == kChecksum;
    file.Rewind();
    return bFound;
}

template <typename T>
void WriteSections(CTokenFile& file, const std::vector<std::unique_ptr<T>>& list) {
    for (const auto& p : list)
        p->WriteDef(file);
}

// A new item reads its section, then the document announces it (the hint's object is the
// item as its own kind, which is how views read it).
template <typename T> void ReadItem(COrvelDoc& doc, T* pItem, CTokenFile& file, int nAddedHint) {
    pItem->ReadDef(file);
    doc.Notify(nullptr, nAddedHint, pItem);
}

} // namespace

int COrvelDoc::LoadResDef(const std::string& strPath) {
    if (m_nCount < 1) return RESDEF_NO_IMAGE;
    CTokenFile file;
    if (!file.OpenRead(strPath)) {
        m_strLastError = file.Error();
        return RESDEF_CANNOT_OPEN;
    }
    // A binary file without a single section is no definition; read, it would pass for an
    // empty one.
    if (file.HoldsBinary() && !HoldsSection(file)) {
        m_strLastError = strPath + ": not a definition file";
        return RESDEF_NOT_DEFINITION;
    }
    const bool bNamed = !m_strResDefPath.empty();
    // A definition read into an empty, unchanged project is as its file says.
    const bool bFresh = !bNamed && !IsDefinitionModified() && m_Params.empty() && m_Maps.empty() &&
                        m_Funcs.empty() && m_Checksums.empty();
    int nRevision = 0;
    for (;;) {
        const int key = file.ReadKeyword(kTopKeys);
        if (key == CTokenFile::kEndOfFile) break;
        switch (key) {
        case kParam:
            ReadItem(*this, AddParam(), file, HINT_PARAM_ADDED);
            break;
        case kMap:
            ReadItem(*this, AddMap(), file, HINT_MAP_ADDED);
            break;
        case kFunc:
            ReadItem(*this, AddFunc(), file, HINT_FUNC_ADDED);
            break;
        case kChecksum:
            ReadItem(*this, AddChecksum(), file, HINT_CHECKSUM_ADDED);
            break;
        case kVersion:
            if (!bNamed) file.ReadText(m_strVersion);
            break;
        case kCopyright:
            if (!bNamed) file.ReadText(m_strCopyright);
            break;
        case kRdtSpec:
            file.ReadInt(nRevision);
            break;
        default:
            break; // BEGIN, END and every word outside the table
        }
    }
    if (!bNamed) {
        m_strResDefPath = strPath;
        Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
    }
    if (bFresh) MarkDefinitionClean();
    if (nRevision > kCurrentRevision && m_pPrompts)
        m_pPrompts->ShowMessage(
            "This resouce definition file is intended for a newer version of Tarvelo");
    return RESDEF_DONE;
}

void COrvelDoc::WriteResDef(CTokenFile& file) const {
    if (!m_strVersion.empty()) file.WriteText("VERSION", m_strVersion);
    if (!m_strCopyright.empty()) file.WriteText("COPYRIGHT", m_strCopyright);
    file.WriteInt("RDT_SPEC", kCurrentRevision);
    file.WriteEmptyLine();
    WriteSections(file, m_Params);
    WriteSections(file, m_Maps);
    WriteSections(file, m_Funcs);
    WriteSections(file, m_Checksums);
}

int COrvelDoc::SaveResDef(const std::string& strPath) {
    // Written through a temporary file: a failure leaves the old file, the path and the
    // views as they were.
    CTokenFile file;
    if (!file.OpenWrite(strPath)) {
        m_strLastError = file.Error();
        return RESDEF_CANNOT_WRITE;
    }
    WriteResDef(file);
    if (!file.Close()) {
        m_strLastError = file.Error();
        return RESDEF_CANNOT_WRITE;
    }
    m_strResDefPath = strPath;
    MarkDefinitionClean();
    Notify(nullptr, HINT_RESDEF_SAVED, nullptr);
    return RESDEF_DONE;
}
