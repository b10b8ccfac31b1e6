// The text exports: each kind's lines byte for byte, the list order, the assembly range walk
// over the usage map, and the file-level results.
#include "../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "io/TextExport.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Builds a small project on a zero-filled 0x8000-byte image and compares the text that
// BuildExportText makes of it with literal strings. A test places items through Param, Map and
// Func, puts raw bytes under them with Poke, then calls Text or Range to get the output back.
// Items, image bytes and the remembered label choice all live in one COrvelDoc that the fixture
// makes afresh for each test. The last test goes through ExportDocument instead, where files and
// user messages come in.
class ExportTest : public ::testing::Test {
protected:
    // Tests below rely on this size: the range tests clamp to 0x8000, and the many-values test
    // fills it with 0x4000 words.
    void SetUp() override { LoadImage(0x8000); }

    void LoadImage(int nSize) {
        uint8_t* p = doc.AddImage(nSize);
        // ASSERT_NE leaves only this helper, but because SetUp calls it, a failure here also keeps
        // GoogleTest from running the test body with data still null.
        ASSERT_NE(p, nullptr);
        data = p;
    }
    // Takes image offsets, not control unit addresses; nOffset plus the number of bytes must stay
    // within the loaded image.
    void Poke(int nOffset, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            data[nOffset++] = b;
    }
    CParamRes* Param(const char* pName, int nAddress, int nType) {
        CParamRes* p = doc.AddParam();
        p->m_strName = pName;
        p->m_nAddress = nAddress;
        p->m_nType = nType;
        return p;
    }
    // A byte map stored row by row.
    CMapRes* Map(const char* pName, int nAddress, int nCols, int nRows) {
        CMapRes* m = doc.AddMap();
        m->m_strName = pName;
        m->m_nAddress = nAddress;
        m->m_nCols = nCols;
        m->m_nColStep = 1;
        m->m_nRows = nRows;
        m->m_nRowStep = nCols;
        return m;
    }
    // x and y interleaved bytes (or words) from nAddress.
    CFuncRes* Func(const char* pName, int nAddress, int nSize, int nType) {
        CFuncRes* f = doc.AddFunc();
        // The low four bits of the type are the value's width in bytes. Type 0x22 at 0x30 gives
        // width 2, so Y starts at 0x32 and both axes step by 4.
        const int width = nType & 0x0F;
        f->m_strName = pName;
        f->m_nSize = nSize;
        f->m_X.m_nAddress = nAddress;
        f->m_Y.m_nAddress = nAddress + width;
        f->m_X.m_nType = f->m_Y.m_nType = nType;
        f->m_X.m_nStep = f->m_Y.m_nStep = 2 * width;
        return f;
    }
    std::string Text(int nFormat, const AsmExportSettings& settings = {}) {
        std::string out;
        EXPECT_EQ(BuildExportText(doc, nFormat, settings, out), EXPORT_DONE);
        return out;
    }
    // The bounds stay text because parsing and clamping them is part of the export under test. The
    // end is inclusive: "0x20" to "0x20" still visits one byte.
    std::string Range(const char* pStart, const char* pEnd, bool bLabels = false) {
        AsmExportSettings s;
        s.bRange = true;
        s.strStart = pStart;
        s.strEnd = pEnd;
        s.bGenerateLabels = bLabels;
        return Text(EXPORT_ASSEMBLY, s);
    }
    static AsmExportSettings Labels() {
        AsmExportSettings s;
        s.bGenerateLabels = true;
        return s;
    }

    // Must be declared before doc, which is built with its address and destroyed first.
    CScriptedPrompts prompts;
    COrvelDoc doc{&prompts};
    uint8_t* data = nullptr;
};

// The Spark examples: 3 columns, 2 rows, "%3.2f", units deg, at 0x1000.
CMapRes* Spark(CMapRes* m) {
    m->m_strUnits = "deg";
    m->m_strFormat = "%3.2f";
    m->m_dScale = 0.5;
    return m;
}

// The raw bytes are scaled by 0.5 before formatting: 20 gives 10.00, 25 gives 12.50. Every line
// ends in CR LF, the last one of a row without a trailing comma.
TEST_F(ExportTest, CsvMapBlockIsNameRowsAndEmptyLine) {
    Spark(Map("Spark", 0x1000, 3, 2));
    Poke(0x1000, {20, 25, 30, 22, 26, 32});
    EXPECT_EQ(Text(EXPORT_CSV), "Spark\r\n10.00,12.50,15.00\r\n11.00,13.00,16.00\r\n\r\n");
}

// The raw 200 lies above the upper shown bound and prints as 150; 7 lies inside and is printed
// unchanged.
TEST_F(ExportTest, CsvMapValuesAreClampedAsShown) {
    CMapRes* m = Map("Hot", 0x10, 2, 1);
    m->m_dMax = 100.0; // shown range -50 .. 150
    m->m_strFormat = "%.0f";
    Poke(0x10, {200, 7});
    EXPECT_EQ(Text(EXPORT_CSV), "Hot\r\n150,7\r\n\r\n");
}

// The parameter reads 10 / 4 + 0 = 2.50. The function writes one x,y pair per line, each axis in
// its own format, and closes with an empty line that a parameter does not get.
TEST_F(ExportTest, CsvParameterAndFunctionLines) {
    CParamRes* p = Param("Idle, \"warm\"", 0x10, 0x01);
    p->m_nFormula = 1; // X / Scale + Offset
    p->m_dScale = 4.0;
    CFuncRes* f = Func("Curve", 0x20, 2, 0x01);
    f->m_X.m_strFormat = "%.1f";
    f->m_Y.m_strFormat = "%03.0f";
    Poke(0x10, {10});
    Poke(0x20, {1, 2, 3, 4});
    // Names are written as they are, with no quoting.
    EXPECT_EQ(Text(EXPORT_CSV), "Idle, \"warm\",2.50\r\nCurve\r\n1.0,002\r\n3.0,004\r\n\r\n");
}

// Handed to printf with a double, %s would read through a bogus pointer and %n would write through
// one. Such a format is dropped for a plain two-decimal one, so the raw 3 prints as 3.00.
TEST_F(ExportTest, UnsafeFormatsNeverReachPrintf) {
    CParamRes* p = Param("P", 0x10, 0x01);
    p->m_strFormat = "%s%n%s";
    Poke(0x10, {3});
    EXPECT_EQ(Text(EXPORT_CSV), "P,3.00\r\n");
}

// One export formats more distinct values than the value cache keeps: every value must
// still read as FormatValue gives it.
TEST_F(ExportTest, CsvOfManyDistinctValuesMatchesUncachedFormatting) {
    for (int i = 0; i < 0x4000; ++i) { // 16 384 distinct words fill the image
        data[2 * i] = static_cast<uint8_t>(i);
        data[2 * i + 1] = static_cast<uint8_t>(i >> 8);
    }
    std::string want;
    // The first format comes back as the fifth, after three others have gone through the cache, so
    // a value kept under the wrong format or pushed out and badly rebuilt would show up.
    for (const char* format : {"%5.0f", "%6.1f", "%7.2f", "%8.3f", "%5.0f", "%9.4f"}) {
        CMapRes* m = Map(format, 0, 256, 64);
        m->m_nType = 0x22;
        m->m_nColStep = 2;
        // 256 columns of 2 bytes make 512 bytes a row, and 64 such rows cover the whole image.
        m->m_nRowStep = 512;
        // Above the largest 16-bit value, so clamping cannot fold distinct words into one printed
        // value.
        m->m_dMax = 70000.0;
        m->m_strFormat = format;
        // Appends one block per map, in the order the maps are added, which is also the order in
        // which the full export lists them.
        ExportMap(*m, EXPORT_CSV, false, want);
    }
    EXPECT_EQ(Text(EXPORT_CSV), want);
}

// Only the map appears: the parameter and function are there to show that the C export skips them.
// The array takes its name from m_strId, not m_strName, and its dimensions are rows first, then
// columns.
TEST_F(ExportTest, CArrayOfMapBytes) {
    CMapRes* m = Map("Spark", 0x1000, 3, 2);
    m->m_strId = "M_1000";
    Param("P", 0x10, 0x01);
    Func("F", 0x20, 2, 0x01);
    Poke(0x1000, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Text(EXPORT_C),
              "BYTE M_1000[2][3]={\r\n\t{ 0x01,0x02,0x03 },\r\n\t{ 0x04,0x05,0x06 },\r\n}\r\n");
}

// The label is 0x1000 + 0x2000 = 0x3000 and stands on the first row only. Bytes are listed raw, so
// the 0.5 scale leaves no trace.
TEST_F(ExportTest, AssemblyMapBlockWithLabel) {
    Spark(Map("Spark", 0x1000, 3, 2));
    Poke(0x1000, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Text(EXPORT_ASSEMBLY, Labels()),
              "\t;Map: Spark [deg]\r\n\t; 3 x 2\r\nT3000:\tDB\t001h,002h,003h\r\n"
              "\tDB\t004h,005h,006h\r\n\r\n");
    EXPECT_TRUE(doc.m_bGenerateLabels);
}

TEST_F(ExportTest, AssemblyMapWithoutUnitsHasNoBrackets) {
    Map("Plain", 0x10, 2, 1);
    EXPECT_EQ(Text(EXPORT_ASSEMBLY), "\t;Map: Plain\r\n\t; 2 x 1\r\n\tDB\t000h,000h\r\n\r\n");
}

// The byte rule: a map of words lists its first Cols x Rows bytes, whatever the strides.
TEST_F(ExportTest, MapListingsTakeConsecutiveBytes) {
    CMapRes* m = Map("W", 0x10, 2, 2);
    m->m_strId = "W";
    m->m_nType = 0x02;
    m->m_nColStep = 4;
    m->m_nRowStep = 8;
    Poke(0x10, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Text(EXPORT_C), "BYTE W[2][2]={\r\n\t{ 0x01,0x02 },\r\n\t{ 0x03,0x04 },\r\n}\r\n");
}

// Labels are the control unit's addresses: offset + 0x2000 in bank 8 (below 0xE000),
// offset + 0x4000 in bank 1, for any address a definition gives.
TEST_F(ExportTest, LabelsAreControlUnitAddresses) {
    Param("Bank8", 0xDFFF, 0x01);
    Param("Bank1", 0xE005, 0x01);
    Map("M", 0xE000, 1, 1);
    Func("F", 0x1BFFE, 1, 0x01);
    Param("Far", 0x7FFFFFFF, 0x01);
    Param("Low", -1, 0x01);
    EXPECT_EQ(Text(EXPORT_ASSEMBLY, Labels()), "VFFFF:\tDB\t000h\t;Bank8\r\n"
                                               "V12005:\tDB\t000h\t;Bank1\r\n"
                                               "V80003FFF:\tDB\t000h\t;Far\r\n"
                                               "V1FFF:\tDB\t000h\t;Low\r\n"
                                               "\t;Map: M\r\n\t; 1 x 1\r\nT12000:\tDB\t000h\r\n\r\n"
                                               "\t;Func: F\r\nT1FFFE:\tDB\t000h,000h\r\n\r\n");
}

// Parameters get V labels, maps and functions T labels. The signed byte 0x80 is widened with zeros
// to 00080h, not sign-extended.
TEST_F(ExportTest, AssemblyParameterLabelAndTypes) {
    Param("Idle", 0x0345, 0x01);
    Param("Signed", 0x0350, 0x11);
    Param("Motorola", 0x0360, 0x02);
    Poke(0x0345, {0x7F});
    Poke(0x0350, {0x80});
    Poke(0x0360, {0x12, 0x34});
    EXPECT_EQ(Text(EXPORT_ASSEMBLY, Labels()),
              "V2345:\tDB\t07Fh\t;Idle\r\n"
              "V2350:\tDW\t00080h\t;Signed\r\n"     // only 0x01 is a DB line
              "V2360:\tDW\t03412h\t;Motorola\r\n"); // memory order for a low-byte-first assembler
}

// The type of the X axis picks DB or DW for both values of a pair. Words are put together low byte
// first, so 01 02 is listed as 00201h.
TEST_F(ExportTest, AssemblyFunctionListingsByXWidth) {
    Func("Bytes", 0x20, 2, 0x01);
    Func("Words", 0x30, 2, 0x22);
    Poke(0x20, {1, 2, 3, 4});
    Poke(0x30, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(Text(EXPORT_ASSEMBLY, Labels()),
              "\t;Func: Bytes\r\nT2020:\tDB\t001h,002h\r\n\tDB\t003h,004h\r\n\r\n"
              "\t;Func: Words\r\nT2030:\tDW\t00201h,00403h\r\n\tDW\t00605h,00807h\r\n\r\n");
}

// Items are added in the reverse of the listed order, so an export that followed insertion order
// would fail here.
TEST_F(ExportTest, ListOrderIsParametersMapsFunctionsAndNoChecksums) {
    Func("F", 0x20, 1, 0x01);
    Map("M", 0x30, 1, 1);
    Param("P", 0x10, 0x01);
    CChecksumRes* c = doc.AddChecksum();
    c->m_strName = "C";
    EXPECT_EQ(Text(EXPORT_CSV), "P,0.00\r\nM\r\n0.00\r\n\r\nF\r\n0.00,0.00\r\n\r\n");
}

TEST_F(ExportTest, EmptyProjectWritesEmptyText) {
    for (int format : {EXPORT_ASSEMBLY, EXPORT_C, EXPORT_CSV})
        EXPECT_EQ(Text(format), "");
}

// The CSV export in between must leave the flag alone; the plain assembly export then overwrites
// it, since its default settings ask for no labels.
TEST_F(ExportTest, LabelsChoiceIsKeptUntilTheNextAssemblyExport) {
    Param("Idle", 0x0345, 0x01);
    Text(EXPORT_ASSEMBLY, Labels());
    Text(EXPORT_CSV);
    EXPECT_TRUE(doc.m_bGenerateLabels);
    Text(EXPORT_ASSEMBLY);
    EXPECT_FALSE(doc.m_bGenerateLabels);
}

// The walk starts on the unowned 0x0F, then steps 2 bytes over Word, 1 over Byte, 2 over M and 2
// over F, and ends on 0x17, which is still included. Comments on plain DB lines give the image
// offset, without the 0x2000 of the labels.
TEST_F(ExportTest, RangeWalkWritesItemsAndDbLinesForOtherBytes) {
    Param("Word", 0x10, 0x02); // 2 bytes
    Param("Byte", 0x12, 0x01);
    Map("M", 0x13, 2, 1);
    Func("F", 0x15, 1, 0x01);
    Poke(0x0F, {0xAA, 0x34, 0x12, 0x77, 1, 2, 3, 4, 0xBB});
    EXPECT_EQ(Range("0x0F", "0x17"),
              "\tDB\t0AAh\t;000F\r\n"
              "\tDW\t01234h\t;Word\r\n" // the next line starts two bytes later
              "\tDB\t077h\t;Byte\r\n"
              "\t;Map: M\r\n\t; 2 x 1\r\n\tDB\t001h,002h\r\n\r\n"
              "\t;Func: F\r\n\tDB\t003h,004h\r\n\r\n"
              "\tDB\t0BBh\t;0017\r\n");
}

// At 0x10 the usage map carries both the parameter and the map mark, so neither is chosen and the
// byte is written plainly. A byte inside a map whose start the walk has not met is handled the
// same way.
TEST_F(ExportTest, RangeBytesOwnedTwiceOrByNoStartingItemGetDbLines) {
    Param("P", 0x10, 0x01);
    Map("M", 0x10, 2, 1); // 0x10 is 0x03, 0x11 map only but no map starts there
    Poke(0x10, {5, 6});
    EXPECT_EQ(Range("0x10", "0x11"), "\tDB\t005h\t;0010\r\n\tDB\t006h\t;0011\r\n");
}

// The listing reads 0x20 to 0x23, although the walk stands at 0x30. It then moves on by 1 x 2
// bytes to 0x32, the unowned byte that ends the text.
TEST_F(ExportTest, RangeFunctionMatchedByItsYTable) {
    CFuncRes* f = Func("F", 0x20, 2, 0x01);
    f->m_Y.m_nAddress = 0x30;
    f->m_Y.m_nStep = 1; // Y table 0x30..0x31
    Poke(0x20, {1, 2, 3, 4});
    // Matched at its Y address, it lists from X and the walk moves on by |Y step| x Size.
    EXPECT_EQ(Range("0x30", "0x32"),
              "\t;Func: F\r\n\tDB\t001h,002h\r\n\tDB\t003h,004h\r\n\r\n\tDB\t000h\t;0032\r\n");
}

// An offset of 0x8000 is one past the last byte, so a range clamped to it at both ends is empty. A
// negative start becomes 0, and an end beyond the image stops after 0x7FFF.
TEST_F(ExportTest, RangeIsClampedToTheImage) {
    Param("P", 0x10, 0x01);
    EXPECT_EQ(Range("0x9000", "0xB000"), ""); // both clamp to 0x8000
    EXPECT_EQ(Range("0x20", "0x10"), "");     // start above end
    EXPECT_EQ(Range("-5", "0"), "\tDB\t000h\t;0000\r\n");
    EXPECT_EQ(Range("0x7FFF", "0x12345"), "\tDB\t000h\t;7FFF\r\n");
}

// Empty wins over M at 0x10 because it was added first. Its extent is 0, yet the walk must still
// advance by one byte or it would list the same map for ever; 0x11 then belongs to M but starts
// nothing, so it gets a DB line.
TEST_F(ExportTest, RangeItemOfNoExtentDoesNotStallTheWalk) {
    Map("Empty", 0x10, 2, 0);     // rows 0: covers nothing, listed first
    Map("Negative", 0x20, 2, -3); // found, though it reaches nowhere
    Map("M", 0x10, 2, 1);
    Map("M2", 0x20, 2, 1);
    EXPECT_EQ(Range("0x10", "0x11"), "\t;Map: Empty\r\n\t; 2 x 0\r\n\r\n\tDB\t000h\t;0011\r\n");
    EXPECT_EQ(Range("0x20", "0x20"), "\t;Map: Negative\r\n\t; 2 x -3\r\n\r\n");
}

TEST_F(ExportTest, RangeTextThatIsNoNumberIsRefused) {
    AsmExportSettings s;
    s.bRange = true;
    s.strStart = "start";
    // Seeded with text to show that a refused export clears the output and leaves no stale result
    // behind.
    std::string out = "old";
    EXPECT_EQ(BuildExportText(doc, EXPORT_ASSEMBLY, s, out), EXPORT_BAD_RANGE);
    EXPECT_EQ(out, "");
}

TEST_F(ExportTest, DocumentExportWritesFileOrReportsWithoutTouchingIt) {
    TempDir dir;
    Param("P", 0x10, 0x01);
    const std::string path = dir.Path("export.csv");
    EXPECT_EQ(ExportDocument(doc, path, EXPORT_CSV), EXPORT_DONE);
    EXPECT_EQ(TempDir::Read(path), "P,0.00\r\n");
    EXPECT_EQ(prompts.m_nMessages, 0);

    AsmExportSettings bad;
    bad.bRange = true;
    bad.strEnd = "";
    // The range is refused before the file is opened for writing, so the CSV text of the first
    // export is still there afterwards.
    EXPECT_EQ(ExportDocument(doc, path, EXPORT_ASSEMBLY, bad), EXPORT_BAD_RANGE);
    EXPECT_EQ(prompts.m_strLastMessage, "Invalid address range");
    EXPECT_EQ(TempDir::Read(path), "P,0.00\r\n");

    EXPECT_EQ(ExportDocument(doc, dir.Path("missing/export.csv"), EXPORT_CSV), EXPORT_CANNOT_WRITE);
    EXPECT_NE(prompts.m_strLastMessage.find("Unable to write file"), std::string::npos);
    EXPECT_NE(prompts.m_strLastMessage.find("missing/export.csv"), std::string::npos);
}

} // namespace
