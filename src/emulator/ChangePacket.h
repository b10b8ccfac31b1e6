#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMemorySet;
class CUserPrompts;

// The change packet: every byte in which memory 1 differs from a reference image, as the
// emulator keeps it in its 7680-byte packet area (bank 0, 0x0200..0x1FFF).
//
// Wire layout, 16-bit fields little-endian: marker 0x34 0x12; section 1 checksum and count;
// section 1 entries; section 2 checksum and count; section 2 entries. An entry is address
// low, address high, new byte. Section 1 covers image offsets 0..0xDFFF (address = offset),
// section 2 offsets 0xE000..0x1BFFF (address = offset - 0xE000). A section checksum is the
// sum modulo 65536 of all bytes of its entries.
namespace packet {
constexpr int kMaxEntries = 2556;
constexpr int kAreaBytes = 7680;     // the emulator's packet area
constexpr int kSectionSpan = 0xE000; // image bytes covered by one section
constexpr int kImageLimit = 0x1C000; // offsets from here on are never compared
constexpr int kHeaderBytes = 10;     // marker and both section headers
constexpr uint8_t kMarker[2] = {0x34, 0x12};
} // namespace packet

// One entry as the patch file needs it: the image offset, the section address, memory 1's
// byte and the reference image's byte at that offset.
struct CPacketEntry {
    int nOffset;
    uint16_t nAddress;
    uint8_t nNew;
    uint8_t nOld;
};

struct CPacketSection {
    uint16_t nChecksum = 0;
    std::vector<CPacketEntry> m_Entries; // ascending offset
};

struct CChangePacket {
    std::vector<uint8_t> m_pPacket; // the wire bytes, exactly m_nPacketLength of them
    int m_nPacketLength = 0;
    CPacketSection m_Section[2]; // section 1 (offsets below 0xE000), section 2

    int EntryCount() const {
        return static_cast<int>(m_Section[0].m_Entries.size() + m_Section[1].m_Entries.size());
    }
    void Clear();
};

// "Too many changes: 3000 bytes differ from the reference memory, at most 2556 can be sent."
std::string TooManyChangesText(int nChanges);

// Results of BuildChangePacket.
enum PacketBuildResult { PACKET_BUILT = 0, PACKET_NO_REFERENCE = -1, PACKET_TOO_MANY = -2 };

// Compares memory 1 with the reference image, slot nReferenceMemory + 2 (0 = memory 2,
// 1 = memory 3, 2 = memory 4), over offsets below the smaller of the image size and 0x1C000.
// Failures show "Reference memory does not exist" or TooManyChangesText (more than 2556
// differences) through pPrompts and leave the packet empty: no partial packet is kept.
int BuildChangePacket(const CMemorySet& memory, int nReferenceMemory, CUserPrompts* pPrompts,
                      CChangePacket& packet);

// Results of checking a change packet read back from the emulator.
enum PacketCheckResult {
    PACKET_VALID = 0,
    PACKET_CORRUPT = 3,      // more than 2556 entries: "Corrupt Calibration"
    PACKET_BAD_CHECKSUM = 4, // a section checksum does not match: "Bad Checksum"
    PACKET_TRUNCATED = -1,   // a count points past the nReceived bytes that arrived
};

// Checks a received packet without reading past its nReceived bytes. Counts are checked
// first (section 1, then both together), then the checksums of section 1 and section 2.
int CheckChangePacket(const uint8_t* pData, size_t nReceived);

// Checks the packet and, only when it is valid, stores every entry whose image offset lies
// inside the image into memory 1 through WriteValue, so that views hear of each byte (hints
// 1 and 2). Entries beyond the image are skipped. Returns the check result; nothing is
// written unless it is PACKET_VALID.
int ApplyChangePacket(CMemorySet& memory, const uint8_t* pData, size_t nReceived);
