// The XDF import rule by rule on small hand-made files over an image whose byte i holds i:
// base offsets, defaults, word types, negative strides, axis labels, texts, encodings,
// skipped and raw items, checksums, hints and path, and the refusals that must leave the
// project as it was.
#include "../support/HintRecorder.h"
#include "XdfTestKit.h"
#include "base/UserPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Each test gets its own document with the ramp image loaded. Several imports within one test add
// their items to the same document, while the report holds the lines of the latest import only.
// Tests that import in a loop therefore compare the item count with the count before the call, but
// the report's lines as a whole.
class XdfImportTest : public ::testing::Test {
protected:
    void SetUp() override { LoadRampImage(doc); }
    int Import(const std::string& name) { return ImportXdf(doc, XdfTestFile(name), report); }
    // Imports from memory, so the name is no file to be opened. It only stands in for the path the
    // bytes would have come from.
    int ImportText(const std::string& text, const std::string& name = "t.xdf") {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        return ImportXdfBytes(doc, bytes, name, report);
    }
    // Compares whole lines. A line that merely contains the text does not count, so a changed
    // wording makes the test fail.
    bool HasLine(const std::string& line) const {
        return std::find(report.lines.begin(), report.lines.end(), line) != report.lines.end();
    }

    // Declared before doc, which is given its address. Members are destroyed in reverse order, so
    // the prompts outlive the document that uses them.
    CScriptedPrompts prompts;
    COrvelDoc doc{&prompts};
    XdfImportReport report;
};

// Builds a file with a single parameter titled "C". The arguments are pasted in as they are:
// embedded must be attribute text, extra whole elements, and equation must hold no character that
// would end or break the attribute, such as a double quote.
std::string Constant(const std::string& embedded, const std::string& equation = "X",
                     const std::string& extra = "") {
    return "<XDFFORMAT><XDFHEADER /><XDFCONSTANT uniqueid=\"0x1\"><title>C</title><EMBEDDEDDATA " +
           embedded + " />" + extra + "<MATH equation=\"" + equation +
           "\"><VAR id=\"X\" /></MATH></XDFCONSTANT></XDFFORMAT>";
}

TEST_F(XdfImportTest, BaseOffsetSubtractedFromAddresses) {
    ASSERT_EQ(Import("base_subtract.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 1u);
    EXPECT_EQ(doc.m_Params[0]->m_nAddress, 0x10);
    // The ID is made from the address after the base offset is taken off, in four hex digits.
    EXPECT_EQ(doc.m_Params[0]->m_strId, "P_0010");
    // On the ramp the value read is the address itself, so a wrong address would show here as a
    // wrong value.
    EXPECT_EQ(doc.m_Params[0]->ReadRaw(0), 0x10);
    EXPECT_EQ(report.nSkipped, 1);
    EXPECT_TRUE(HasLine("skipped param \"Below the base\": outside the image"));
}

TEST_F(XdfImportTest, BaseOffsetAddedAndRegionComparedOnce) {
    ASSERT_EQ(Import("base_add.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 1u);
    EXPECT_EQ(doc.m_Params[0]->m_nAddress, 0x30);
    EXPECT_TRUE(HasLine("skipped param \"Shifted past the end\": outside the image"));
    ASSERT_FALSE(report.lines.empty());
    // The note on the data region comes ahead of the lines about items. It is no reason to refuse
    // the file: the parameter above was imported all the same.
    EXPECT_EQ(report.lines[0],
              "the definition's data region is 0xE000 bytes, the image 0x100 bytes");
    EXPECT_EQ(std::count_if(
                  report.lines.begin(), report.lines.end(),
                  [](const std::string& l) { return l.find("data region") != std::string::npos; }),
              1);
    // A region that matches the image says nothing.
    ASSERT_EQ(Import("base_subtract.xdf"), XDF_IMPORTED);
    // The report was started afresh by the second import, so the line from base_add.xdf cannot be
    // found here by accident.
    EXPECT_FALSE(HasLine("the definition's data region is 0x100 bytes, the image 0x100 bytes"));
}

TEST_F(XdfImportTest, DefaultsFillWhatAnItemLeavesOut) {
    ASSERT_EQ(Import("defaults.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 2u);
    const CParamRes& fromDefaults = *doc.m_Params[0];
    // The type code is a sum: 2 for the size in bytes, 0x10 for signed, 0x20 for low byte first.
    EXPECT_EQ(fromDefaults.m_nType, 0x32); // 16 bits, signed, low byte first
    EXPECT_EQ(fromDefaults.m_strFormat, "%.1f");
    // Bytes 80 81 read low byte first give 0x8180, which as a signed word is 33152 - 65536 =
    // -32384.
    EXPECT_EQ(fromDefaults.ReadRaw(0), static_cast<int16_t>(0x8180));
    const CParamRes& own = *doc.m_Params[1];
    EXPECT_EQ(own.m_nType, 0x02); // its own flags: unsigned, high byte first
    EXPECT_EQ(own.m_strFormat, "%.3f");
    EXPECT_EQ(own.ReadRaw(0), 0x8081);
}

// The expected type codes are built from bits: the low digit is the size in bytes, 0x10 marks
// signed, 0x20 low byte first and 0x40 floating point. So 0x34 is a signed long with its low byte
// first, and 0x64 a float with its low byte first.
TEST_F(XdfImportTest, SizeSignednessAndByteOrderGiveTheTypeCode) {
    ASSERT_EQ(Import("words.xdf"), XDF_IMPORTED);
    // The raw value is 64 bits wide so that an unsigned long such as 0x80818283 stays positive.
    // For a float it is the bit pattern of the four bytes, not the number they stand for.
    struct Case {
        const char* name;
        int type;
        int64_t raw;
    };
    // Byte i of the image holds i: 80 81 82 83 at 0x80, 40 41 42 43 at 0x40.
    const Case cases[] = {{"Unsigned high byte first", 0x02, 0x8081},
                          {"Signed high byte first", 0x12, 0x8081 - 0x10000},
                          {"Unsigned low byte first", 0x22, 0x8180},
                          {"Signed low byte first", 0x32, 0x8180 - 0x10000},
                          {"Signed byte", 0x11, 0x90 - 0x100},
                          {"Unsigned long high byte first", 0x04, 0x80818283},
                          {"Signed long high byte first", 0x14, 0x80818283 - 0x100000000},
                          {"Unsigned long low byte first", 0x24, 0x83828180},
                          {"Signed long low byte first", 0x34, 0x83828180 - 0x100000000},
                          {"Float high byte first", 0x44, 0x40414243},
                          {"Float low byte first", 0x64, 0x43424140}};
    // Items are looked up by name, so their order in the file does not matter here. The name is
    // added to each message because the line number would be the same for all cases.
    for (const Case& c : cases) {
        const CParamRes* p = FindByName(doc.m_Params, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->m_nType, c.type) << c.name;
        EXPECT_EQ(p->ReadRaw(0), c.raw) << c.name;
    }
    // The floats by hand from the bytes: 0x40414243 is 3.0196693, 0x43424140 is 194.25488.
    const CParamRes* f = FindByName(doc.m_Params, "Float high byte first");
    ASSERT_NE(f, nullptr);
    // Formula 0 multiplies by the scale. The value is twice the stored float, so the factor is
    // applied to the number and not to its bit pattern.
    EXPECT_EQ(f->m_nFormula, 0);
    EXPECT_DOUBLE_EQ(f->GetEng(0), 2 * 3.0196692943573);
    EXPECT_EQ(f->DisplayText(0), "6.0393");
    EXPECT_DOUBLE_EQ(FindByName(doc.m_Params, "Float low byte first")->GetEng(0), 194.2548828125);
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    const CMapRes& table = *doc.m_Maps[0];
    EXPECT_EQ(table.m_nType, 0x44);
    EXPECT_EQ(table.m_nColStep, 4);
    // The first cell starts at 0x3C. With a column step of 4, cell (1, 0) lies at 0x40, and the
    // next row starts 8 bytes on, which puts cell (1, 1) at 0x3C + 8 + 4 = 0x48.
    EXPECT_NEAR(table.GetEng(table.CellAddress(0, 0), 0), 0.0115504852, 1e-9); // 3C 3D 3E 3F
    EXPECT_EQ(table.CellAddress(1, 1), 0x48);
    EXPECT_DOUBLE_EQ(table.GetEng(table.CellAddress(1, 0), 0), 3.0196692943573);
    // Equations with a link by address (the byte 3 at 0x3) and by item (the word 0x8081).
    EXPECT_EQ(FindByName(doc.m_Params, "Scaled by a byte")->GetEng(0), 0x20 * 3);
    // The linked item counts with its engineering value, half of its word: 0x8081 = 32897, halved
    // 16448.5, plus the float 3.01967 gives about 16451.51967.
    EXPECT_DOUBLE_EQ(FindByName(doc.m_Params, "Float plus a word")->GetEng(0),
                     3.0196692943573 + 0x8081 / 2.0);
}

// A negative stride is kept as a negative step. The address of the first element stays the start,
// and the elements after it lie lower in memory.
TEST_F(XdfImportTest, NegativeStridesNumberFromTheHighEnd) {
    ASSERT_EQ(Import("negative_strides.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Funcs.size(), 1u);
    const CFuncRes& f = *doc.m_Funcs[0];
    EXPECT_EQ(f.m_nSize, 4);
    // x and y words alternate, so the points are 4 bytes apart although each value takes only 2.
    EXPECT_EQ(f.m_X.m_nStep, -4);
    EXPECT_EQ(f.m_Y.m_nStep, -4);
    EXPECT_EQ(f.m_X.m_nType, 0x22);
    // Point 0 is the highest pair (x at 0x4C, y at 0x4E), point 3 the lowest.
    EXPECT_EQ(FuncPointText(f, 0), "19788.00,20302.00");
    EXPECT_EQ(FuncPointText(f, 3), "16704.00,17218.00");
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    const CMapRes& m = *doc.m_Maps[0];
    // Only the rows run backwards. Row 0 starts at byte 99 = 0x63 and row 1 three bytes lower at
    // 96 = 0x60, while the columns within a row still go up.
    EXPECT_EQ(m.m_nColStep, 1);
    EXPECT_EQ(m.m_nRowStep, -3);
    EXPECT_EQ(MapRowText(m, 0), "99.00,100.00,101.00");
    EXPECT_EQ(MapRowText(m, 1), "96.00,97.00,98.00");
}

TEST_F(XdfImportTest, AxisLabelsFromMemoryFromAFunctionAndFromTexts) {
    ASSERT_EQ(Import("axes.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Maps.size(), 2u);
    const CMapRes* memory = FindByName(doc.m_Maps, "Labels from memory");
    ASSERT_NE(memory, nullptr);
    // Bytes 16, 17, 18 halved; Intel words at 0x22 then 0x20 (a negative stride).
    EXPECT_EQ(memory->m_strColLabels, "8.0|8.5|9.0");
    // The word at 0x22 is 0x2322 = 8994 and the one at 0x20 is 0x2120 = 8480, so the first label
    // comes from the higher address.
    EXPECT_EQ(memory->m_strRowLabels, "8994|8480");
    const CMapRes* linked = FindByName(doc.m_Maps, "Labels from a function and from texts");
    ASSERT_NE(linked, nullptr);
    // The columns refer to a function of the same file by the ID it got on import. The link has to
    // lead to that very object, and the label text stays empty because the function supplies the
    // labels.
    EXPECT_EQ(linked->m_strColLink, "F_00C0");
    EXPECT_EQ(doc.FindFuncById(linked->m_strColLink), doc.m_Funcs[0].get());
    EXPECT_EQ(linked->m_strColLabels, "");
    EXPECT_EQ(linked->m_strRowLabels, "low|high");
}

TEST_F(XdfImportTest, NamesAndUnitsAreMadeToSurviveTheDefinitionFile) {
    ASSERT_EQ(Import("names.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 4u);
    EXPECT_EQ(doc.m_Params[0]->m_strName, "Say 'hi'");
    EXPECT_EQ(doc.m_Params[0]->m_strUnits, "'in'");
    EXPECT_EQ(doc.m_Params[1]->m_strName, "Two  lines");
    const std::string& longName = doc.m_Params[2]->m_strName;
    // The three dots count towards the limit: the text is cut further so that it ends in them and
    // is exactly as long as the longest text allowed.
    EXPECT_EQ(longName.size(), CTokenFile::kMaxTextLength);
    EXPECT_TRUE(CTokenFile::IsStorableText(longName));
    EXPECT_EQ(longName.substr(longName.size() - 3), "...");
    EXPECT_EQ(doc.m_Params[3]->m_strName, "Plain");
    // Counts texts, not items: the first parameter's name and units make two, the second and third
    // names one each. "Plain" needed no change.
    EXPECT_TRUE(HasLine("changed 4 names or units to fit the definition file (double quotes to "
                        "apostrophes, line breaks to blanks, at most 123 characters)"));
}

TEST_F(XdfImportTest, EncodingsAndCharacterReferencesReadAlike) {
    for (const char* name : {"utf16le_bom.xdf", "utf16be_bom.xdf", "utf8_bom.xdf"}) {
        // A document for each file, so that each is expected to hold exactly one parameter,
        // whatever the encoding read before it.
        COrvelDoc d;
        LoadRampImage(d);
        ASSERT_EQ(ImportXdf(d, XdfTestFile(name), report), XDF_IMPORTED) << name << report.strError;
        ASSERT_EQ(d.m_Params.size(), 1u) << name;
        EXPECT_EQ(d.m_Params[0]->m_strName, "Temp \u00B0C & \u03A9 <1>") << name;
        EXPECT_EQ(d.m_Params[0]->m_strUnits, "\u00B0C") << name;
        EXPECT_EQ(d.m_Params[0]->m_nAddress, 0x10) << name;
    }
}

// A reference to a control character, U+0000 among them, is a blank like the others.
TEST_F(XdfImportTest, ControlCharacterReferencesBecomeBlanks) {
    // The references cover a decimal and a hexadecimal zero, another control character and a line
    // feed. Each becomes one blank, and the zero does not end the name: the letters after it are
    // still there.
    ASSERT_EQ(ImportText("<XDFFORMAT><XDFCONSTANT><title>A&#0;B&#x00;C&#1;D&#10;E</title>"
                         "<EMBEDDEDDATA mmedaddress=\"0x10\" /></XDFCONSTANT></XDFFORMAT>"),
              XDF_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 1u);
    EXPECT_EQ(doc.m_Params[0]->m_strName, "A B C D E");
}

TEST_F(XdfImportTest, WhatItsEditorOpensIsReadToo) {
    // Latin-1 text, a bare "&", an unknown entity, a repeated attribute, a control byte.
    ASSERT_EQ(Import("lenient.xdf"), XDF_IMPORTED) << report.strError;
    ASSERT_EQ(doc.m_Params.size(), 1u);
    // An entity that is not known stays in the text as written, and the lone "&" stays as well.
    // Neither makes the file refused.
    EXPECT_EQ(doc.m_Params[0]->m_strName, "Fuel & spark \u00B0C &nbsp; end");
}

// The whole list is compared, so the order of the lines and the absence of any further line are
// part of the test. One item that cannot be held does not stop the others from being imported.
TEST_F(XdfImportTest, WhatCannotBeHeldIsSkippedOneLineEach) {
    ASSERT_EQ(Import("skips.xdf"), XDF_IMPORTED);
    // The sizes sit at the edges of the arithmetic. 32768 x 65536 is 2147483648 cells, one more
    // than a signed 32-bit int holds, so a product taken in int would overflow before it could be
    // compared. "Wide" has only 8192 cells, far below the total, and fails on the limit for one
    // axis. A mask of 0x100 is bit 8, while a byte ends at bit 7.
    const std::vector<std::string> expected = {
        "skipped param \"No address\": no address",
        "skipped param \"Last word half outside\": outside the image",
        "skipped param \"A short float\": floating-point values of 16 bits",
        "skipped param \"Three bytes\": elements of 24 bits",
        "skipped map \"Two to the 31 cells\": a table of 32768 x 65536 cells is larger than a map "
        "holds (4096 per axis, 1048576 cells)",
        "skipped func \"Two to the 30 bits apart\": a stride of 1073741824 bits reaches beyond the "
        "image",
        "skipped map \"Odd bits apart\": a stride of 12 bits is not whole bytes",
        "skipped checksum \"Word sum\": calculation method 2 has no form here",
        // What a map or a function cannot show is not imported either.
        "skipped map \"Wide\": a table of 1 x 8192 cells is larger than a map holds (4096 per "
        "axis, 1048576 cells)",
        "skipped func \"Long\": 5000 points are more than a function holds (4096)",
        "skipped flag \"Mask beyond the byte\": its mask 0x100 lies outside its 8 bits",
        "skipped flag \"No mask\": no mask",
        // A patch with one entry in doubt is never half imported.
        "skipped patch \"Odd digits\": entry 1: its patch data is no hexadecimal bytes",
        "skipped patch \"Sizes disagree\": entry 2: its data size, patch and original bytes "
        "disagree",
        "skipped patch \"Past the end\": entry 1 lies outside the image",
        // Its link names an item that was not imported.
        "raw param \"Uses another value\": its equation links to \"0x3\", which is no parameter"};
    EXPECT_EQ(report.lines, expected);
    EXPECT_EQ(report.nSkipped, 15);
    // A raw item counts as imported, not as skipped. The 3 parameters in the summary are the flag,
    // the raw one and the one with the equation X*X.
    EXPECT_EQ(report.nRaw, 1);
    EXPECT_EQ(report.SummaryLine(), "imported: 3 parameters (1 flags), 0 maps, 0 functions, 0 "
                                    "checksums, 1 patches; skipped: 15; raw: 1");
    // The flag: a parameter with the file's mask, showing its bit of the ramp's byte 0x10.
    const CParamRes* flag = FindByName(doc.m_Params, "A switch");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->m_nMask, 0x04);
    EXPECT_EQ(flag->m_nAddress, 0x10);
    EXPECT_EQ(flag->DisplayText(0), "off (0x00)"); // 0x10 has bit 2 clear
    // A raw item shows its raw value and nothing in engineering units: "raw" stands for them.
    const CParamRes* raw = FindByName(doc.m_Params, "Uses another value");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->m_strUnits, "raw");
    // Formula 0 with scale 1 and offset 0 passes the value through unchanged, so byte 0x10 shows
    // as 16.
    EXPECT_EQ(raw->m_nFormula, 0);
    EXPECT_EQ(raw->m_dScale, 1.0);
    EXPECT_EQ(raw->m_dOffset, 0.0);
    EXPECT_EQ(ParamText(*raw), "16");
    // An equation no formula expresses converts as it stands: byte 0x10 holds 16.
    const CParamRes* squared = FindByName(doc.m_Params, "Squared");
    ASSERT_NE(squared, nullptr);
    // The equation is kept as text in the parameter and evaluated on each conversion: 16 * 16 =
    // 256. Such an item is not raw, and no line in the report mentions it.
    EXPECT_EQ(squared->m_strEquation, "X*X");
    EXPECT_EQ(squared->GetEng(0), 256.0);
}

TEST_F(XdfImportTest, ByteSumChecksumWithItsRangeAndStore) {
    ASSERT_EQ(Import("checksum.xdf"), XDF_IMPORTED);
    ASSERT_EQ(doc.m_Checksums.size(), 1u);
    CChecksumRes& k = *doc.m_Checksums[0];
    // Both ends of the range belong to the sum, as the result below shows: bytes 2, 3 and 4 add up
    // to 9. With an exclusive end it would be 5.
    EXPECT_EQ(k.m_nBegin, 2);
    EXPECT_EQ(k.m_nEnd, 4);
    // A 16-bit store at 0xFE takes 0xFE and 0xFF, the last two bytes of the image.
    EXPECT_EQ(k.m_nAddress, 0xFE);
    EXPECT_EQ(k.m_nChkType, 2); // a 16-bit store, low byte first by the defaults
    EXPECT_EQ(k.m_nElemType, 0);
    // The calculated value is filled in by this call, so it must come before the check of m_nCalc.
    k.Compute();
    EXPECT_EQ(k.m_nCalc, 2 + 3 + 4);
    EXPECT_EQ(k.m_strDescription, "Sums bytes & stores");
}

// Entries run in file order, each once: a clear whose bytes a later sum stores into is no
// checksum of its own; a method-1 sum balances the range's words to 0 with its stored word;
// one that does not hold on the image it is imported with is named.
TEST_F(XdfImportTest, BalancingWordSumsAndTheEntriesThatOnlyPrepareThem) {
    // Writes one checksum element with 16-bit data. The size is given as 0x10 to have a
    // hexadecimal number in this place too; other tests write it as 16.
    auto entry = [](const char* title, const char* range, const char* store, int method) {
        return std::string("<XDFCHECKSUM><title>") + title + "</title><REGION>" + range +
               "<datasizebits>0x10</datasizebits><storeaddress>" + store +
               "</storeaddress><calculationmethod>" + std::to_string(method) +
               "</calculationmethod></REGION></XDFCHECKSUM>";
    };
    const char* kWhole = "<datastart>0x0</datastart><dataend>0xFF</dataend>";
    // "Clear" stores its word at 0xB and 0xC, "Sum" stores at 0xA and 0xB later on. They share
    // only byte 0xB, and that is enough to treat "Clear" as preparation.
    ASSERT_EQ(
        ImportText("<XDFFORMAT><XDFHEADER><DEFAULTS lsbfirst=\"1\" /></XDFHEADER>" +
                   entry("Clear", "<datastart>0x4</datastart><dataend>0x5</dataend>", "0xB", 0) +
                   entry("Sum", kWhole, "0xA", 1) + entry("Odd", kWhole, "0x11", 1) +
                   "</XDFFORMAT>"),
        XDF_IMPORTED)
        << report.strError;
    // The words of the ramp, low byte first, add up to 0x3F80 modulo 0x10000. Without the stored
    // 0x0B0A that leaves 0x3476, and 0x10000 - 0x3476 = 0xCB8A is the word that would bring the
    // sum to 0. "Odd" stores at 0x11, across two words of a range that starts at 0, so no single
    // element could balance it.
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{
                  "skipped checksum \"Clear\": it only prepares the bytes that checksum \"Sum\" "
                  "stores after it",
                  "checksum \"Sum\" does not hold on this image (computed 0xCB8A, stored 0x0B0A)",
                  "skipped checksum \"Odd\": its stored value is not one element of the range it "
                  "balances"}));
    // "Sum" is imported although it does not hold on this image: the mismatch is reported but is
    // no reason to skip it.
    ASSERT_EQ(doc.m_Checksums.size(), 1u);
    const CChecksumRes& k = *doc.m_Checksums[0];
    EXPECT_TRUE(k.m_bBalance && k.m_bStepWords);
    EXPECT_EQ(k.m_nElemType, CChecksumRes::kChkIntelWord);
    EXPECT_EQ(k.m_nChkType, CChecksumRes::kChkIntelWord);
    // The value the whole range has to add up to, with the stored word included.
    EXPECT_EQ(k.m_nTarget, 0);
    EXPECT_EQ(k.m_nBegin, 0);
    EXPECT_EQ(k.m_nEnd, 0xFF);
    EXPECT_EQ(k.m_nAddress, 0xA);
}

TEST_F(XdfImportTest, ItemsHintsAndDefinitionPathAsTheTunerImport) {
    HintRecorder views;
    doc.AttachView(&views);
    ASSERT_EQ(Import("axes.xdf"), XDF_IMPORTED);
    // One hint for each item, the maps ahead of the function, and a single closing hint once
    // everything is in. A view that reacts to the last one finds the items complete.
    EXPECT_EQ(views.Hints(), (std::vector<int>{HINT_MAP_ADDED, HINT_MAP_ADDED, HINT_FUNC_ADDED,
                                               HINT_RESDEF_LOADED}));
    EXPECT_EQ(views.entries[0].pObject, doc.m_Maps[0].get());
    // The document does not keep the path of the XDF itself but the same path with the extension
    // of its own definition files, .rdt.
    EXPECT_EQ(doc.m_strResDefPath, XdfTestFile("axes.rdt"));
    // The recorder is a local that dies before the fixture's document. Left attached, the document
    // would keep a pointer to a destroyed object.
    doc.DetachView(&views);
}

// Every equation form that a formula holds exactly, and the Scale and Offset a definition
// file keeps of it; then the forms that no formula holds.
// Items of the file at one address get one ID each, in file order: the first the plain
// one, the others a suffix.
TEST_F(XdfImportTest, ItemsAtOneAddressGetIdsOfTheirOwn) {
    std::string text = "<XDFFORMAT><XDFHEADER />";
    for (const char* pszTitle : {"A", "B", "C"})
        text += std::string("<XDFCONSTANT><title>") + pszTitle +
                "</title><EMBEDDEDDATA mmedaddress=\"0x10\" /></XDFCONSTANT>";
    text += "<XDFCONSTANT><title>D</title><EMBEDDEDDATA mmedaddress=\"0x11\" /></XDFCONSTANT>"
            "</XDFFORMAT>";
    ASSERT_EQ(ImportText(text), XDF_IMPORTED) << report.strError;
    ASSERT_EQ(doc.m_Params.size(), 4u);
    std::vector<std::string> ids;
    for (const auto& p : doc.m_Params)
        ids.push_back(p->m_strId);
    // The suffix starts at 2 and counts only the items that share an address, so "D" at 0x11 gets
    // its plain ID.
    EXPECT_EQ(ids, (std::vector<std::string>{"P_0010", "P_0010_2", "P_0010_3", "P_0011"}));
    // The same file imported again gives the same IDs.
    COrvelDoc again(&prompts);
    LoadRampImage(again);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    ASSERT_EQ(ImportXdfBytes(again, bytes, "t.xdf", report), XDF_IMPORTED);
    EXPECT_EQ(again.m_Params[2]->m_strId, "P_0010_3");
}

TEST(XdfEquationTest, ExactFormsBecomeTheirFormula) {
    struct Case {
        const char* equation;
        int formula;
        double scale;
        double offset;
    };
    // With s the scale and o the offset, the formulas in the table are: 0 for X*s + o, 1 for X/s +
    // o, 3 for s/X + o, 4 for o - X*s, 5 for o - X/s and 7 for o - s/X. A factor may change sides:
    // X / 0.5 becomes X*2 and X*0.25 becomes X/4. Divisions in a row are gathered, so X/4/8 has
    // the scale 32, and -X*3 is read as 0 - X*3.
    const Case cases[] = {
        {"X", 0, 1, 0},
        {"X*8", 0, 8, 0},
        {"X / 4", 1, 4, 0},
        {"X/32768", 1, 32768, 0},
        {"X / 0.5", 0, 2, 0},
        {"X*0.25", 1, 4, 0},
        {"X*2+3", 0, 2, 3},
        {"(X/256) + 0.5", 1, 256, 0.5},
        {"X/4 - 40", 1, 4, -40},
        {"1000/X+2", 3, 1000, 2},
        {"100 - X*2", 4, 2, 100},
        {"100-(X/8)", 5, 8, 100},
        {"50 - 1000 / X", 7, 1000, 50},
        {" ( ( X ) ) ", 0, 1, 0},
        {"x/4", 1, 4, 0},
        {"X/4/8", 1, 32, 0},
        {"-X*3", 4, 3, 0},
        {"X + 10", 0, 1, 10},
        {"X*1e2", 0, 100, 0},
    };
    for (const Case& c : cases) {
        // The list of variables is empty here, and X in either case is still taken as the value.
        const XdfScaling s = ScalingOfEquation(c.equation, {});
        EXPECT_TRUE(s.bExact) << c.equation << ": " << s.strWhy;
        EXPECT_EQ(s.nFormula, c.formula) << c.equation;
        // The expected numbers go through the same rounding as the stored ones, so the comparison
        // can be exact even where a number has no exact stored form.
        EXPECT_EQ(s.dScale, AsStoredReal(c.scale)) << c.equation;
        EXPECT_EQ(s.dOffset, AsStoredReal(c.offset)) << c.equation;
    }
    // A factor that six decimals cannot hold is kept by the other direction.
    const XdfScaling odd = ScalingOfEquation("X/582.53333333333", {});
    EXPECT_EQ(odd.nFormula, 1);
    EXPECT_EQ(odd.dScale, AsStoredReal(582.53333333333));
    EXPECT_NEAR(RawToEng(1000, odd.nFormula, odd.dScale, 0), 1000 / 582.53333333333, 1e-6);
}

TEST(XdfEquationTest, OtherFormsAreNotExact) {
    const std::vector<std::string> vars = {"X"};
    // The list mixes several reasons: X used twice or as a power, Z, which is no variable of the
    // item, no X at all, factors of 0, broken syntax, numbers out of range and parentheses nested
    // too deeply. X*1e-40 is among them because neither it nor its inverse 1e40 fits: single
    // precision ends near 3.4e38.
    for (const char* eq :
         {"X*X", "X/256*Z", "X^2", "ABS(X)", "5", "X*0", "X/0", "(X+1", "X+", "1/(X+1)", "X + 1/X",
          "2^X", "X/1e400", "X % 4", "X*1e-40",
          "((((((((((((((((((((((((((((((((((X))))))))))))))))))))))))))))))))))", "1/X/X"}) {
        const XdfScaling s = ScalingOfEquation(eq, vars);
        // Not being exact is not enough: a reason has to come with it, since an empty one would
        // leave nothing to report.
        EXPECT_FALSE(s.bExact) << eq;
        EXPECT_FALSE(s.strWhy.empty()) << eq;
    }
    // The value variable is the one the file names.
    EXPECT_TRUE(ScalingOfEquation("A/2", std::vector<std::string>{"A"}).bExact);
    EXPECT_FALSE(ScalingOfEquation("X/2", std::vector<std::string>{"A"}).bExact);
}

// A definition file keeps single precision: a factor beyond it would be another factor, so
// the item keeps the file's equation and converts through it exactly.
TEST_F(XdfImportTest, FactorsBeyondSinglePrecisionKeepTheirEquation) {
    // 16 * 1e308 is beyond the largest double, about 1.8e308, so the expected value is infinity.
    // For X+1e39 it is the offset, not the factor, that is too large for single precision.
    const struct {
        const char* equation;
        double value; // of the byte 16 at 0x10
    } cases[] = {{"X*1e39", 16e39}, {"X*1e308", HUGE_VAL}, {"X+1e39", 16 + 1e39}};
    for (const auto& c : cases) {
        const size_t nBefore = doc.m_Params.size();
        ASSERT_EQ(
            ImportText(Constant("mmedaddress=\"0x10\" mmedelementsizebits=\"8\"", c.equation)),
            XDF_IMPORTED);
        ASSERT_EQ(doc.m_Params.size(), nBefore + 1) << c.equation;
        EXPECT_EQ(doc.m_Params.back()->m_strEquation, c.equation);
        EXPECT_EQ(doc.m_Params.back()->GetEng(0), c.value) << c.equation;
        // An item that keeps its equation loses nothing, so there is no line for it, neither as
        // skipped nor as raw.
        EXPECT_EQ(report.lines, std::vector<std::string>{}) << c.equation;
    }
}

TEST_F(XdfImportTest, DecimalPlacesAndHexOutputBecomeTheFormat) {
    ASSERT_EQ(ImportText(Constant("mmedaddress=\"0x10\" mmedelementsizebits=\"16\"", "X",
                                  "<outputtype>3</outputtype>")),
              XDF_IMPORTED);
    // The number of hex digits follows the element's size, four for 16 bits. The word at 0x10,
    // high byte first, is 0x1011.
    EXPECT_EQ(doc.m_Params.back()->m_strFormat, "%04X");
    EXPECT_EQ(ParamText(*doc.m_Params.back()), "1011");
    ASSERT_EQ(ImportText(Constant("mmedaddress=\"0x10\" mmedelementsizebits=\"8\"", "X/3",
                                  "<decimalpl>99</decimalpl>")),
              XDF_IMPORTED);
    // 99 decimal places are cut to 15 rather than making the item skipped.
    EXPECT_EQ(doc.m_Params.back()->m_strFormat, "%.15f");
}

// Addresses at the ends of their range are outside the image, never an overflow; beyond
// it they are no address at all.
TEST_F(XdfImportTest, AddressesAtTheEndsOfSixtyFourBits) {
    // Taking off a base offset of -(2^63 - 1) means adding it to the address. For the range end
    // 0x7FFFFFFFFFFFFFFF the sum would be 2^64 - 2, which a signed 64-bit number cannot hold. The
    // checksum and the table both have to end as skipped items, not in an overflow.
    ASSERT_EQ(ImportText("<XDFFORMAT><XDFHEADER><BASEOFFSET offset=\"-9223372036854775807\" "
                         "subtract=\"1\" /></XDFHEADER>"
                         "<XDFCHECKSUM><title>K</title><REGION><datastart>0</datastart>"
                         "<dataend>0x7FFFFFFFFFFFFFFF</dataend><datasizebits>16</datasizebits>"
                         "<storeaddress>0x7FFFFFFFFFFFFFFF</storeaddress></REGION></XDFCHECKSUM>"
                         "<XDFTABLE><title>T</title><XDFAXIS id=\"x\"><EMBEDDEDDATA "
                         "mmedaddress=\"-0x7FFFFFFFFFFFFFFF\" mmedelementsizebits=\"8\" />"
                         "<indexcount>2</indexcount></XDFAXIS><XDFAXIS id=\"z\"><EMBEDDEDDATA "
                         "mmedaddress=\"99999999999999999999999\" mmedcolcount=\"2\" />"
                         "</XDFAXIS></XDFTABLE></XDFFORMAT>"),
              XDF_IMPORTED);
    EXPECT_EQ(report.nSkipped, 2);
    EXPECT_TRUE(doc.m_Checksums.empty() && doc.m_Maps.empty());
    // 0xFFFFFFF0 still fits into 32 bits, so it is an address, but one far outside the image. It
    // belongs to an axis here, which costs the map its column labels and not its place in the
    // project.
    ASSERT_EQ(ImportText("<XDFFORMAT><XDFTABLE><title>T</title><XDFAXIS id=\"x\"><EMBEDDEDDATA "
                         "mmedaddress=\"0xFFFFFFF0\" mmedelementsizebits=\"8\" />"
                         "<indexcount>2</indexcount></XDFAXIS><XDFAXIS id=\"z\"><EMBEDDEDDATA "
                         "mmedaddress=\"0x10\" mmedcolcount=\"2\" /></XDFAXIS></XDFTABLE>"
                         "</XDFFORMAT>"),
              XDF_IMPORTED);
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    EXPECT_EQ(doc.m_Maps[0]->m_strColLabels, "");
}

// A number is the whole text and one of its field, or its item is skipped with the reason.
TEST_F(XdfImportTest, NumbersAreWholeAndInRangeOrTheItemIsSkipped) {
    struct Case {
        std::string embedded, extra;
        std::string skipped; // empty: imported at 0x20
    } cases[] = {
        {"mmedaddress=\"0x20\"", "", ""},
        {"mmedaddress=\" 32 \"", "", ""},
        {"mmedaddress=\"+0X20\"", "", ""},
        {"mmedaddress=\"1e3\"", "", "address '1e3' is not a number"},
        {"mmedaddress=\"12abc\"", "", "address '12abc' is not a number"},
        {"mmedaddress=\"10.5\"", "", "address '10.5' is not a number"},
        {"mmedaddress=\"0x20 0x30\"", "", "address '0x20 0x30' is not a number"},
        {"mmedaddress=\"0x\"", "", "address '0x' is not a number"},
        {"mmedaddress=\"\"", "", "no address"},
        {"mmedaddress=\"-5\"", "", "address '-5' is out of range"},
        {"mmedaddress=\"0x100000000\"", "", "address '0x100000000' is out of range"},
        {"mmedaddress=\"99999999999999999999999\"", "",
         "address '99999999999999999999999' is out of range"},
        {"mmedaddress=\"0x20\" mmedelementsizebits=\"8bits\"", "",
         "element size '8bits' is not a number"},
        {"mmedaddress=\"0x20\"", "<decimalpl>2.5</decimalpl>", "decimalpl '2.5' is not a number"},
        {"mmedaddress=\"0x20\"", "<min>0x10</min>", "min '0x10' is not a number"},
        {"mmedaddress=\"0x20\"", "<max>1e999</max>", "max '1e999' is out of range"},
    };
    for (const Case& c : cases) {
        // The cases share one document, so what counts is whether this import added a parameter,
        // not how many there are.
        const size_t nBefore = doc.m_Params.size();
        ASSERT_EQ(ImportText(Constant(c.embedded, "X", c.extra)), XDF_IMPORTED) << c.embedded;
        if (c.skipped.empty()) {
            ASSERT_EQ(doc.m_Params.size(), nBefore + 1) << c.embedded;
            EXPECT_EQ(doc.m_Params.back()->m_nAddress, 0x20) << c.embedded;
        } else {
            EXPECT_EQ(doc.m_Params.size(), nBefore) << c.embedded;
            EXPECT_EQ(report.lines, std::vector<std::string>{"skipped param \"C\": " + c.skipped})
                << c.embedded;
        }
    }
    // A header in doubt puts every item in doubt.
    ASSERT_EQ(ImportText("<XDFFORMAT><XDFHEADER><BASEOFFSET offset=\"9223372036854775807\" "
                         "subtract=\"1\" /></XDFHEADER><XDFCONSTANT><title>C</title><EMBEDDEDDATA "
                         "mmedaddress=\"99999999999999999999999\" /></XDFCONSTANT></XDFFORMAT>"),
              XDF_IMPORTED);
    EXPECT_EQ(report.lines,
              std::vector<std::string>{"skipped param \"C\": the header's base offset "
                                       "'9223372036854775807' is out of range"});
}

// The project keeps what it had whenever a file is refused, and the message names the file.
TEST_F(XdfImportTest, RefusedFilesChangeNothing) {
    // Gives the document a path and an item of its own, so that a refused import which cleared or
    // replaced them would be noticed.
    doc.m_strResDefPath = "old.rdt";
    doc.AddParam()->m_strName = "kept";
    // 100000 nested elements are far beyond the limit of 64 levels. A reader that called itself
    // for each level without such a limit could use up the stack.
    std::string deep = "<XDFFORMAT>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The copy has to be taken here, before the closing tags are added: it is the same nesting
    // with its end missing.
    const std::string unclosed = deep;
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</XDFFORMAT>";
    const std::vector<uint8_t> kid = ReadTestBytes(TARVELO_FIXTURES "/xdf/KID1_Test_XDF.xdf");
    const std::vector<uint8_t> a1c = ReadTestBytes(TARVELO_FIXTURES "/xdf/A1C_200702.xdf");
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string why;
    };
    // Each case pairs the bytes with a part of the message that tells its reason apart from the
    // others. The two deep files differ in it: the one without closing tags is reported as
    // truncated, the complete one for its depth.
    const std::vector<Case> cases = {
        {"empty.xdf", ReadTestBytes(XdfTestFile("empty.xdf")), "the file is empty"},
        {"blank.xdf", ReadTestBytes(XdfTestFile("blank.xdf")), "the file is empty"},
        {"not_xdf.xml", ReadTestBytes(XdfTestFile("not_xdf.xml")), "no XDFFORMAT element"},
        {"GSALI_201007-encoded.xdf",
         ReadTestBytes(TARVELO_FIXTURES "/xdf/GSALI_201007-encoded.xdf"), "encoded form"},
        {"ramp.bin", ReadTestBytes(XdfTestFile("ramp.bin")), "binary data"},
        {"half.xdf",
         {kid.begin(), kid.begin() + static_cast<ptrdiff_t>(kid.size() / 2)},
         "truncated"},
        {"cut.xdf", {a1c.begin(), a1c.end() - 20}, "not well-formed XML"},
        {"deep.xdf", {deep.begin(), deep.end()}, "nest deeper than 64 levels"},
        {"open.xdf", {unclosed.begin(), unclosed.end()}, "truncated"},
        {"text.xdf", {'<', 'X', 'D', 'F', ' ', '&', '<', '<'}, "not well-formed XML"},
    };
    for (const Case& c : cases) {
        HintRecorder views;
        doc.AttachView(&views);
        // The path contains folders that need not exist, since the bytes are handed over directly.
        // The message must still contain the file's name.
        EXPECT_EQ(ImportXdfBytes(doc, c.bytes, "/some/where/" + c.name, report), XDF_REFUSED)
            << c.name;
        EXPECT_NE(report.strError.find(c.name), std::string::npos) << report.strError;
        EXPECT_NE(report.strError.find(c.why), std::string::npos) << report.strError;
        // No hint at all may be sent, not even for an item added and then taken back, as views
        // would already have acted on it.
        EXPECT_TRUE(views.entries.empty()) << c.name;
        EXPECT_EQ(doc.m_strResDefPath, "old.rdt");
        EXPECT_EQ(doc.m_Params.size(), 1u);
        EXPECT_TRUE(doc.m_Maps.empty() && doc.m_Funcs.empty() && doc.m_Checksums.empty());
        doc.DetachView(&views);
    }
    // A file that cannot be opened has a result code of its own, so a caller can tell it from one
    // that was read and refused.
    EXPECT_EQ(ImportXdf(doc, XdfTestFile("missing.xdf"), report), XDF_CANNOT_OPEN);
    EXPECT_NE(report.strError.find("missing.xdf"), std::string::npos);
}

// Uses no fixture, because the fixture loads an image before each test. The file itself is one
// that imports well elsewhere, so the missing image is what stops it. The definition path must
// stay empty, as nothing was imported.
TEST(XdfImportNoImageTest, NeedsAnImage) {
    COrvelDoc doc;
    XdfImportReport report;
    EXPECT_EQ(ImportXdf(doc, XdfTestFile("axes.xdf"), report), XDF_NO_IMAGE);
    EXPECT_EQ(report.strError, "No memory loaded");
    EXPECT_TRUE(doc.m_strResDefPath.empty());
}

} // namespace
