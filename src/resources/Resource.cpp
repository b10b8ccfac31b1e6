/*
 * Carries the parts of a calibration item's life that do not depend on its kind: announcing
 * changes, resetting, and reading and writing its section of a definition file. ReadSection drives
 * the reading: it takes the name, then handles the shared keys itself and hands the rest to the
 * kind's onKey. Writing is split in two, so that a kind puts its own keys between
 * WriteSectionBegin and WriteSharedKeys. Hints go out through m_pMem and are dropped when it is
 * null.
 */
#include "resources/Resource.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/ItemHint.h"
#include "resources/ItemKinds.h"
#include "resources/SectionReader.h"
#include "resources/ValueDef.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Keys of every kind's section that the kinds' own tables do not list.
enum SharedKey { kDescription, kCategory };
// The first two entries must stay in the order of SharedKey; ReadSection treats every later one as
// an equation key.
constexpr std::array<std::string_view, 8> kSharedKeys = {
    "DESCRIPTION", "CATEGORY",       "EQUATION",  "EQUATION_LINK",
    "XEQUATION",   "XEQUATION_LINK", "YEQUATION", "YEQUATION_LINK"};

// An equation key read into the value definition its prefix names.
void ReadEquationKey(CTokenFile& file, CResource& item, std::string_view name) {
    for (const CResource::ValueDefEntry& e : item.ValueDefs()) {
        const std::string_view prefix(e.pszPrefix);
        // With prefix "X", "XEQUATION_LINK" reaches the definition as "EQUATION_LINK". An empty
        // prefix matches every name, so there the definition's own result decides.
        if (name.substr(0, prefix.size()) == prefix &&
            e.pDef->ReadEquationKey(file, name.substr(prefix.size())))
            return;
    }
    file.ReadValueLine(); // an equation key of a kind without it
}

} // namespace

void CResource::BeginChange() {
    if (m_pMem) m_pMem->Notify(nullptr, HINT_ITEM_CHANGING, ItemHintObject(this));
}

void CResource::SetLevel(int nLevel) {
    // Must come before the store, while the item still holds the old level.
    BeginChange();
    m_nLevel = std::clamp(nLevel, 0, 3);
}

void CResource::Reset() {
    m_strName.clear();
    m_strId.clear();
    m_nLevel = 0;
    m_bKestrom = false;
    m_strDescription.clear();
    m_categories.clear();
}

void CResource::WriteSharedKeys(CTokenFile& file) const {
    file.WriteWordText("DESCRIPTION", m_strDescription);
    // ReadSection drops empty categories too, so none is written.
    for (const std::string& category : m_categories)
        if (!category.empty()) file.WriteWordText("CATEGORY", category);
    for (const ValueDefEntry& e : ValueDefs())
        e.pDef->WriteEquationKeys(file, e.pszPrefix);
}

void CResource::WriteSectionBegin(CTokenFile& file) const {
    file.WriteText("BEGIN " + std::string(KindTraits(Kind()).strSection), m_strName);
}

void CResource::SendHint(int nHint, CResource* pItem) {
    if (m_pMem) m_pMem->Notify(nullptr, nHint, ItemHintObject(pItem));
}

void ReadSection(CTokenFile& file, std::span<const std::string_view> keys, CResource& item,
                 const std::function<void(int)>& onKey) {
    file.ReadText(item.m_strName);
    std::vector<std::string_view> table(keys.begin(), keys.end());
    // Appended after the kind's keys, so indexes below keys.size() stay valid for onKey. With 20
    // own keys, index 21 is shared key 1, CATEGORY.
    table.insert(table.end(), kSharedKeys.begin(), kSharedKeys.end());
    for (;;) {
        const int key = file.ReadKeyword(table);
        if (key == CTokenFile::kEndOfFile) return;
        if (key < 0) continue;
        const std::string_view name = table[static_cast<size_t>(key)];
        // END is not among the shared keys: the kind's table has to list it, or reading runs on to
        // the end of the file.
        if (name == "END") return;
        if (static_cast<size_t>(key) >= keys.size()) {
            const int shared = key - static_cast<int>(keys.size());
            if (shared == kDescription) {
                file.ReadWordText(item.m_strDescription);
            } else if (shared != kCategory) {
                ReadEquationKey(file, item, name);
            } else {
                std::string category;
                file.ReadWordText(category);
                if (!category.empty()) item.m_categories.push_back(std::move(category));
            }
        } else if (name == "ID")
            file.ReadText(item.m_strId);
        else if (name == "LEVEL")
            ReadLevel(file, item.m_nLevel);
        else if (name == "KESTROM")
            file.ReadFlag(item.m_bKestrom);
        else
            onKey(key);
    }
}

void ReadLevel(CTokenFile& file, int& nLevel) {
    file.ReadInt(nLevel);
    nLevel = std::clamp(nLevel, 0, 3);
}
