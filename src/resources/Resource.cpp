#include "resources/Resource.h"

#include "core/MemorySet.h"
#include "resources/SectionReader.h"

void CResource::SetLevel(int nLevel) { m_nLevel = nLevel; }

void CResource::Reset() {
    m_strName.clear();
    m_strId.clear();
    m_nLevel = 0;
    m_bKestrom = false;
}

void CResource::SendHint(int nHint, void* pItem) {
    if (m_pMem) m_pMem->Notify(nullptr, nHint, pItem);
}

void ReadSection(CTokenFile& file, std::span<const std::string_view> keys, std::string& strName,
                 const std::function<void(int)>& onKey) {
    file.ReadText(strName);
    for (;;) {
        const int key = file.ReadKeyword(keys);
        if (key == CTokenFile::kEndOfFile) return;
        if (key < 0) continue;
        if (keys[static_cast<size_t>(key)] == "END") return;
        onKey(key);
    }
}
