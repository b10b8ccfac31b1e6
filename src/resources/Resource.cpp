#include "resources/Resource.h"

#include "base/MemorySet.h"
#include "base/TokenFile.h"
#include "resources/ItemKinds.h"
#include "resources/SectionReader.h"

#include <algorithm>

void CResource::SetLevel(int nLevel) {
    m_nLevel = std::clamp(nLevel, 0, 3);
}

void CResource::Reset() {
    m_strName.clear();
    m_strId.clear();
    m_nLevel = 0;
    m_bKestrom = false;
}

void CResource::WriteSectionBegin(CTokenFile& file) const {
    file.WriteText("BEGIN " + std::string(KindTraits(Kind()).strSection), m_strName);
}

void CResource::SendHint(int nHint, void* pItem) {
    if (m_pMem) m_pMem->Notify(nullptr, nHint, pItem);
}

void ReadSection(CTokenFile& file, std::span<const std::string_view> keys, CResource& item,
                 const std::function<void(int)>& onKey) {
    file.ReadText(item.m_strName);
    for (;;) {
        const int key = file.ReadKeyword(keys);
        if (key == CTokenFile::kEndOfFile) return;
        if (key < 0) continue;
        const std::string_view name = keys[static_cast<size_t>(key)];
        if (name == "END") return;
        if (name == "ID")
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
