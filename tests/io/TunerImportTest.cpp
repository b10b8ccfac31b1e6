// The tuner configuration import: the body decoding (through a transform other than the
// identity), the line and field rules, the conversion of records into items and the
// definition path, and that an unreadable file changes nothing.
#include "io/TunerImport.h"
#include "../support/HintRecorder.h"
#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/PatchFile.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A test transform: a bit rotation combined with a term of the position's complement.
uint8_t Term(size_t nPosition, size_t nLength) {
    // The mask grows with the distance from the end, so decoding depends on both the position and
    // the body length. In a two-byte body the first byte gets 1 * 37 + 11 = 48 and the last gets
    // 11; longer bodies wrap at 256 through the cast.
    return static_cast<uint8_t>((nLength - 1 - nPosition) * 37u + 11u);
}
// Rotates left by three and then XORs the mask; TestScramble takes the same steps backwards, and
// the two must stay exact inverses. At the last position, where the mask is 0x0B, the stored byte
// 0x07 rotates to 0x38 and becomes 0x33, the digit 3.
uint8_t TestUnscramble(uint8_t b, size_t nPosition, size_t nLength) {
    return static_cast<uint8_t>(((b << 3) | (b >> 5)) ^ Term(nPosition, nLength));
}
uint8_t TestScramble(uint8_t t, size_t nPosition, size_t nLength) {
    const uint8_t x = static_cast<uint8_t>(t ^ Term(nPosition, nLength));
    return static_cast<uint8_t>((x >> 3) | (x << 5));
}

// A .dat file holding body text: header, then the text scrambled and stored reversed.
std::vector<uint8_t> MakeDat(const std::string& text) {
    std::vector<uint8_t> file(kTunerHeaderBytes, 0xA5);
    std::vector<uint8_t> body(text.begin(), text.end());
    // Scrambling uses the index in the readable text, before the reversal below, so the decoder
    // has to hand the transform that index and not the offset in the file. The first text byte
    // ends up as the last byte of the file.
    for (size_t k = 0; k < body.size(); ++k)
        body[k] = TestScramble(body[k], k, body.size());
    file.insert(file.end(), body.rbegin(), body.rend());
    return file;
}

// Nineteen fields: number, address, id, name, rows, cols, size, signed, s, -, ysigned, ys,
// -, col link, row link, text1, text2, text3, -.
std::string Item(int nAddress, const char* pId, int nRows, int nCols, int nSize, int nSigned,
                 int nShift, int nYSigned = 0, int nYShift = 0, int nColLink = 0,
                 int nRowLink = 0) {
    // An id long enough to fill the buffer would be cut by snprintf and lose the line break that
    // ends the record, so overlong ids are written by hand in the field width test. The record
    // number is 1 on each line made here; links therefore resolve by a record's place in the body.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "1 %i %s Name_of_%s %i %i %i %i %i 0 %i %i 0 %i %i RPM Load x 0\r\n", nAddress,
                  pId, pId, nRows, nCols, nSize, nSigned, nShift, nYSigned, nYShift, nColLink,
                  nRowLink);
    return buf;
}

class TunerImportTest : public ::testing::Test {
protected:
    // The import answers TUNER_NO_IMAGE for a document without an image, so the fixture adds one
    // before each test.
    void SetUp() override { ASSERT_NE(doc.AddImage(0x10000), nullptr); }
    int Import(const std::string& text, const std::string& name = "car.dat") {
        const std::string path = dir.WriteBytes(name, MakeDat(text));
        return ImportTunerConfig(doc, path, TestUnscramble);
    }
    // The body with N = items + 1 and a final record that is never converted.
    int ImportItems(const std::string& items, int nItems) {
        // With two items the count written is 4, which admits three item lines: the two given and
        // LAST. A wrong nItems would either convert LAST as well or drop an item.
        return Import(std::to_string(nItems + 2) + " 1.5 7\r\n" + items +
                      Item(0, "LAST", 0, 0, 1, 0, 0));
    }

    TempDir dir;
    // Declared before doc, which holds its address: members are built in this order and destroyed
    // in reverse, so the prompts outlive the document.
    CScriptedPrompts prompts;
    COrvelDoc doc{&prompts};
};

// A count of 3 admits two item lines, and B, the second, yields no item. A shows two conversions
// on the way in: underscores in the name become spaces, and the address drops by 0x2000, from
// 0x2010 to 0x10.
TEST_F(TunerImportTest, LastRecordReadIsNotConverted) {
    EXPECT_EQ(
        Import("3 2.0 0\n" + Item(0x2010, "A", 0, 0, 1, 0, 0) + Item(0x2020, "B", 0, 0, 1, 0, 0)),
        TUNER_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 1u);
    EXPECT_EQ(doc.m_Params[0]->m_strId, "A");
    EXPECT_EQ(doc.m_Params[0]->m_strName, "Name of A");
    EXPECT_EQ(doc.m_Params[0]->m_nAddress, 0x10);
    // One report of what came in, with nothing changed to list.
    EXPECT_EQ(prompts.m_nReports, 1);
    EXPECT_EQ(prompts.m_strLastMessage, "imported: 1 parameters, 0 maps, 0 functions");
    EXPECT_EQ(prompts.m_strLastDetails, "");
}

TEST_F(TunerImportTest, ReaderDependsOnTheTransform) {
    const std::string path =
        dir.WriteBytes("car.dat", MakeDat("3 2.0 0\n" + Item(0x2010, "A", 0, 0, 1, 0, 0)));
    EXPECT_EQ(ImportTunerConfig(doc, path), TUNER_UNREADABLE); // the identity sees noise
    EXPECT_TRUE(doc.m_Params.empty());
}

TEST_F(TunerImportTest, MapRecord) {
    // A nonzero column count makes a map, while rows without columns, as in AXIS, make a function.
    // The links 2 and 3 count records from 1, with MAP itself as the first.
    ASSERT_EQ(ImportItems(Item(0x8000, "MAP", 8, 16, 1, 1, 0, 0, 0, 2, 3) +
                              Item(0x9000, "AXIS", 4, 0, 1, 0, 0),
                          2),
              TUNER_IMPORTED);
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    const CMapRes& m = *doc.m_Maps[0];
    EXPECT_EQ(m.m_nAddress, 0x6000);
    EXPECT_EQ(m.m_nCols, 16);
    EXPECT_EQ(m.m_nRows, 8);
    EXPECT_EQ(m.m_nColStep, 1);
    // One row is 16 columns of one byte, so the next row starts 16 bytes on.
    EXPECT_EQ(m.m_nRowStep, 16);
    // The low digit is the element width and 0x10 marks a signed value; the two-byte types in the
    // tests below carry 0x20 as well.
    EXPECT_EQ(m.m_nType, 0x11);
    EXPECT_EQ(m.m_strRowName, "RPM");
    EXPECT_EQ(m.m_strColName, "Load");
    EXPECT_EQ(m.m_strColLink, "AXIS"); // record 2
    EXPECT_EQ(m.m_strRowLink, "LAST"); // record 3: linked, though not converted
    EXPECT_EQ(m.m_nFormula, 0);
    EXPECT_EQ(m.m_dScale, 1.0);
    EXPECT_EQ(m.m_nLevel, 0);
}

TEST_F(TunerImportTest, ParameterScalingFromTheBinaryPoint) {
    // A positive binary point s gives formula 1, which divides by 2^s, so with s = 8 a raw 512
    // reads as 2. Zero or a negative s gives formula 0 with a scale of 2^|s|, hence 4 for -2.
    ASSERT_EQ(ImportItems(Item(0x2100, "P8", 0, 0, 2, 0, 8) + Item(0x2102, "PM2", 0, 0, 1, 0, -2) +
                              Item(0x12000, "HIGH", 0, 0, 3, 1, 0) +
                              Item(0x2104, "P40", 0, 0, 1, 0, 40) +
                              Item(0x2105, "PM40", 0, 0, 2, 0, -40),
                          5),
              TUNER_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 5u);
    const CParamRes& p = *doc.m_Params[0];
    EXPECT_EQ(p.m_nType, 0x22);
    EXPECT_EQ(p.m_nFormula, 1);
    EXPECT_EQ(p.m_dScale, 256.0);
    EXPECT_EQ(p.m_strFormat, "%3.3f");
    EXPECT_EQ(p.m_dOffset, 0.0);
    EXPECT_EQ(p.m_nAdjust, 1);
    EXPECT_EQ(p.m_nAltAdjust, 1);
    EXPECT_EQ(doc.m_Params[1]->m_nFormula, 0);
    EXPECT_EQ(doc.m_Params[1]->m_dScale, 4.0);
    EXPECT_EQ(doc.m_Params[1]->m_nType, 0x01);
    // High addresses drop by 0x4000 and not by 0x2000: 0x12000 less 0x2000 would be 0x10000, the
    // very figure SetUp passes to AddImage.
    EXPECT_EQ(doc.m_Params[2]->m_nAddress, 0xE000);
    EXPECT_EQ(doc.m_Params[2]->m_nType, 0x32); // signed, element size above 1
    // A binary point past 31 still scales by 2^|s| exactly.
    EXPECT_EQ(doc.m_Params[3]->m_nFormula, 1);
    EXPECT_EQ(doc.m_Params[3]->m_dScale, std::ldexp(1.0, 40));
    EXPECT_EQ(doc.m_Params[4]->m_nFormula, 0);
    EXPECT_EQ(doc.m_Params[4]->m_dScale, std::ldexp(1.0, 40));
}

TEST_F(TunerImportTest, FunctionRecord) {
    // Rows without columns make a function of ten points. The first sign and binary point (1, 4)
    // belong to X, the second pair (0, -1) to Y, so the axes differ in type, formula and scale
    // though they share the element size.
    ASSERT_EQ(ImportItems(Item(0x9000, "F", 10, 0, 2, 1, 4, 0, -1), 1), TUNER_IMPORTED);
    ASSERT_EQ(doc.m_Funcs.size(), 1u);
    const CFuncRes& f = *doc.m_Funcs[0];
    EXPECT_EQ(f.m_nSize, 10);
    EXPECT_EQ(f.m_X.m_nAddress, 0x7000);
    // X and Y values lie in pairs: with two-byte elements Y starts two bytes after X, and each
    // axis steps by the whole pair, four bytes, with a negative sign.
    EXPECT_EQ(f.m_Y.m_nAddress, 0x7002);
    EXPECT_EQ(f.m_X.m_nStep, -4);
    EXPECT_EQ(f.m_Y.m_nStep, -4);
    EXPECT_EQ(f.m_X.m_nType, 0x32);
    EXPECT_EQ(f.m_Y.m_nType, 0x22);
    EXPECT_EQ(f.m_X.m_nFormula, 1);
    EXPECT_EQ(f.m_X.m_dScale, 16.0);
    EXPECT_EQ(f.m_Y.m_nFormula, 0);
    EXPECT_EQ(f.m_Y.m_dScale, 2.0);
    EXPECT_EQ(f.m_X.m_strLabel, "RPM");
    EXPECT_EQ(f.m_Y.m_strLabel, "Load");
}

TEST_F(TunerImportTest, HintsPerItemThenDefinitionNamed) {
    HintRecorder rec;
    doc.AttachView(&rec);
    ASSERT_EQ(ImportItems(Item(0x8000, "M", 2, 2, 1, 0, 0) + Item(0x9000, "F", 2, 0, 1, 0, 0) +
                              Item(0x2000, "P", 0, 0, 1, 0, 0),
                          3),
              TUNER_IMPORTED);
    // The recorder is a local that dies before the fixture's document, so it must be detached
    // before the test ends.
    doc.DetachView(&rec);
    EXPECT_EQ(rec.Hints(), (std::vector<int>{HINT_MAP_ADDED, HINT_FUNC_ADDED, HINT_PARAM_ADDED,
                                             HINT_RESDEF_LOADED}));
    EXPECT_EQ(rec.entries[0].pObject, doc.m_Maps[0].get());
    EXPECT_EQ(doc.m_strResDefPath, dir.Path("car.rdt"));
}

TEST_F(TunerImportTest, FieldWidthsShortLinesAndLineSplitting) {
    // Thirty letters overrun the id field: 23 fill it, the other 7 become the name, and Tail then
    // meets the numeric row field, which leaves it and the rest at 0. The body literal is split
    // after \x1F because a hex escape would otherwise swallow the digit 1 that follows.
    const std::string longId(30, 'I');
    // Control-byte runs of any kind split lines; a short line leaves the rest 0 / empty.
    ASSERT_EQ(Import("4 x 0\x01\x02\x1F"
                     "1 0x2345 " +
                     longId + " Tail\n\n\n1 8192 SHORT\r\n" + Item(0, "LAST", 0, 0, 1, 0, 0)),
              TUNER_IMPORTED);
    ASSERT_EQ(doc.m_Params.size(), 2u);
    EXPECT_EQ(doc.m_Params[0]->m_strId, std::string(23, 'I'));
    EXPECT_EQ(doc.m_Params[0]->m_strName, std::string(7, 'I')); // the rest of the long word
    // Addresses may be written in hex or decimal; 0x2345 less 0x2000 is 0x345.
    EXPECT_EQ(doc.m_Params[0]->m_nAddress, 0x345);
    EXPECT_EQ(doc.m_Params[1]->m_strId, "SHORT");
    EXPECT_EQ(doc.m_Params[1]->m_strName, "");
    // The element size is missing and so 0, which counts as one byte.
    EXPECT_EQ(doc.m_Params[1]->m_nType, 0x01);
}

TEST(TunerBody, LastLineNeedsAControlByteAfterIt) {
    std::vector<TunerItemRecord> records;
    // The text after the final control byte is dropped, so B is lost although the count of 9 would
    // admit it. The address is still the raw 10, since the shift by 0x2000 belongs to the
    // conversion.
    ASSERT_TRUE(ParseTunerBody("9 a 0\n1 10 A\n1 20 B", records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nAddress, 10);
    // The vector still holds the record of the first parse; a size of 2 afterwards also shows that
    // parsing replaces its content and does not append.
    ASSERT_TRUE(ParseTunerBody("3 a 0\n1 10 A\n1 20 B\n1 30 C\n", records));
    EXPECT_EQ(records.size(), 2u); // at most N - 1 item lines
    EXPECT_FALSE(ParseTunerBody("9 a 0", records));
}

TEST_F(TunerImportTest, UnreadableBodyChangesNothingAndIsReported) {
    // Zero, negative and non-numeric counts, and an empty body, all fail at the first line. The
    // documents are checked for leftovers once, after all the cases have run on the same doc.
    for (const char* body : {"0 x 0\n1 2 A\n", "-3 x 0\n", "\nfoo\n", "count\n", ""}) {
        EXPECT_EQ(Import(body), TUNER_UNREADABLE) << body;
        EXPECT_EQ(prompts.m_strLastMessage.rfind("Unable to read configuration file", 0), 0u);
    }
    const std::string tiny = dir.WriteBytes("tiny.dat", std::vector<uint8_t>(100, 1));
    EXPECT_EQ(ImportTunerConfig(doc, tiny, TestUnscramble), TUNER_UNREADABLE);
    EXPECT_TRUE(doc.m_Params.empty() && doc.m_Maps.empty() && doc.m_Funcs.empty());
    EXPECT_EQ(doc.m_strResDefPath, "");
}

TEST_F(TunerImportTest, AnXdfDefinitionIsNamedWithTheCommandThatImportsIt) {
    const std::string xdf = "<?xml version=\"1.0\"?>\n<XDFFORMAT version=\"1.60\">\n"
                            "<XDFHEADER/></XDFFORMAT>\n";
    struct Case {
        std::string bytes;
        bool bXdf;
    };
    // Recognition goes by content, since each case is stored under the same name. A byte order
    // mark, white space and lower case are accepted before or in the tag, but the tag inside other
    // text is not enough.
    for (const Case& c :
         {Case{xdf, true}, Case{"\xEF\xBB\xBF \r\n" + xdf, true}, Case{"<xdfformat>", true},
          Case{"<html><body/></html>", false}, Case{"some text <XDFFORMAT>", false}}) {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(ImportTunerConfig(doc, dir.WriteBytes("wrong.xdf", bytes), TestUnscramble),
                  TUNER_UNREADABLE);
        const std::string& text = prompts.m_strLastMessage;
        EXPECT_EQ(text.rfind("Unable to read configuration file", 0), 0u);
        EXPECT_EQ(text.find("XDF definition") != std::string::npos, c.bXdf) << text;
        EXPECT_EQ(text.find("\"XDF Definition...\" (tarvelo-cli import-xdf)") != std::string::npos,
                  c.bXdf)
            << text;
    }
    EXPECT_TRUE(doc.m_Params.empty() && doc.m_Maps.empty() && doc.m_Funcs.empty());
}

TEST_F(TunerImportTest, FileThatCannotBeOpenedOrNoImage) {
    EXPECT_EQ(ImportTunerConfig(doc, dir.Path("missing.dat")), TUNER_CANNOT_OPEN);
    EXPECT_NE(prompts.m_strLastMessage.find("missing.dat"), std::string::npos);
    COrvelDoc empty(&prompts);
    // The file is missing here too, so this result shows that the image is checked before the file
    // is opened.
    EXPECT_EQ(ImportTunerConfig(empty, dir.Path("missing.dat")), TUNER_NO_IMAGE);
    EXPECT_EQ(doc.m_strResDefPath, "");
}

TEST_F(TunerImportTest, NamedDefinitionIsKept) {
    // The path is derived from the imported file only when the document has none; otherwise a
    // later save would go to another definition than the user's own.
    doc.m_strResDefPath = "/defs/own.rdt";
    ASSERT_EQ(ImportItems(Item(0x2000, "P", 0, 0, 1, 0, 0), 1), TUNER_IMPORTED);
    EXPECT_EQ(doc.m_strResDefPath, "/defs/own.rdt");
    EXPECT_EQ(doc.m_Params.size(), 1u);
}

TEST(TunerPath, DefinitionPathBesideTheImportedFile) {
    // Only a dot after the last separator, of either kind, starts an extension. Without that rule
    // /cal.d/car would turn into /cal.rdt.
    EXPECT_EQ(TunerDefinitionPath("C:\\cal\\car.dat"), "C:\\cal\\car.rdt");
    EXPECT_EQ(TunerDefinitionPath("/cal/car.v2.dat"), "/cal/car.v2.rdt");
    EXPECT_EQ(TunerDefinitionPath("/cal.d/car"), "/cal.d/car");
    EXPECT_EQ(TunerDefinitionPath("C:\\cal.d\\car"), "C:\\cal.d\\car");
}

TEST_F(TunerImportTest, FileWithoutExtensionNamesItsOwnPath) {
    ASSERT_EQ(
        Import("3 x 0\n" + Item(0x2000, "P", 0, 0, 1, 0, 0) + Item(0, "L", 0, 0, 1, 0, 0), "car"),
        TUNER_IMPORTED);
    EXPECT_EQ(doc.m_strResDefPath, dir.Path("car"));
}

TEST_F(TunerImportTest, OutOfRangeFieldsStaySafe) {
    ASSERT_EQ(
        ImportItems(
            "1 -2147483648 BIG x 0 2147483647 9 0 2147483647 0 0 -2147483648 0 99 -5 a b c 0\n", 1),
        TUNER_IMPORTED);
    // Columns without rows still make a map. The fields sit at the limits of int, where a plain
    // product, subtraction or power of two would overflow.
    ASSERT_EQ(doc.m_Maps.size(), 1u);
    const CMapRes& m = *doc.m_Maps[0];
    EXPECT_EQ(m.m_strColLink, ""); // no record 99
    EXPECT_EQ(m.m_strRowLink, "");
    // Size 9 counts as an element of more than one byte, so the true row step exceeds int; it is
    // held at the maximum and does not wrap to a negative step.
    EXPECT_EQ(m.m_nRowStep, 2147483647);
    EXPECT_TRUE(std::isfinite(m.m_dScale));
    // The lowest address stays as it is, since taking 0x2000 off would overflow. It is spelled as
    // a sum because 2147483648 alone does not fit an int.
    EXPECT_EQ(m.m_nAddress, -2147483647 - 1);
}

} // namespace

namespace {

// Arbitrary bytes as a configuration file or a patch file never crash the readers (run
// under the address sanitizer).
TEST(IoReaders, ArbitraryBytesAreHandled) {
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 rng(42);
    const char alphabet[] = "0123456789 x-_#\n\r\x01ALLEND\xff";
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 600, '\0');
        for (char& c : text)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        std::vector<TunerItemRecord> records;
        // Results are ignored on purpose: nothing is asserted, and the conversion below also runs
        // on whatever a failed parse leaves in records.
        ParseTunerBody(text, records);
        ParsePatchText(text, 0x100);
        std::vector<uint8_t> file(kTunerHeaderBytes + text.size());
        std::copy(text.begin(), text.end(), file.begin() + kTunerHeaderBytes);
        ParseTunerBody(DecodeTunerBody(file, UnscrambleConfigByte), records);
        CScriptedPrompts prompts;
        COrvelDoc doc(&prompts);
        doc.AddImage(0x100);
        ConvertTunerRecords(doc, records);
    }
}

// Texts and scales a definition file cannot hold are changed visibly, said once, and the
// definition saved from the import reads back the same.
TEST(TunerImportFixes, QuotesAndHugeScalesSurviveASave) {
    TunerItemRecord idle;
    idle.strId = "P1";
    // Written out unchanged, the first quote would close the name and the words after it would
    // read as the start of a map block; the check for no maps at the end covers this.
    idle.strName = "Idle\" BEGIN MAP \"Speed";
    idle.nAddress = 0x2010;
    idle.nElementSize = 1;
    idle.nBinaryPoint = 500;
    TunerItemRecord last = idle;
    last.strId = "LAST";
    CScriptedPrompts prompts;
    COrvelDoc doc(&prompts);
    doc.AddImage(0x100);
    // Of the three records two become parameters, yet the details count 3 for the names and for
    // the binary points, as the last record holds the same name and the same 500.
    const TunerImportReport report = ConvertTunerRecords(doc, {idle, idle, last});
    ASSERT_EQ(doc.m_Params.size(), 2u);
    EXPECT_EQ(doc.m_Params[0]->m_strName, "Idle' BEGIN MAP 'Speed");
    // 500 is limited to 127, and 2^127 is the largest power of two a float can hold.
    EXPECT_EQ(doc.m_Params[0]->m_dScale, std::ldexp(1.0, 127));
    EXPECT_EQ(report.strSummary, "imported: 2 parameters, 0 maps, 0 functions");
    // One line for the texts, one for the scales.
    const size_t nBreak = report.strDetails.find('\n');
    ASSERT_NE(nBreak, std::string::npos);
    EXPECT_EQ(report.strDetails.rfind("3 names or labels were changed", 0), 0u);
    EXPECT_NE(report.strDetails.find("3 binary points", nBreak), std::string::npos);
    EXPECT_NE(report.strDetails.find("limited to 127", nBreak), std::string::npos);
    EXPECT_EQ(prompts.m_nMessages, 0); // the caller shows it

    TempDir dir;
    ASSERT_EQ(doc.SaveResDef(dir.Path("import.rdt")), 0);
    CScriptedPrompts quiet;
    COrvelDoc again(&quiet);
    again.AddImage(0x100);
    ASSERT_EQ(again.LoadResDef(dir.Path("import.rdt")), 0);
    ASSERT_EQ(again.m_Params.size(), 2u);
    EXPECT_EQ(again.m_Params[1]->m_strName, "Idle' BEGIN MAP 'Speed");
    EXPECT_EQ(again.m_Params[1]->m_dScale, std::ldexp(1.0, 127));
    EXPECT_TRUE(again.m_Maps.empty());
}

} // namespace
