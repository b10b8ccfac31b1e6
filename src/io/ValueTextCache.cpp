/*
 * Finds the text of a value through its format's table and one slot picked by hashing the value's
 * bits, and formats only when that slot holds another value. The last table is remembered, so a
 * run in one format skips the map. The returned reference lasts only until a later call refills
 * the slot or clears the tables.
 */
#include "io/ValueTextCache.h"

#include "resources/ValueFormat.h"

#include <algorithm>
#include <bit>

const std::string& CValueTextCache::Get(const std::string& strFormat, double dValue) {
    if (m_pLastTable == nullptr || *m_pLastFormat != strFormat) {
        if (m_tables.size() >= kMaxFormats && m_tables.find(strFormat) == m_tables.end()) {
            m_tables.clear();
            m_nTextBytes = 0;
        }
        auto [it, bInserted] = m_tables.try_emplace(strFormat);
        if (bInserted) it->second.resize(size_t{1} << kSlotBits);
        m_pLastFormat = &it->first;
        m_pLastTable = &it->second;
    }
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
    const uint64_t nKey = std::bit_cast<uint64_t>(dValue);
    Slot* pSlot = &(*m_pLastTable)[(nKey * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    if (pSlot->bUsed && pSlot->nKey == nKey) return pSlot->strText;
    std::string strText = FormatValue(strFormat, dValue);
    if (m_nTextBytes + strText.size() > kMaxTextBytes) {
        // Start again with this format's table alone.
        const std::string strKeep = strFormat;
        // Clearing destroys the slot chosen above and the remembered table, so all three pointers
        // are set anew.
        m_tables.clear();
        m_nTextBytes = 0;
        auto it = m_tables.try_emplace(strKeep).first;
        it->second.resize(size_t{1} << kSlotBits);
        m_pLastFormat = &it->first;
        m_pLastTable = &it->second;
        pSlot = &it->second[(nKey * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    }
    m_nTextBytes += strText.size();
    m_nTextBytes -= std::min(m_nTextBytes, pSlot->strText.size());
    pSlot->strText = std::move(strText);
    pSlot->nKey = nKey;
    pSlot->bUsed = true;
    return pSlot->strText;
}
