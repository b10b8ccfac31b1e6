// The change packet: layout, limits and the checks a packet read back must pass before any
// byte reaches memory 1.
#include "emulator/ChangePacket.h"

#include "RecordingMemory.h"
#include "base/AtomicFile.h"
#include "base/UserPrompts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Image 0 is memory 1 and image 1 the first reference, so a test calls MakePair before it touches
// Work() or Ref(). Build() leaves its result in packet and its messages in prompts, both of which
// carry over between builds within one test.
struct PacketFixture : ::testing::Test {
    // Memory 1 and a reference of nSize bytes, both zero.
    void MakePair(int nSize, int nImages = 2) {
        // A failed ASSERT here returns from MakePair only; the calling test goes on.
        for (int i = 0; i < nImages; ++i)
            ASSERT_NE(mem.AddImage(nSize), nullptr);
    }
    Bytes& Work() { return mem.m_Image[0].m_pData; }
    Bytes& Ref() { return mem.m_Image[1].m_pData; }
    // nReference counts references, not images: 0 means m_Image[1].
    int Build(int nReference = 0) { return BuildChangePacket(mem, nReference, &prompts, packet); }

    CRecordingMemory mem;
    CScriptedPrompts prompts;
    CChangePacket packet;
};

TEST_F(PacketFixture, IdenticalImagesGiveTheTenByteEmptyPacket) {
    MakePair(0x10000);
    ASSERT_EQ(Build(), PACKET_BUILT);
    // The marker word 0x1234, low byte first, then a checksum and a count of two bytes each for
    // both sections: 2 + 2 * 4 = 10 bytes.
    EXPECT_EQ(packet.m_pPacket, (Bytes{0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(packet.m_nPacketLength, 10);
    EXPECT_EQ(prompts.m_nMessages, 0);
}

TEST_F(PacketFixture, SectionsAddressesAndChecksums) {
    MakePair(0x10000);
    Work()[0x0010] = 0x5A;
    Work()[0x1234] = 0x01;
    Work()[0xE005] = 0xC3;
    Ref()[0xE005] = 0x11;
    ASSERT_EQ(Build(), PACKET_BUILT);
    // A checksum adds the address low byte, address high byte and value of each entry in its
    // section, without the marker or the count. Here sum1 is 0xB1 and sum2 is 0xC8.
    const uint16_t sum1 = 0x10 + 0x00 + 0x5A + 0x34 + 0x12 + 0x01;
    const uint16_t sum2 = 0x05 + 0x00 + 0xC3;
    EXPECT_EQ(packet.m_pPacket,
              (Bytes{0x34, 0x12, uint8_t(sum1), uint8_t(sum1 >> 8), 2, 0, 0x10, 0x00, 0x5A, 0x34,
                     0x12, 0x01, uint8_t(sum2), 0, 1, 0, 0x05, 0x00, 0xC3}));
    ASSERT_EQ(packet.m_Section[1].m_Entries.size(), 1u);
    const CPacketEntry& e = packet.m_Section[1].m_Entries[0];
    // nOffset is the place in the image, nAddress the place within the section. The second section
    // starts at 0xE000, so 0xE005 is sent as 0x0005.
    EXPECT_EQ(e.nOffset, 0xE005);
    EXPECT_EQ(e.nAddress, 0x0005);
    EXPECT_EQ(e.nNew, 0xC3);
    EXPECT_EQ(e.nOld, 0x11);
    EXPECT_EQ(packet.m_Section[0].nChecksum, sum1);
}

TEST_F(PacketFixture, ImageOfAtMost56KKeepsAnEmptySecondSectionHeader) {
    MakePair(0xE000);
    // The last offset of section 1. The checksum 0xFF + 0xDF + 7 = 0x1E5 needs its high byte, so
    // it is stored as E5 01.
    Work()[0xDFFF] = 7;
    ASSERT_EQ(Build(), PACKET_BUILT);
    EXPECT_EQ(packet.m_pPacket, (Bytes{0x34, 0x12, 0xE5, 0x01, 1, 0, 0xFF, 0xDF, 7, 0, 0, 0, 0}));
}

TEST_F(PacketFixture, OffsetsFrom0x1C000OnAreNeverCompared) {
    MakePair(0x20000);
    // The last offset compared: 0x1BFFF - 0xE000 = 0xDFFF, the highest address in section 2. The
    // two changes after it must add no entry.
    Work()[0x1BFFF] = 1;
    Work()[0x1C000] = 1;
    Work()[0x1FFFF] = 1;
    ASSERT_EQ(Build(), PACKET_BUILT);
    ASSERT_EQ(packet.EntryCount(), 1);
    EXPECT_EQ(packet.m_Section[1].m_Entries[0].nAddress, 0xDFFF);
}

TEST_F(PacketFixture, EntryLimitIs2556AndNoPartialPacketIsKept) {
    MakePair(0x1C000);
    // Spread over both sections so that the limit counts the whole packet.
    for (int i = 0; i < 2000; ++i)
        Work()[i * 3] = 1;
    // 2000 + 556 = 2556 entries, exactly the limit. The first loop ends at offset 5997, well
    // inside section 1.
    for (int i = 0; i < 556; ++i)
        Work()[0xE000 + i] = 2;
    ASSERT_EQ(Build(), PACKET_BUILT);
    // 10 header bytes + 2556 * 3 entry bytes.
    EXPECT_EQ(packet.m_nPacketLength, 7678);
    EXPECT_LE(packet.m_nPacketLength, packet::kAreaBytes);
    EXPECT_EQ(CheckChangePacket(packet.m_pPacket.data(), packet.m_pPacket.size()), PACKET_VALID);

    Work()[0x1BFFF] = 3; // the 2557th
    EXPECT_EQ(Build(), PACKET_TOO_MANY);
    // The message counts every difference, not only up to the one that broke the limit.
    EXPECT_EQ(prompts.m_strLastMessage, TooManyChangesText(2557));
    EXPECT_EQ(prompts.m_strLastMessage, "Too many changes: 2557 bytes differ from the reference "
                                        "memory, at most 2556 can be sent.");
    // packet still held the valid result of the build before, so this also shows that a refused
    // build clears old contents.
    EXPECT_TRUE(packet.m_pPacket.empty());
    EXPECT_EQ(packet.m_nPacketLength, 0);
    EXPECT_EQ(packet.EntryCount(), 0);
}

TEST_F(PacketFixture, MissingReferenceIsRefused) {
    struct Case {
        int nImages, nReference;
        int expected;
    } cases[] = {
        {0, 0, PACKET_NO_REFERENCE},  {1, 0, PACKET_NO_REFERENCE}, {2, 1, PACKET_NO_REFERENCE},
        {3, 2, PACKET_NO_REFERENCE},  {4, 2, PACKET_BUILT},        {2, 3, PACKET_NO_REFERENCE},
        {2, -1, PACKET_NO_REFERENCE},
    };
    // Reference n needs image n + 1: with three images reference 2 is missing, with four it
    // exists. Reference -1 would land on memory 1 itself and must be refused, not compared as
    // identical.
    for (const Case& c : cases) {
        // Fresh prompts for each case, so a message left by an earlier one cannot satisfy the
        // check.
        CRecordingMemory m;
        CScriptedPrompts p;
        for (int i = 0; i < c.nImages; ++i)
            m.AddImage(64);
        CChangePacket out;
        EXPECT_EQ(BuildChangePacket(m, c.nReference, &p, out), c.expected)
            << c.nImages << " " << c.nReference;
        if (c.expected != PACKET_BUILT) {
            EXPECT_EQ(p.m_strLastMessage, "Reference memory does not exist");
        }
    }
}

TEST_F(PacketFixture, RealImagePairHoldsExactlyItsDifferingBytes) {
    CRecordingMemory doc;
    // Load order decides the roles: the first file becomes memory 1, the second the reference.
    ASSERT_EQ(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2patchedNew.bin"), 0);
    ASSERT_EQ(doc.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
    ASSERT_EQ(BuildChangePacket(doc, 0, &prompts, packet), PACKET_BUILT);
    EXPECT_EQ(packet.EntryCount(), 933);
    const Bytes& work = doc.m_Image[0].m_pData;
    const Bytes& ref = doc.m_Image[1].m_pData;
    int nDiffering = 0;
    for (int i = 0; i < std::min(doc.m_nSize, packet::kImageLimit); ++i)
        nDiffering += work[i] != ref[i];
    EXPECT_EQ(nDiffering, 933);
    // Starts below 0 so that an entry at offset 0 passes. Offsets must rise strictly across both
    // sections, which rules out duplicates; with the matching count, the entries are then exactly
    // the differing bytes.
    int nLast = -1;
    for (const CPacketSection& s : packet.m_Section)
        for (const CPacketEntry& e : s.m_Entries) {
            EXPECT_GT(e.nOffset, nLast);
            nLast = e.nOffset;
            EXPECT_EQ(e.nNew, work[e.nOffset]);
            EXPECT_EQ(e.nOld, ref[e.nOffset]);
            EXPECT_NE(e.nNew, e.nOld);
        }

    // Applied to a copy of the reference, the packet reproduces the working image.
    CRecordingMemory copy;
    ASSERT_EQ(copy.LoadMemory(TARVELO_FIXTURES "/images/KID2.bin"), 0);
    ASSERT_EQ(ApplyChangePacket(copy, packet.m_pPacket.data(), packet.m_pPacket.size()),
              PACKET_VALID);
    // Compares whole images, so it also needs the two files to agree beyond the compared range.
    EXPECT_EQ(copy.m_Image[0].m_pData, work);
}

// A received packet is outside input: broken packets change nothing, and no count makes the
// check read past the bytes that arrived (each case sits in a buffer of exactly its size).
struct ReceivedPacketFixture : PacketFixture {
    void SetUp() override {
        MakePair(0x10000);
        Work()[0x20] = 0xAB;
        Work()[0xE001] = 0xCD;
        // One entry in each section gives 10 + 2 * 3 = 16 bytes.
        ASSERT_EQ(Build(), PACKET_BUILT);
        good = packet.m_pPacket;
        // Memory 1 goes back to the reference: an applied packet would change it.
        Work() = Ref();
    }
    int Apply(const Bytes& bytes) {
        // A vector could have spare capacity that hides a read past the end; this array has none.
        // With zero bytes there is nothing that may be read at all.
        auto exact = std::make_unique<uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), exact.get());
        return ApplyChangePacket(mem, exact.get(), bytes.size());
    }
    Bytes good;
};

TEST_F(ReceivedPacketFixture, BrokenPacketsLeaveMemory1Unchanged) {
    // Patches a copy of good at the given indexes and leaves the checksums alone, so each case
    // breaks only what it names.
    auto with = [this](std::initializer_list<std::pair<size_t, uint8_t>> edits) {
        Bytes b = good;
        for (auto [at, v] : edits)
            b[at] = v;
        return b;
    };
    // good: 34 12 | sum1 sum1 01 00 | 20 00 AB | sum2 sum2 01 00 | 01 00 CD
    struct Case {
        const char* what;
        Bytes bytes;
        // The count limit is tested before the length: 0x09FD = 2557 entries would also run past
        // 16 bytes, yet the result is PACKET_CORRUPT. Both counts add up, as in 1 + 0x09FC = 2557.
        // A small count that overruns is PACKET_TRUNCATED: 5 entries need 6 + 15 = 21 bytes.
        int expected;
    } cases[] = {
        {"section 1 count 2557", with({{4, 0xFD}, {5, 0x09}}), PACKET_CORRUPT},
        {"section 1 count 0xFFFF", with({{4, 0xFF}, {5, 0xFF}}), PACKET_CORRUPT},
        {"counts together 2557", with({{11, 0xFC}, {12, 0x09}}), PACKET_CORRUPT},
        {"section 1 checksum", with({{2, uint8_t(good[2] + 1)}}), PACKET_BAD_CHECKSUM},
        {"section 1 entry byte", with({{8, 0xAC}}), PACKET_BAD_CHECKSUM},
        {"section 2 checksum", with({{9, uint8_t(good[9] ^ 0x80)}}), PACKET_BAD_CHECKSUM},
        {"section 2 entry byte", with({{15, 0xCE}}), PACKET_BAD_CHECKSUM},
        {"section 2 count past the end", with({{11, 2}}), PACKET_TRUNCATED},
        {"section 1 count past the end", with({{4, 5}}), PACKET_TRUNCATED},
    };
    // The edit indexes above hold only for this layout.
    ASSERT_EQ(good.size(), 16u);
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(c.bytes), c.expected) << c.what;
        // In the section 2 cases section 1 is intact, so this fails if section 1 is written before
        // section 2 has been checked.
        EXPECT_EQ(Work(), Ref()) << c.what;
    }
    // Every shorter prefix, from no bytes at all to a last entry without its value.
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(Apply(Bytes(good.begin(), good.begin() + n)), PACKET_TRUNCATED) << n;
        EXPECT_EQ(Work(), Ref()) << n;
    }
    // Comes last because it changes memory 1. It also shows that the refusals above were not due
    // to a packet that could never apply.
    EXPECT_EQ(Apply(good), PACKET_VALID);
    EXPECT_EQ(Work()[0x20], 0xAB);
    EXPECT_EQ(Work()[0xE001], 0xCD);
}

TEST_F(ReceivedPacketFixture, AppliedBytesAnnounceThemselvesAndEntriesBeyondTheImageAreSkipped) {
    CRecordingMemory small;
    // Holds offset 0x20 but not 0xE001, the packet's other entry.
    small.AddImage(0x30);
    EXPECT_EQ(Apply(good), PACKET_VALID);
    EXPECT_EQ(ApplyChangePacket(small, good.data(), good.size()), PACKET_VALID);
    EXPECT_EQ(small.m_Image[0].m_pData[0x20], 0xAB);
    // One hint before the write and one after it for 0x20, and none for the skipped entry.
    EXPECT_EQ(small.hints, (std::vector<std::pair<int, int>>{{HINT_BYTE_CHANGING, 0x20},
                                                             {HINT_BYTE_CHANGED, 0x20}}));
}

} // namespace
