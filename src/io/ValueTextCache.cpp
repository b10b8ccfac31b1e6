#include "io/ValueTextCache.h"

#include "resources/ValueFormat.h"

#include <bit>

const std::string& CValueTextCache::Get(const std::string& strFormat, double dValue) {
    if (m_nEntries >= kMaxEntries) {
        m_tables.clear();
        m_pLastFormat = nullptr;
        m_pLastTable = nullptr;
        m_nEntries = 0;
    }
    if (m_pLastTable == nullptr || *m_pLastFormat != strFormat) {
        auto it = m_tables.try_emplace(strFormat).first;
        m_pLastFormat = &it->first;
        m_pLastTable = &it->second;
    }
    auto [entry, bInserted] = m_pLastTable->try_emplace(std::bit_cast<uint64_t>(dValue));
    if (bInserted) {
        entry->second = FormatValue(strFormat, dValue);
        ++m_nEntries;
    }
    return entry->second;
}
