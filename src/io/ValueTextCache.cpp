#include "io/ValueTextCache.h"

#include "resources/ValueFormat.h"

#include <bit>

const std::string& CValueTextCache::Get(const std::string& strFormat, double dValue) {
    if (m_pLastTable == nullptr || *m_pLastFormat != strFormat) {
        // Bounds the memory an export of many distinct formats can take.
        if (m_tables.size() >= kMaxFormats && m_tables.find(strFormat) == m_tables.end())
            m_tables.clear();
        auto [it, bInserted] = m_tables.try_emplace(strFormat);
        if (bInserted) it->second.resize(size_t{1} << kSlotBits);
        m_pLastFormat = &it->first;
        m_pLastTable = &it->second;
    }
    const uint64_t nKey = std::bit_cast<uint64_t>(dValue);
    Slot& slot = (*m_pLastTable)[(nKey * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    if (!slot.bUsed || slot.nKey != nKey) {
        slot.strText = FormatValue(strFormat, dValue);
        slot.nKey = nKey;
        slot.bUsed = true;
    }
    return slot.strText;
}
