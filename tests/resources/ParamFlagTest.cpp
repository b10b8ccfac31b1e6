// Flags: parameters with a bit mask, their state, their commands changing exactly the masked
// bits, one undo step each, and their definition key.
#include "ResourceTestSupport.h"
#include "base/ChangeRecorder.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the flag table. The lists hold one byte for a byte type and two for a word, in image
// order. The on list is the before value with every mask bit set, and the off list is the same
// value with every mask bit cleared.
struct FlagCase {
    const char* what;
    int nType;
    int nMask;
    std::initializer_list<int> before; // the bytes at offset 2
    // The state word, then the raw value ANDed with the mask, in two hex digits for a byte and
    // four for a word. A flag is on only when all mask bits are set: 0x1F under mask 0x30 leaves
    // 0x10, so it is off.
    const char* shown;                 // before any command
    std::initializer_list<int> on;     // after SetFlag(true)
    std::initializer_list<int> off;    // after SetFlag(false)
};

// Other tests pick rows by index (1 and 7), so a new row belongs at the end. Row 7 traced: FF 7F
// read low byte first is 0x7FFF, and mask 0x8001 leaves 0x0001, hence off. Setting gives 0xFFFF,
// clearing gives 0x7FFE, stored as FE 7F.
const FlagCase kCases[] = {
    {"byte, one bit set", 0x01, 0x04, {0xFF}, "on (0x04)", {0xFF}, {0xFB}},
    {"byte, one bit clear", 0x01, 0x04, {0x5A}, "off (0x00)", {0x5E}, {0x5A}},
    {"signed byte, top bit", 0x11, 0x80, {0x80}, "on (0x80)", {0x80}, {0x00}},
    {"byte, two bits half set", 0x01, 0x30, {0x1F}, "off (0x10)", {0x3F}, {0x0F}},
    // A Motorola word: the high byte first.
    {"word, bit of the high byte",
     0x02,
     0x0100,
     {0x12, 0x34},
     "off (0x0000)",
     {0x13, 0x34},
     {0x12, 0x34}},
    {"word, bit of the low byte",
     0x02,
     0x0004,
     {0x12, 0x34},
     "on (0x0004)",
     {0x12, 0x34},
     {0x12, 0x30}},
    // An Intel word: the low byte first.
    {"Intel word, bit of the high byte",
     0x22,
     0x0100,
     {0x34, 0x12},
     "off (0x0000)",
     {0x34, 0x13},
     {0x34, 0x12}},
    {"Intel word, bits of both bytes",
     0x22,
     0x8001,
     {0xFF, 0x7F},
     "off (0x0001)",
     {0xFF, 0xFF},
     {0xFE, 0x7F}},
    {"signed Intel word, every bit",
     0x32,
     0xFFFF,
     {0xFF, 0xFF},
     "on (0xFFFF)",
     {0xFF, 0xFF},
     {0x00, 0x00}},
};

struct FlagFixture {
    explicit FlagFixture(const FlagCase& c) {
        f.AddImage(8);
        // The A5 and C3 bytes around offsets 2 and 3 are guards: a write that strays outside the
        // parameter changes one of them and fails the comparison of the whole image.
        f.Poke(0, 0, {0xA5, 0xA5, 0, 0, 0xC3, 0xC3, 0xC3, 0xC3});
        // This has to follow the fill above, which would overwrite it. A one-byte case leaves
        // offset 3 at zero, so a byte flag written as a word can show up there.
        f.Poke(0, 2, c.before);
        p = f.doc.AddParam();
        p->m_strName = "Switch";
        p->m_nAddress = 2;
        p->m_nType = c.nType;
        p->m_nMask = c.nMask;
    }
    std::vector<int> Bytes() const {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(f.Peek(0, i));
        return out;
    }
    // Lays the given bytes over the same pattern the constructor pokes. The two patterns must stay
    // equal, or every comparison fails.
    std::vector<int> Expected(std::initializer_list<int> at2) const {
        std::vector<int> out = {0xA5, 0xA5, 0, 0, 0xC3, 0xC3, 0xC3, 0xC3};
        size_t i = 2;
        for (int b : at2)
            out[i++] = b;
        return out;
    }
    DocFixture f;
    CParamRes* p = nullptr;
};

TEST(ParamFlag, CommandsChangeOnlyTheMaskedBits) {
    for (const FlagCase& c : kCases) {
        FlagFixture x(c);
        CParamRes& p = *x.p;
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(p.IsFlag());
        EXPECT_EQ(p.DisplayText(0), c.shown);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test, and "off" does not pass it.
        const bool bWasOn = std::string(c.shown).rfind("on", 0) == 0;
        EXPECT_EQ(p.IsFlagOn(0), bWasOn);
        EXPECT_EQ(p.GetEng(0), bWasOn ? 1.0 : 0.0);
        // The commands run on from each other's result, not from the before bytes. A half set flag
        // therefore never returns to its first value: 0x1F becomes 0x3F, then 0x0F.
        p.SetFlag(true);
        EXPECT_EQ(x.Bytes(), x.Expected(c.on));
        EXPECT_TRUE(p.IsFlagOn(0));
        p.SetFlag(false);
        EXPECT_EQ(x.Bytes(), x.Expected(c.off));
        EXPECT_FALSE(p.IsFlagOn(0));
        // Inc sets, Dec clears, whatever the step.
        p.StepValue(5);
        EXPECT_EQ(x.Bytes(), x.Expected(c.on));
        p.StepValue(-1);
        EXPECT_EQ(x.Bytes(), x.Expected(c.off));
        // Data asks nothing and toggles.
        CScriptedValueDialogs dialogs;
        // The flag is off at this point, so the toggle has to switch it on. The result 0 stands
        // for a completed write.
        EXPECT_EQ(p.EnterValue(dialogs).nResult, 0);
        EXPECT_EQ(x.Bytes(), x.Expected(c.on));
        EXPECT_EQ(dialogs.m_nCalls, 0);
        p.ToggleFlag();
        EXPECT_EQ(x.Bytes(), x.Expected(c.off));
    }
}

TEST(ParamFlag, ValuesWrittenAreTheNearerStateOrRefused) {
    FlagFixture x(kCases[1]);
    CParamRes& p = *x.p;
    struct Case {
        double dValue;
        int nResult;
        int nByte;
    };
    // Values from -0.5 up to but not including 1.5 round to a state, with 0.5 going to on. Beyond
    // that, and for NaN, the write is refused. With mask 0x04 the byte 0x5A is off and 0x5E is on.
    for (const Case& c :
         {Case{1, 0, 0x5E}, Case{0.49, 0, 0x5A}, Case{0.5, 0, 0x5E}, Case{1.49, 0, 0x5E},
          Case{-0.5, 0, 0x5A}, Case{0, 0, 0x5A}, Case{1.5, kValueRefused, 0x5A},
          Case{-0.6, kValueRefused, 0x5A}, Case{std::nan(""), kValueRefused, 0x5A}}) {
        // Starts each value from the off state, since an earlier accepted value may have left 0x5E
        // behind.
        x.f.Poke(0, 2, {0x5A});
        const ValueWrite w = p.SetValue(c.dValue);
        EXPECT_EQ(w.nResult, c.nResult) << c.dValue;
        EXPECT_EQ(x.f.Peek(0, 2), c.nByte) << c.dValue;
        if (w.Refused())
            EXPECT_NE(w.refusal.Text().find("in \"Switch\": it is a flag, 1 (on) or 0 (off). "
                                            "Nothing was written."),
                      std::string::npos);
    }
}

TEST(ParamFlag, AToggleIsOneUndoStep) {
    FlagFixture x(kCases[7]); // both bytes change
    {
        // The step ends with this block, so the journal is looked at only after the closing brace.
        CChangeStep step(x.f.doc, "Toggle Flag");
        x.p->SetFlag(true);
    }
    EXPECT_EQ(x.f.doc.Journal().UndoCount(), 1u);
    EXPECT_EQ(x.f.doc.Journal().UndoName(), "Toggle Flag");
    ASSERT_TRUE(x.f.doc.Undo());
    EXPECT_EQ(x.Bytes(), x.Expected({0xFF, 0x7F}));
    ASSERT_TRUE(x.f.doc.Redo());
    EXPECT_EQ(x.Bytes(), x.Expected({0xFF, 0xFF}));
    // Setting a flag that is already on writes nothing and leaves no step.
    x.p->SetFlag(true);
    // Still the one step from the block above, which Redo brought back.
    EXPECT_EQ(x.f.doc.Journal().UndoCount(), 1u);
}

TEST(ParamFlag, MaskKeyIsWrittenOnlyForFlagsAndReadBack) {
    DocFixture f;
    CParamRes& plain = *f.doc.AddParam();
    EXPECT_EQ(WrittenSection(plain).find("MASK"), std::string::npos);
    // The text starts at the name, just after the words BEGIN PARAM. The object passed in is
    // filled and returned, so the reference stays tied to the parameter in the document.
    CParamRes& flag = ReadSectionText(*f.doc.AddParam(),
                                      " \"Fan\"\nADDRESS 0x10\nTYPE 0x22\nMASK 0x8000\nEND \n");
    EXPECT_EQ(flag.m_nMask, 0x8000);
    EXPECT_TRUE(flag.IsFlag());
    EXPECT_NE(WrittenSection(flag).find("TYPE 0x22\r\nMASK 0x8000\r\nSCALE"), std::string::npos);
    // A mask with no bit inside a byte leaves a value, and is kept as it was read.
    CParamRes& outside =
        ReadSectionText(*f.doc.AddParam(), " \"Odd\"\nADDRESS 0x10\nMASK 0x100\nEND \n");
    // Without a TYPE key the parameter is a single byte, and 0x100 has no bit in 0x00 to 0xFF.
    EXPECT_FALSE(outside.IsFlag());
    EXPECT_NE(WrittenSection(outside).find("MASK 0x100\r\n"), std::string::npos);
}

TEST(ParamFlag, FlagsOfOtherBitsOfAByteAreNoDuplicates) {
    DocFixture f;
    f.AddImage(16);
    // All of these share address 4 and the default type, so only the mask can tell them apart. The
    // third repeats the first.
    for (int mask : {0x01, 0x02, 0x01, 0}) {
        CParamRes* p = f.doc.AddParam();
        p->m_nAddress = 4;
        p->m_nMask = mask;
    }
    // Keeps its default mask and so duplicates the plain parameter with mask 0. Five parameters
    // shrink to three, and the earlier one of each pair stays, which the order of the masks shows.
    CParamRes* twin = f.doc.AddParam();
    twin->m_nAddress = 4;
    f.doc.DeleteDuplicates();
    std::vector<int> masks;
    for (const auto& p : f.doc.m_Params)
        masks.push_back(p->m_nMask);
    // The second flag of bit 0 goes although the flag of bit 1 stands between them.
    EXPECT_EQ(masks, (std::vector<int>{0x01, 0x02, 0}));
}

} // namespace
