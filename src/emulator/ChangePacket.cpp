/*
 * Builds, checks and applies the packet of bytes in which memory 1 differs from a reference image.
 * Building first collects the differences into two sections, which also serve callers that need
 * the old bytes, and then lays those sections out as wire bytes. Applying goes through
 * CheckChangePacket first, and its loops rely on the counts verified there. The entry limit keeps
 * a full packet at 10 + 3 * 2556 = 7678 bytes, inside the 7680-byte area.
 */
#include "emulator/ChangePacket.h"

#include "base/MemorySet.h"
#include "base/UserPrompts.h"

#include <algorithm>

namespace {

// The vector must already reach nAt + 1; nothing is appended here.
void PutWord(std::vector<uint8_t>& out, size_t nAt, unsigned nValue) {
    out[nAt] = static_cast<uint8_t>(nValue & 0xFF);
    out[nAt + 1] = static_cast<uint8_t>((nValue >> 8) & 0xFF);
}

unsigned GetWord(const uint8_t* p) {
    return p[0] | static_cast<unsigned>(p[1]) << 8;
}

// The sum cannot overflow on a checked packet: 3 * 2556 bytes of 255 make under two million. The
// cast then keeps it modulo 65536.
uint16_t SumBytes(const uint8_t* p, size_t n) {
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += p[i];
    return static_cast<uint16_t>(sum);
}

void Fail(CUserPrompts* pPrompts, const std::string& strText, CChangePacket& packet) {
    packet.Clear();
    if (pPrompts) pPrompts->ShowMessage(strText);
}

// nEnd must not exceed the size of either vector.
int CountChanges(const std::vector<uint8_t>& work, const std::vector<uint8_t>& ref, int nEnd) {
    int n = 0;
    for (int i = 0; i < nEnd; ++i)
        n += work[static_cast<size_t>(i)] != ref[static_cast<size_t>(i)];
    return n;
}

} // namespace

void CChangePacket::Clear() {
    m_pPacket.clear();
    m_nPacketLength = 0;
    for (CPacketSection& s : m_Section) {
        s.nChecksum = 0;
        s.m_Entries.clear();
    }
}

std::string TooManyChangesText(int nChanges) {
    return "Too many changes: " + std::to_string(nChanges) +
           " bytes differ from the reference memory, at most " +
           std::to_string(packet::kMaxEntries) + " can be sent.";
}

int BuildChangePacket(const CMemorySet& memory, int nReferenceMemory, CUserPrompts* pPrompts,
                      CChangePacket& packet) {
    // Entries are appended below, so a packet used before has to be emptied first.
    packet.Clear();
    // Reference 0 is slot 2 and so m_Image[1]; m_nCount must reach the slot number for that image
    // to exist.
    const int nRefSlot = nReferenceMemory + 2; // 1-based slot number
    if (nReferenceMemory < 0 || nReferenceMemory > 2 || memory.m_nCount < nRefSlot) {
        Fail(pPrompts, "Reference memory does not exist", packet);
        return PACKET_NO_REFERENCE;
    }
    const std::vector<uint8_t>& work = memory.m_Image[0].m_pData;
    const std::vector<uint8_t>& ref = memory.m_Image[nRefSlot - 1].m_pData;
    // Every slot holds m_nSize bytes; the size check only guards a slot that does not.
    const int nEnd = static_cast<int>(
        std::min<size_t>({static_cast<size_t>(std::max(memory.m_nSize, 0)),
                          static_cast<size_t>(packet::kImageLimit), work.size(), ref.size()}));

    int nTotal = 0;
    for (int nSection = 0; nSection < 2; ++nSection) {
        const int nFrom = nSection * packet::kSectionSpan;
        // An image that ends early leaves nTo below nFrom: with nEnd = 0x8000, section 2 would run
        // from 0xE000 to 0x8000, so its loop does not start and the section stays empty.
        const int nTo = std::min(nEnd, nFrom + packet::kSectionSpan);
        CPacketSection& section = packet.m_Section[nSection];
        unsigned sum = 0;
        for (int i = nFrom; i < nTo; ++i) {
            if (work[i] == ref[i]) continue;
            // nTotal runs on across both sections, as the limit is for the packet as a whole: the
            // 2556th difference is kept and the 2557th gives up.
            if (++nTotal > packet::kMaxEntries) {
                // The message says how far over the limit the image is.
                const int nChanges = CountChanges(work, ref, nEnd);
                Fail(pPrompts, TooManyChangesText(nChanges), packet);
                return PACKET_TOO_MANY;
            }
            // Offset 0xE010 becomes address 0x0010 in section 2. The difference stays below
            // 0xE000, so the cast loses nothing.
            const uint16_t nAddress = static_cast<uint16_t>(i - nFrom);
            section.m_Entries.push_back({i, nAddress, work[i], ref[i]});
            // Must match what SumBytes finds over the three wire bytes: address 0x0123 with new
            // byte 0x10 adds 0x23 + 0x01 + 0x10 = 0x34. The old byte is not sent and not summed.
            sum += (nAddress & 0xFF) + (nAddress >> 8) + work[i];
        }
        section.nChecksum = static_cast<uint16_t>(sum);
    }

    const size_t n1 = packet.m_Section[0].m_Entries.size();
    const size_t n2 = packet.m_Section[1].m_Entries.size();
    std::vector<uint8_t>& out = packet.m_pPacket;
    // Sized in full beforehand because the writes below go by index. Two entries in section 1 and
    // one in section 2 take 19 bytes, with the second header at offset 12.
    out.assign(packet::kHeaderBytes + 3 * (n1 + n2), 0);
    out[0] = packet::kMarker[0];
    out[1] = packet::kMarker[1];
    size_t at = 2;
    for (const CPacketSection& section : packet.m_Section) {
        PutWord(out, at, section.nChecksum);
        PutWord(out, at + 2, static_cast<unsigned>(section.m_Entries.size()));
        at += 4;
        for (const CPacketEntry& e : section.m_Entries) {
            out[at++] = static_cast<uint8_t>(e.nAddress & 0xFF);
            out[at++] = static_cast<uint8_t>(e.nAddress >> 8);
            out[at++] = e.nNew;
        }
    }
    packet.m_nPacketLength = static_cast<int>(out.size());
    return PACKET_BUILT;
}

int CheckChangePacket(const uint8_t* pData, size_t nReceived) {
    // Six bytes reach to the end of the section 1 count, the first field read.
    if (pData == nullptr || nReceived < 6) return PACKET_TRUNCATED;
    const size_t n1 = GetWord(pData + 4);
    if (n1 > static_cast<size_t>(packet::kMaxEntries)) return PACKET_CORRUPT;
    const size_t nHeader2 = 6 + 3 * n1;
    // The second header must have arrived whole before its count is read on the next line.
    if (nHeader2 + 4 > nReceived) return PACKET_TRUNCATED;
    const size_t n2 = GetWord(pData + nHeader2 + 2);
    if (n1 + n2 > static_cast<size_t>(packet::kMaxEntries)) return PACKET_CORRUPT;
    // Extra bytes after the entries are accepted, since a read-back fetches the whole packet area,
    // however short the packet in it is.
    if (nHeader2 + 4 + 3 * n2 > nReceived) return PACKET_TRUNCATED;
    if (SumBytes(pData + 6, 3 * n1) != GetWord(pData + 2)) return PACKET_BAD_CHECKSUM;
    if (SumBytes(pData + nHeader2 + 4, 3 * n2) != GetWord(pData + nHeader2))
        return PACKET_BAD_CHECKSUM;
    return PACKET_VALID;
}

int ApplyChangePacket(CMemorySet& memory, const uint8_t* pData, size_t nReceived) {
    const int nCheck = CheckChangePacket(pData, nReceived);
    if (nCheck != PACKET_VALID) return nCheck;
    // With no image there is nothing to store into, yet the result still tells that the packet was
    // valid.
    if (memory.m_nCount < 1) return PACKET_VALID;
    // Starts at the section 1 count, past marker and checksum. With two entries, at goes 4, 6, 12
    // and then 14, the section 2 count.
    size_t at = 4;
    for (int nSection = 0; nSection < 2; ++nSection) {
        const size_t n = GetWord(pData + at);
        at += 2;
        for (size_t k = 0; k < n; ++k, at += 3) {
            const int nOffset =
                static_cast<int>(GetWord(pData + at)) + nSection * packet::kSectionSpan;
            if (nOffset < memory.m_nSize) memory.WriteValue(nOffset, 0x01, pData[at + 2]);
        }
        at += 2; // the next section's checksum
    }
    return PACKET_VALID;
}
