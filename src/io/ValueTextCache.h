#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Remembers FormatValue results by format and value for the length of one export: a
// calibration repeats few values (a byte table has at most 256), and formatting a real
// number costs far more than looking it up. Results are exactly FormatValue's.
class CValueTextCache {
public:
    const std::string& Get(const std::string& strFormat, double dValue);

private:
    using Table = std::unordered_map<uint64_t, std::string>;
    // Bounds the memory an export of many distinct word values can take.
    static constexpr size_t kMaxEntries = 1u << 16;

    std::unordered_map<std::string, Table> m_tables;
    const std::string* m_pLastFormat = nullptr;
    Table* m_pLastTable = nullptr;
    size_t m_nEntries = 0;
};
