// Parameters: definition section, value access and display, dialog operations.
#include "resources/ParamRes.h"
#include "ResourceTestSupport.h"
#include "resources/ResourceDialogs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ParamRes, SectionWithOnlyAddressGetsTheDefaults) {
    DocFixture f;
    CParamRes& p = ReadSectionText(*f.doc.AddParam(), " \"Idle\"\nADDRESS 0x1A2\nEND \n");
    EXPECT_EQ(p.m_strName, "Idle");
    EXPECT_EQ(p.m_nAddress, 0x1A2);
    EXPECT_EQ(p.m_nType, 0x01);
    // With no ID key the id is built from the address, padded to four hex digits: 0x1A2 gives
    // P_01A2.
    EXPECT_EQ(p.m_strId, "P_01A2");
    EXPECT_EQ(p.m_dScale, 1.0);
    EXPECT_EQ(p.m_dOffset, 0.0);
    EXPECT_EQ(p.m_strFormat, "%3.2f");
}

TEST(ParamRes, LevelIsKeptWithinTheFourUserLevels) {
    DocFixture f;
    // Levels run from 0 to 3. A number outside is moved to the nearer end rather than rejected: 9
    // becomes 3 and -1 becomes 0.
    for (auto [text, level] : {std::pair{"9", 3}, std::pair{"-1", 0}, std::pair{"2", 2}}) {
        CParamRes& p =
            ReadSectionText(*f.doc.AddParam(), std::string(" \"L\"\nLEVEL ") + text + "\nEND\n");
        EXPECT_EQ(p.m_nLevel, level) << text;
    }
    // The setter applies the same limit as the reader.
    f.doc.m_Params[0]->SetLevel(7);
    EXPECT_EQ(f.doc.m_Params[0]->m_nLevel, 3);
}

TEST(ParamRes, WritesKeysInOrderAndOptionalOnesOnlyWhenSet) {
    DocFixture f;
    CParamRes& p = *f.doc.AddParam();
    p.m_strName = "N";
    p.m_strId = "I";
    p.m_nAddress = 0x1A;
    // The full text fixes both the key order and the line ends. LEVEL, MASK, MATH and KESTROM are
    // missing because they still have their defaults.
    EXPECT_EQ(WrittenSection(p),
              "BEGIN PARAM \"N\"\r\nID \"I\"\r\nUNITS \"\"\r\nADDRESS 0x1A\r\nTYPE 0x1\r\n"
              "SCALE 1.000000\r\nOFFSET 0.000000\r\nFORMAT \"%3.2f\"\r\nADJUST 1\r\n"
              "ALTADJUST 1\r\nEND \r\n\r\n");
    p.m_nLevel = 2;
    p.m_nFormula = 5;
    p.m_bKestrom = true;
    const std::string text = WrittenSection(p);
    // Each search includes the neighbouring keys, so it checks the place of the optional key as
    // well as its presence.
    EXPECT_NE(text.find("ID \"I\"\r\nLEVEL 2\r\nUNITS"), std::string::npos);
    EXPECT_NE(text.find("OFFSET 0.000000\r\nMATH 5\r\nFORMAT"), std::string::npos);
    EXPECT_NE(text.find("ALTADJUST 1\r\nKESTROM 1\r\nEND \r\n"), std::string::npos);
}

TEST(ParamRes, SignedMotorolaWordAndFormula) {
    DocFixture f;
    f.AddImage(16);
    f.Poke(0, 4, {0x80, 0x00});
    CParamRes& p = *f.doc.AddParam();
    p.m_nAddress = 4;
    p.m_nType = 0x12;
    // High byte first, 80 00 is 0x8000, which as a signed 16-bit number is -32768.
    EXPECT_EQ(p.ReadRaw(0), -32768);
    p.m_nFormula = 1;
    p.m_dScale = 2;
    // Formula 1 divides by the scale, where the default formula multiplies: -32768 / 2 = -16384.
    EXPECT_EQ(p.DisplayText(0), "-16384.00");
}

TEST(ParamRes, DisplayRuleShowsRawValueForNonRealFormats) {
    DocFixture f;
    f.AddImage(16);
    f.Poke(0, 2, {0x12, 0x34});
    CParamRes& p = *f.doc.AddParam();
    p.m_nAddress = 2;
    p.m_nType = 0x02;
    p.m_dScale = 0.5;
    struct Case {
        const char* format;
        const char* shown;
    };
    // The bytes 12 34 are 0x1234, or 4660. Integer formats print that raw number and ignore the
    // scale, while a real format prints 4660 * 0.5 = 2330. The fallback for a rejected format also
    // shows the raw number, with two decimals. The comma expression in the check sets the format
    // before the text is made.
    for (const Case& c :
         {Case{"%i", "4660"}, Case{"%04X", "1234"}, Case{"%3.2f", "2330.00"},
          Case{"%s%n", "4660.00"}}) // an unsafe format falls back, never reaches printf
        EXPECT_EQ((p.m_strFormat = c.format, p.DisplayText(0)), c.shown) << c.format;
}

TEST(ParamRes, EnterValueStoresTheNearestRawValueAndCancelWritesNothing) {
    DocFixture f;
    f.AddImage(8);
    CParamRes& p = *f.doc.AddParam();
    p.m_nAddress = 3;
    f.Poke(0, 3, {7});
    CScriptedValueDialogs dialogs;
    // Close to 4 but below it, so a conversion that cuts off the fraction would store 3.
    dialogs.m_Values = {3.99};
    EXPECT_EQ(p.EnterValue(dialogs).nResult, 0);
    EXPECT_EQ(dialogs.m_nLastDialogId, 170);
    // The dialog opens with the value now in the image, the 7 poked above.
    EXPECT_EQ(dialogs.m_dLastPreset, 7.0);
    EXPECT_EQ(f.Peek(0, 3), 4);
    // One write sends two hints to the views. The Poke calls of the test send none, so the list
    // holds only what EnterValue caused.
    EXPECT_EQ(f.view.Hints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.EnterValue(dialogs).nResult, 1); // empty queue = Cancel
    EXPECT_EQ(f.Peek(0, 3), 4);
    EXPECT_EQ(f.view.Hints().size(), 2u);
}

TEST(ParamRes, ValuesTheTypeCannotHoldAreRefusedAndStepsStopAtItsLimits) {
    DocFixture f;
    f.AddImage(8);
    CParamRes& p = *f.doc.AddParam();
    p.m_strName = "Speed limit";
    f.Poke(0, 0, {9});
    // One value above and one below the unsigned byte's range of 0 to 255. Neither may be clipped
    // to a limit, so the 9 has to survive both.
    for (double value : {300.0, -1.0}) {
        CScriptedValueDialogs dialogs;
        dialogs.m_Values = {value};
        const ValueWrite written = p.EnterValue(dialogs);
        EXPECT_TRUE(written.Refused()) << value;
        EXPECT_EQ(f.Peek(0, 0), 9) << value;
    }
    EXPECT_TRUE(f.view.Hints().empty());
    // The limits in the message are printed with the parameter's own format, here the default with
    // two decimals.
    EXPECT_EQ(p.SetValue(300.0).refusal.Text(),
              "Cannot store 300 in \"Speed limit\": it holds 0.00 to 255.00. Nothing was written.");
    // Unlike a typed value, a step stops at the limit: 9 + 250 = 259 becomes 255, and 255 - 1000
    // becomes 0.
    p.StepValue(250);
    EXPECT_EQ(f.Peek(0, 0), 255);
    p.StepValue(-1000);
    EXPECT_EQ(f.Peek(0, 0), 0);
}

TEST(ParamRes, DefinitionDialogEditsACopyAndHintsOnOk) {
    DocFixture f;
    CParamRes& p = *f.doc.AddParam();
    CScriptedDefinitionDialogs dialogs;
    dialogs.m_EditParam = [&](CParamRes& copy) {
        EXPECT_NE(&copy, &p);
        copy.m_strName = "edited";
        copy.m_nAddress = 0x44;
        // False means Cancel. The edits made to the copy are then dropped, and no view is told.
        return false;
    };
    EXPECT_EQ(p.EditDefinition(dialogs), kDialogCancel);
    EXPECT_EQ(p.m_strName, "");
    EXPECT_TRUE(f.view.entries.empty());
    dialogs.m_EditParam = [](CParamRes& copy) {
        copy.m_strName = "edited";
        return true;
    };
    EXPECT_EQ(p.EditDefinition(dialogs), kDialogOk);
    EXPECT_EQ(p.m_strName, "edited");
    ASSERT_EQ(f.view.entries.size(), 1u);
    EXPECT_EQ(f.view.entries[0].nHint, 101);
    // The hint names the parameter in the document, not the copy the dialog worked on, which views
    // could not look up.
    EXPECT_EQ(f.view.entries[0].pObject, &p);
}

TEST(ParamRes, SetLevelAndResetKeepUnits) {
    DocFixture f;
    CParamRes& p = *f.doc.AddParam();
    p.SetLevel(3);
    EXPECT_EQ(p.m_nLevel, 3);
    // The Reset below clears level and address but leaves the units alone.
    EXPECT_EQ(f.view.Hints(), std::vector<int>{101});
    p.m_strUnits = "rpm";
    p.m_nAddress = 9;
    p.Reset();
    EXPECT_EQ(p.m_strUnits, "rpm");
    EXPECT_EQ(p.m_nAddress, 0);
    EXPECT_EQ(p.m_nLevel, 0);
}

TEST(ParamRes, MarksOneOrTwoUsageBytesInsideTheImage) {
    DocFixture f;
    f.AddImage(4);
    CParamRes& p = *f.doc.AddParam();
    // A two-byte type at address 3 covers offsets 3 and 4 of a four-byte image. Each byte is
    // checked for itself, so offset 3 is marked and offset 4 skipped.
    p.m_nAddress = 3;
    p.m_nType = 0x22; // second byte past the image
    p.MarkUsage();
    EXPECT_EQ(f.doc.m_pUsage, (std::vector<uint8_t>{0, 0, 0, USAGE_PARAM}));
    // The same at the lower end: offsets -1 and 0 are covered, and only 0 gets a mark.
    p.m_nAddress = -1;
    p.MarkUsage(); // first byte below the image
    EXPECT_EQ(f.doc.m_pUsage[0], USAGE_PARAM);
}

} // namespace

namespace {

// Longs and floats from the definition file to the bytes and back: the type is read and
// written as its number, a value typed goes to the bytes in the type's order, NaN and
// infinity read from the image are shown as such and a step leaves them alone.
TEST(ParamRes, LongsAndFloatsFromTheDefinitionToTheBytes) {
    // The bytes follow from the 32-bit patterns: 4000000000 is 0xEE6B2800, too big for a signed
    // long, -2 is 0xFFFFFFFE, -1.5 is 0xBFC00000 as a float and 0.1 is nearest to 0x3DCCCCCD.
    // Types 0x24, 0x34 and 0x64 store the low byte first.
    struct Case {
        const char* type;
        double value;
        std::initializer_list<int> bytes;
        const char* shown;
    } cases[] = {
        {"0x4", 4000000000.0, {0xEE, 0x6B, 0x28, 0x00}, "4000000000.00"},
        {"0x24", 4000000000.0, {0x00, 0x28, 0x6B, 0xEE}, "4000000000.00"},
        {"0x14", -2.0, {0xFF, 0xFF, 0xFF, 0xFE}, "-2.00"},
        {"0x34", -2.0, {0xFE, 0xFF, 0xFF, 0xFF}, "-2.00"},
        {"0x44", -1.5, {0xBF, 0xC0, 0x00, 0x00}, "-1.50"},
        {"0x64", 0.1, {0xCD, 0xCC, 0xCC, 0x3D}, "0.10"},
    };
    for (const Case& c : cases) {
        DocFixture f;
        f.AddImage(16);
        CParamRes& p = ReadSectionText(
            *f.doc.AddParam(), std::string(" \"V\"\nADDRESS 0x4\nTYPE ") + c.type + "\nEND\n");
        EXPECT_NE(WrittenSection(p).find(std::string("TYPE ") + c.type + "\r\n"),
                  std::string::npos);
        // An assertion, because the byte checks below mean nothing if the value was refused.
        ASSERT_FALSE(p.SetValue(c.value).Refused()) << c.type;
        int at = 4;
        for (int b : c.bytes)
            EXPECT_EQ(f.Peek(0, at++), b) << c.type << " byte " << at - 1;
        EXPECT_EQ(p.DisplayText(0), c.shown) << c.type;
    }
    DocFixture f;
    f.AddImage(16);
    CParamRes& p = ReadSectionText(*f.doc.AddParam(), " \"F\"\nADDRESS 0x0\nTYPE 0x44\nEND\n");
    // High byte first this is 0x7FC00000, a quiet NaN.
    f.Poke(0, 0, {0x7F, 0xC0, 0x00, 0x00});
    EXPECT_EQ(p.DisplayText(0), "nan");
    p.StepValue(1);
    EXPECT_EQ(f.Peek(0, 1), 0xC0);
    // 0xFF800000 is negative infinity.
    f.Poke(0, 0, {0xFF, 0x80, 0x00, 0x00});
    EXPECT_EQ(p.DisplayText(0), "-inf");
    EXPECT_TRUE(p.SetValue(std::nan("")).Refused());
    // Finite as a double, but above the largest float of about 3.4e38, so storing it would turn it
    // into infinity.
    EXPECT_TRUE(p.SetValue(1e39).Refused());
    EXPECT_EQ(f.Peek(0, 1), 0x80);
}

} // namespace
