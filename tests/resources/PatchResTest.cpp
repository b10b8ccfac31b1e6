// Patches: their state on an image, Apply and Remove as one step each (or refused with
// nothing written), and their definition section.
#include "resources/PatchRes.h"
#include "ResourceTestSupport.h"
#include "base/ChangeRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// Leaving out the original bytes makes an entry that can be applied but not removed. The label
// stays empty.
PatchEntry Entry(int nAddress, Bytes patch, Bytes original = {}) {
    PatchEntry e;
    e.nAddress = nAddress;
    e.patch = std::move(patch);
    e.original = std::move(original);
    return e;
}

// A 16-byte image 00 01 02 ... 0F and a patch of two entries over it.
struct PatchFixture {
    PatchFixture() {
        f.AddImage(16);
        // Each byte equals its own offset, so the original bytes of the entries below, 02 03 at 2
        // and 09 at 9, match the fresh image.
        for (int i = 0; i < 16; ++i)
            f.Poke(0, i, {i});
        // The cast relies on the kind passed to AddItem, so the two must name the same class.
        p = static_cast<CPatchRes*>(f.doc.AddItem(ResourceKind::Patch));
        p->m_strName = "Injectors";
        p->m_entries = {Entry(2, {0xAA, 0xBB}, {0x02, 0x03}), Entry(9, {0xCC}, {0x09})};
    }
    // Returns a copy, so a snapshot taken before a command does not change with the image.
    Bytes Image() const { return f.doc.m_Image[0].m_pData; }
    DocFixture f;
    CPatchRes* p = nullptr;
};

TEST(PatchRes, StateFollowsTheBytesOfEveryEntry) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pokes; // offset, byte
        // An empty list here keeps the fixture's two entries, so the row called "no entries" uses
        // a single entry without bytes instead.
        std::vector<PatchEntry> entries;        // none: the fixture's
        CPatchRes::State state;
    };
    using S = CPatchRes::State;
    // A patch is applied when all entries hold their patch bytes and not applied when all hold
    // their original bytes. Mixed entries, foreign bytes, bytes past the end or a missing original
    // without the patch give the third state. The entry at 15 is two bytes long, so its second
    // byte falls on 16, just behind the image.
    const Case cases[] = {
        {"original bytes", {}, {}, S::NotApplied},
        {"patch bytes", {{2, 0xAA}, {3, 0xBB}, {9, 0xCC}}, {}, S::Applied},
        {"one entry patched", {{9, 0xCC}}, {}, S::Indeterminate},
        {"one byte of neither", {{3, 0x77}}, {}, S::Indeterminate},
        {"no original given, patch absent", {}, {Entry(2, {0xAA})}, S::Indeterminate},
        {"no original given, patch there", {{2, 0xAA}}, {Entry(2, {0xAA})}, S::Applied},
        {"an entry past the end", {}, {Entry(15, {0x0F, 0}, {0x0F, 0})}, S::Indeterminate},
        {"no entries", {}, {Entry(0, {})}, S::Indeterminate},
    };
    for (const Case& c : cases) {
        PatchFixture x;
        for (auto [at, b] : c.pokes)
            x.f.Poke(0, at, {b});
        if (!c.entries.empty()) x.p->m_entries = c.entries;
        EXPECT_EQ(x.p->StateIn(0), c.state) << c.what;
    }
    EXPECT_STREQ(CPatchRes::StateText(S::Applied), "applied");
    EXPECT_STREQ(CPatchRes::StateText(S::NotApplied), "not applied");
    EXPECT_STREQ(CPatchRes::StateText(S::Indeterminate), "indeterminate");
}

TEST(PatchRes, ApplyAndRemoveAreOneStepEach) {
    PatchFixture x;
    const Bytes stock = x.Image();
    // An empty string means success; otherwise the returned text is the reason for the refusal.
    EXPECT_EQ(x.p->Apply(), "");
    Bytes patched = stock;
    patched[2] = 0xAA;
    patched[3] = 0xBB;
    patched[9] = 0xCC;
    EXPECT_EQ(x.Image(), patched);
    EXPECT_EQ(x.p->StateIn(0), CPatchRes::State::Applied);
    CChangeJournal& journal = x.f.doc.Journal();
    EXPECT_EQ(journal.UndoCount(), 1u);
    EXPECT_EQ(journal.UndoName(), "Apply Patch");
    ASSERT_TRUE(x.f.doc.Undo());
    EXPECT_EQ(x.Image(), stock);
    // Puts the patch back, so that Remove has something to undo and the journal again counts the
    // Apply step.
    ASSERT_TRUE(x.f.doc.Redo());
    EXPECT_EQ(x.p->Remove(), "");
    EXPECT_EQ(x.Image(), stock);
    EXPECT_EQ(journal.UndoName(), "Remove Patch");
    EXPECT_EQ(journal.UndoCount(), 2u);
    // Inside a command's own step the writes join it.
    {
        // Apply opens a step of its own, but within this one it adds no second entry: the count
        // goes from 2 to 3, not to 4.
        CChangeStep step(x.f.doc, "Apply Patch");
        EXPECT_EQ(x.p->Apply(), "");
    }
    EXPECT_EQ(journal.UndoCount(), 3u);
}

TEST(PatchRes, RefusalsNameTheEntryAndWriteNothing) {
    struct Case {
        const char* what;
        bool bRemove;
        std::vector<PatchEntry> entries;
        const char* message;
    };
    // In the first two rows entry 1 is in order and entry 2 is at fault. The image must still be
    // unchanged, so all entries have to be checked before the first byte is written. Entries are
    // counted from 1 in the messages.
    const Case cases[] = {
        {"remove without original bytes",
         true,
         {Entry(2, {0xAA}, {0x02}), Entry(9, {0xCC})},
         "Cannot remove patch \"Injectors\": entry 2 (0x1009) gives no original bytes. Nothing "
         "was written."},
        {"apply past the end",
         false,
         {Entry(2, {0xAA}), Entry(15, {1, 2})},
         "Cannot apply patch \"Injectors\": entry 2 (0x100F) lies outside the image. Nothing was "
         "written."},
        {"apply without patch bytes",
         false,
         {Entry(2, {})},
         "Cannot apply patch \"Injectors\": entry 1 (0x1002) gives no patch bytes. Nothing was "
         "written."},
        {"no entries",
         false,
         {},
         "Cannot apply patch \"Injectors\": it has no entries. Nothing was "
         "written."},
    };
    for (const Case& c : cases) {
        PatchFixture x;
        // The entries keep image offsets, and the base is added only for the text: 0x1000 + 9 is
        // reported as 0x1009.
        x.f.doc.m_nAddressBase = 0x1000; // messages give the unit's addresses
        x.p->m_entries = c.entries;
        const Bytes before = x.Image();
        EXPECT_EQ(c.bRemove ? x.p->Remove() : x.p->Apply(), c.message) << c.what;
        EXPECT_EQ(x.Image(), before) << c.what;
        EXPECT_EQ(x.f.doc.Journal().UndoCount(), 0u) << c.what;
    }
}

// What a reader of files without patches sees of the section: words it skips, none of them
// one of its keys, whatever the texts hold.
TEST(PatchRes, SectionComesBackAndHidesItsTextsFromOlderReaders) {
    PatchFixture x;
    CPatchRes& p = *x.p;
    // Filled with the reader's own keywords, quotes and blanks. Written as plain text, these words
    // would end this section early or open a new one.
    p.m_strName = "Use MAP sensor; BEGIN PARAM \"x\" END";
    p.m_strId = "PT_0002";
    p.m_nLevel = 2;
    p.m_strDescription = "Line one\nEND PARAM";
    p.m_categories = {"Fuel Injector"};
    // 0x6C is 108 bytes, or 216 hex digits, more than the 126 characters checked for below, so the
    // bytes must be spread over several lines.
    Bytes longBytes;
    for (int i = 0; i < 0x6C; ++i)
        longBytes.push_back(static_cast<uint8_t>(i * 7));
    // Lies beyond the 16-byte image on purpose: a section is written and read without regard to
    // the image.
    p.m_entries.push_back(Entry(0x40, longBytes));
    p.m_entries[0].strLabel = "9 cols to 14 cols";
    const std::string text = WrittenSection(p);
    // Splits at white space, the way a reader that goes word by word meets the section.
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;)
        tokens.push_back(w);
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(tokens.front(), "BEGIN");
    EXPECT_EQ(tokens[1], "PATCH");
    EXPECT_EQ(tokens.back(), "END");
    // Leaves out the opening BEGIN PATCH and the closing END, the only places where keywords may
    // stand alone.
    for (size_t i = 2; i + 1 < tokens.size(); ++i)
        for (const char* key : {"BEGIN", "END", "PARAM", "MAP", "FUNC", "CHECKSUM", "VERSION",
                                "COPYRIGHT", "RDT_SPEC", "ADDRESS_BASE"})
            EXPECT_NE(tokens[i], key) << text;
    // Every value fits what a reader takes of a line after its key.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        // The first blank ends the key, and the rest of the line is its value. A line without a
        // blank finds one in a later line or none at all, and is passed over.
        const size_t blank = text.find(' ', start);
        if (blank < end) EXPECT_LE(end - blank - 1, 126u) << text.substr(start, end - start);
    }

    CPatchRes back(&x.f.doc);
    // The first two words are cut off because reading starts at the name.
    ReadSectionText(back, text.substr(std::string("BEGIN PATCH").size()));
    EXPECT_EQ(back.m_strName, p.m_strName);
    EXPECT_EQ(back.m_strId, p.m_strId);
    EXPECT_EQ(back.m_nLevel, 2);
    EXPECT_EQ(back.m_strDescription, p.m_strDescription);
    EXPECT_EQ(back.m_categories, p.m_categories);
    EXPECT_EQ(back.m_entries, p.m_entries);
    // Writing the copy again must give the same text, which also covers what the field comparisons
    // above leave out.
    EXPECT_EQ(WrittenSection(back), text);
}

TEST(PatchRes, DamagedBytesLeaveTheirEntryEmpty) {
    DocFixture f;
    // The first PATCH comes before any ENTRY and is dropped. "9G" is not hex and "123" has an odd
    // number of digits, so neither yields bytes. Two PATCH lines in one entry are joined, in upper
    // or lower case: "0a" and "Ff" give 0A FF.
    CPatchRes& p = ReadSectionText(*static_cast<CPatchRes*>(f.doc.AddItem(ResourceKind::Patch)),
                                   " \"\"\nPATCH \"00\"\nENTRY 0x10\nPATCH \"9G\"\nORIGINAL "
                                   "\"123\"\nENTRY 0x20\nPATCH \"0a\"\nPATCH \"Ff\"\nEND \n");
    ASSERT_EQ(p.m_entries.size(), 2u);
    EXPECT_EQ(p.m_entries[0].nAddress, 0x10);
    EXPECT_TRUE(p.m_entries[0].patch.empty());
    EXPECT_TRUE(p.m_entries[0].original.empty());
    EXPECT_EQ(p.m_entries[1].patch, (Bytes{0x0A, 0xFF}));
    // Without an ID key the id comes from the address of the first entry, 0x10, even though that
    // entry lost its bytes.
    EXPECT_EQ(p.m_strId, "PT_0010");
}

} // namespace
