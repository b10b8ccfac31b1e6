#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Remembers FormatValue results by format and value for the length of one export: a
// calibration repeats few values (a byte table has at most 256), and formatting a real
// number costs far more than looking it up. Results are exactly FormatValue's.
//
// Each format has a fixed table of slots, each slot holding the last value that fell on it
// (direct-mapped, as a processor cache is): a lookup is one multiply and one compare, the
// memory stays bounded however many distinct values an export shows, and a value pushed out
// by another is simply formatted again.
class CValueTextCache {
public:
    const std::string& Get(const std::string& strFormat, double dValue);

private:
    // At most 32 formats of 4096 slots (about 6 MiB of slots) and 8 MiB of texts (a FORMAT
    // can carry long literal text); beyond either the cache starts again empty.
    static constexpr int kSlotBits = 12;
    static constexpr size_t kMaxFormats = 32;
    static constexpr size_t kMaxTextBytes = 8u << 20;

    struct Slot {
        uint64_t nKey = 0;
        bool bUsed = false;
        std::string strText;
    };
    using Table = std::vector<Slot>;

    std::unordered_map<std::string, Table> m_tables;
    const std::string* m_pLastFormat = nullptr;
    Table* m_pLastTable = nullptr;
    size_t m_nTextBytes = 0;
};
