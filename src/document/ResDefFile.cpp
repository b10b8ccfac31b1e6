// COrvelDoc: reading and writing the resource definition file.
#include "document/OrvelDoc.h"

#include "base/TokenFile.h"
#include "base/UserPrompts.h"
#include "resources/ItemKinds.h"
#include "resources/Resource.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The top-level words: BEGIN and END, each kind's section word, then the definition's own
// keys. Words outside the table (BEGIN, END included) are skipped.
constexpr std::string_view kOwnKeys[] = {"VERSION", "COPYRIGHT", "RDT_SPEC", "ADDRESS_BASE"};
enum OwnKey { kVersion, kCopyright, kRdtSpec, kAddressBase };
constexpr int kFirstSection = 2;
constexpr int kFirstOwnKey = kFirstSection + kResourceKindCount;

std::vector<std::string_view> TopKeys() {
    std::vector<std::string_view> keys = {"BEGIN", "END"};
    for (ResourceKind kind : kResourceKinds)
        keys.push_back(KindTraits(kind).strSection);
    keys.insert(keys.end(), std::begin(kOwnKeys), std::end(kOwnKeys));
    return keys;
}

constexpr int kCurrentRevision = 1;

// True when the file holds at least one item section; reading starts again from the top.
bool HoldsSection(CTokenFile& file, const std::vector<std::string_view>& keys) {
    bool bFound = false;
    for (int key = file.ReadKeyword(keys); key != CTokenFile::kEndOfFile && !bFound;
         key = file.ReadKeyword(keys))
        bFound = key >= kFirstSection && key < kFirstOwnKey;
    file.Rewind();
    return bFound;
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
    const std::vector<std::string_view> keys = TopKeys();
    if (file.HoldsBinary() && !HoldsSection(file, keys)) {
        m_strLastError = strPath + ": not a definition file";
        return RESDEF_NOT_DEFINITION;
    }
    const bool bNamed = !m_strResDefPath.empty();
    // A definition read into an empty, unchanged project is as its file says.
    const bool bFresh = !bNamed && !IsDefinitionModified() &&
                        std::all_of(m_Items.begin(), m_Items.end(),
                                    [](const ItemVector& list) { return list.empty(); });
    int nRevision = 0;
    // A fresh read is where the history of the definition starts, not a step of it; a read
    // into a project that has items already adds them as one step.
    if (bFresh) ++m_nRecordingOff;
    if (!bNamed) KeepDefinitionHeader();
    BeginListsChange();
    for (;;) {
        const int key = file.ReadKeyword(keys);
        if (key == CTokenFile::kEndOfFile) break;
        if (key >= kFirstSection && key < kFirstOwnKey) {
            // A new item reads its section, then the document announces it.
            CResource* pItem = AddItem(static_cast<ResourceKind>(key - kFirstSection));
            pItem->ReadDef(file);
            AnnounceItem(pItem);
            continue;
        }
        switch (key - kFirstOwnKey) {
        case kVersion:
            if (!bNamed) file.ReadText(m_strVersion);
            break;
        case kCopyright:
            if (!bNamed) file.ReadText(m_strCopyright);
            break;
        case kRdtSpec:
            file.ReadInt(nRevision);
            break;
        case kAddressBase:
            if (!bNamed) file.ReadInt(m_nAddressBase);
            break;
        default:
            break; // BEGIN, END and every word outside the table
        }
    }
    EndListsChange();
    if (bFresh) --m_nRecordingOff;
    const std::vector<std::string> problems = BindEquations();
    if (!problems.empty() && m_pPrompts) {
        std::string text = "These items show raw values: their equations cannot be used.";
        for (const std::string& p : problems)
            text += "\n" + p;
        m_pPrompts->ShowMessage(text);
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
    // The unit's address of offset 0, only for a definition whose addresses differ.
    if (m_nAddressBase != 0) file.WriteInt("ADDRESS_BASE", m_nAddressBase);
    file.WriteEmptyLine();
    for (const ItemVector& list : m_Items)
        for (const auto& p : list)
            p->WriteDef(file);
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
