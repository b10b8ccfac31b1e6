// LoadResDef / SaveResDef: the file's top level, its hints, its edge cases and a full
// round trip of every key of every kind.
#include "../resources/ResourceTestSupport.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using Hints = std::vector<int>;

// Opens in binary mode so that CRLF line ends reach the comparisons unchanged. A path that cannot
// be opened gives an empty string rather than an error, so the tests check the result of a save
// before they compare the file it wrote.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// LoadResDef answers -2 while the document has no image, so the constructor adds one of 256 bytes
// before any test body runs. Load uses the same file name each time; a test that needs two input
// files in one fixture writes the second under another name.
struct RdtFixture : DocFixture {
    RdtFixture() { AddImage(0x100); }
    int Load(const std::string& text) { return doc.LoadResDef(dir.Write("in.rdt", text)); }
    TempDir dir;
};

// The cases run in the order of the checks: a missing image is reported even for a file that
// exists, a missing file only once there is an image. Both failures leave the path and the views
// untouched; only the successful load stores the path.
TEST(ResDefFile, ResultCodes) {
    DocFixture f;
    TempDir dir;
    const std::string path = dir.Write("a.rdt", "BEGIN PARAM \"p\"\nEND\n");
    EXPECT_EQ(f.doc.LoadResDef(path), -2); // no image: nothing read
    EXPECT_TRUE(f.doc.m_Params.empty());
    f.AddImage(16);
    EXPECT_EQ(f.doc.LoadResDef(dir.Path("missing.rdt")), -1);
    EXPECT_TRUE(f.doc.m_strResDefPath.empty());
    EXPECT_TRUE(f.view.entries.empty());
    EXPECT_EQ(f.doc.LoadResDef(path), 0);
    EXPECT_EQ(f.doc.m_strResDefPath, path);
}

// Without a single section, a file that is no text is no definition: refused, nothing read.
// A binary file that does hold sections, and a text without any, read as before.
TEST(ResDefFile, BinaryFileWithoutSectionsIsNotADefinition) {
    using namespace std::string_literals;
    // The s suffix builds the string with its full length. A plain literal converted to
    // std::string would end at the first zero byte, and the first and third case would lose the
    // very bytes they are about.
    struct Case {
        std::string content;
        int nResult;
        size_t nParams;
    } cases[] = {
        {"VERSION \"x\"\0\x01\x02\xFF"s, RESDEF_NOT_DEFINITION, 0},
        {std::string(64, '\0'), RESDEF_NOT_DEFINITION, 0},
        {"BEGIN PARAM \"p\"\nEND\n\0\0"s, RESDEF_DONE, 1},
        {"VERSION \"1\"\nsome words, no section\n", RESDEF_DONE, 0},
    };
    for (const Case& c : cases) {
        // A new document for each case, since loading adds to the items already there and the
        // parameter counts would otherwise run together.
        RdtFixture f;
        const std::string path = f.dir.Write("in.rdt", c.content);
        EXPECT_EQ(f.doc.LoadResDef(path), c.nResult) << c.content;
        EXPECT_EQ(f.doc.m_Params.size(), c.nParams) << c.content;
        if (c.nResult == RESDEF_NOT_DEFINITION) {
            EXPECT_EQ(f.doc.m_strLastError, path + ": not a definition file");
            EXPECT_TRUE(f.doc.m_strResDefPath.empty());
            // The first case has a VERSION line ahead of its zero byte, so an empty version here
            // shows that nothing of a refused file is kept, not even a header that could be read.
            EXPECT_TRUE(f.doc.m_strVersion.empty());
            EXPECT_TRUE(f.view.entries.empty());
        }
    }
}

TEST(ResDefFile, HintSequenceOfLoading) {
    RdtFixture f;
    // Two views watch the same load. Only the one that sets the flag is told where a change of
    // many items begins and ends.
    HintRecorder follower; // a view that follows changes of many items
    follower.bFollowsListsChanges = true;
    f.doc.AttachView(&follower);
    ASSERT_EQ(f.Load("BEGIN MAP \"m\"\nEND\nBEGIN PARAM \"p\"\nEND\nBEGIN FUNC \"f\"\nEND\n"
                     "BEGIN CHECKSUM \"c\"\nEND\n"),
              0);
    // One hint for each item, in the order of the file and not of the numbers (map 110, parameter
    // 100, function 120, checksum 130), then 20 once at the end.
    EXPECT_EQ(f.view.Hints(), (Hints{110, 100, 120, 130, 20}));
    // The same sequence with 140 and 141 around the item hints; the closing 20 comes after the
    // bracket.
    EXPECT_EQ(follower.Hints(), (Hints{140, 110, 100, 120, 130, 141, 20}));
    // The follower is declared after the fixture and so is destroyed before the document; it has
    // to be detached while it still exists.
    f.doc.DetachView(&follower);
    // The hint for a new item carries the item itself, here the map that stands first in the file.
    EXPECT_EQ(f.view.entries[0].pObject, f.doc.m_Maps[0].get());
    // A second file adds its items but keeps the name, the version and sends no 20.
    f.view.entries.clear();
    const std::string first = f.doc.m_strResDefPath;
    ASSERT_EQ(f.doc.LoadResDef(f.dir.Write("b.rdt", "VERSION \"2\"\nPARAM \"q\"\n")), 0);
    // The braces make a list holding the single value 100. With parentheses it would be a vector
    // of a hundred zeros.
    EXPECT_EQ(f.view.Hints(), Hints{100});
    EXPECT_EQ(f.doc.m_strResDefPath, first);
    // The first file gave no version, yet the "2" of the second is not taken over: what counts is
    // that a definition was already loaded, not that the field is empty.
    EXPECT_EQ(f.doc.m_strVersion, "");
}

// A higher RDT_SPEC does not stop the load: the result is still 0 and the parameter after that
// line is read. Revision 1, the one SaveResDef writes, brings no message.
TEST(ResDefFile, NewerRevisionWarnsAfterReadingEverything) {
    RdtFixture f;
    ASSERT_EQ(f.Load("RDT_SPEC 2\nBEGIN PARAM \"p\"\nEND\n"), 0);
    EXPECT_EQ(f.prompts.m_strLastMessage,
              "This resouce definition file is intended for a newer version of Tarvelo");
    EXPECT_EQ(f.doc.m_Params.size(), 1u);
    RdtFixture g;
    g.Load("RDT_SPEC 1\n");
    EXPECT_EQ(g.prompts.m_nMessages, 0);
}

TEST(ResDefFile, TokenAndValueEdgeCases) {
    // With params at 0 the remaining fields are not compared, since there is no parameter to look
    // at.
    struct Case {
        const char* text;
        int params;
        const char* name;
        int address;
        const char* units;
    };
    // Numbers follow the C prefixes: 010 is octal and gives 8, 0x10 gives 16, 10 stays 10. A text
    // needs its quotes, so a bare rpm leaves the units empty. A PARAM with no text on its line
    // takes the next quoted text as its name; that uses up "rpm", and the units stay empty.
    const Case cases[] = {
        {"PARAM \"Only\"", 1, "Only", 0, ""},  // no BEGIN, no END, no line end
        {"note: this MAP is\n", 0, "", 0, ""}, // MAP in free text starts a map
        {"a map in lower case\n", 0, "", 0, ""},
        {"BEGIN\tPARAM  \"T\"\nADDRESS\t0x10\n", 1, "T", 16, ""},
        {"BEGIN PARAM\nUNITS \"rpm\"\nADDRESS 1\n", 1, "rpm", 1, ""}, // name on the next line
        {"BEGIN PARAM \"o\"\nADDRESS 010\n", 1, "o", 8, ""},
        {"BEGIN PARAM \"h\"\nADDRESS 0x10\n", 1, "h", 16, ""},
        {"BEGIN PARAM \"d\"\nADDRESS 10\n", 1, "d", 10, ""},
        {"BEGIN PARAM \"u\"\nUNITS rpm\n", 1, "u", 0, ""},
        {"BEGIN PARAM \"u\"\nUNITS \"\"\n", 1, "u", 0, ""},
        {"BEGIN PARAM \"e\"\nUNITS \"V\"\nEND", 1, "e", 0, "V"},     // END without a line end
        {"BEGIN PARAM \"x\"\nADDRESS zz\nADDRESS\n", 1, "x", 0, ""}, // unreadable values
        {"BEGIN PARAM \"c\"\r\nUNITS \"A\"\r\nEND \r\n", 1, "c", 0, "A"},
    };
    for (const Case& c : cases) {
        RdtFixture f;
        ASSERT_EQ(f.Load(c.text), 0) << c.text;
        // An ASSERT, because the code below takes the first element and must not do so on an empty
        // list.
        ASSERT_EQ(f.doc.m_Params.size(), static_cast<size_t>(c.params)) << c.text;
        if (c.params == 0) continue;
        const CParamRes& p = *f.doc.m_Params[0];
        EXPECT_EQ(p.m_strName, c.name) << c.text;
        EXPECT_EQ(p.m_nAddress, c.address) << c.text;
        EXPECT_EQ(p.m_strUnits, c.units) << c.text;
    }
    // The table counts parameters only, so its two free-text rows are loaded again here to look at
    // the maps. Keywords are matched by case: MAP inside a sentence starts an item, map does not.
    RdtFixture f;
    f.Load("note: this MAP is\n");
    EXPECT_EQ(f.doc.m_Maps.size(), 1u);
    RdtFixture g;
    g.Load("a map in lower case\n");
    EXPECT_TRUE(g.doc.m_Maps.empty());
}

// Reals pass through single precision on reading. 0.1 becomes the nearest float, about
// 0.1000000015 as a double, so a comparison with the plain double 0.1 would fail. Six decimals on
// writing hide that difference again.
TEST(ResDefFile, SingleScaleReadsBackAndWritesSixDecimals) {
    RdtFixture f;
    f.Load("BEGIN PARAM \"s\"\nSCALE 0.1\nEND\n");
    EXPECT_EQ(f.doc.m_Params[0]->m_dScale, static_cast<double>(0.1f));
    ASSERT_EQ(f.doc.SaveResDef(f.dir.Path("out.rdt")), 0);
    // The line ends on both sides make sure that this is the whole line and not part of a longer
    // key or number.
    EXPECT_NE(ReadFile(f.dir.Path("out.rdt")).find("\r\nSCALE 0.100000\r\n"), std::string::npos);
}

TEST(ResDefFile, SaveWithoutVersionStartsWithRdtSpec) {
    RdtFixture f;
    ASSERT_EQ(f.doc.SaveResDef(f.dir.Path("e.rdt")), 0);
    EXPECT_EQ(ReadFile(f.dir.Path("e.rdt")), "RDT_SPEC 1\r\n\r\n");
    // A successful save sends the single hint 21 and makes the target the document's path.
    EXPECT_EQ(f.view.Hints(), Hints{21});
    EXPECT_EQ(f.doc.m_strResDefPath, f.dir.Path("e.rdt"));
    f.doc.m_strVersion = "V";
    f.doc.m_strCopyright = "C";
    f.doc.SaveResDef(f.dir.Path("e.rdt"));
    EXPECT_EQ(ReadFile(f.dir.Path("e.rdt")),
              "VERSION \"V\"\r\nCOPYRIGHT \"C\"\r\nRDT_SPEC 1\r\n\r\n");
}

// A failed save has to leave three things as they were: the file on disk, the path the document
// remembers and the views, which get no hint.
TEST(ResDefFile, SaveThatCannotWriteKeepsFilePathAndViews) {
    RdtFixture f;
    const std::string old = f.dir.Write("old.rdt", "keep me");
    f.doc.m_strResDefPath = old;
    EXPECT_EQ(f.doc.SaveResDef(f.dir.Path("no/such/dir/x.rdt")), -1);
    EXPECT_FALSE(f.doc.m_strLastError.empty());
    std::filesystem::create_directory(f.dir.Path("ro"));
    const std::string inRo = f.dir.Write("ro/x.rdt", "keep me");
    // Mode 0500 lets the owner list and enter the folder but not create entries in it. The file
    // inside keeps its own mode, so opening it in place for writing would still work; the expected
    // -1 goes with a save that needs a new entry in the folder.
    chmod(f.dir.Path("ro").c_str(), 0500);
    // Permission bits do not hold root back, so the save into the read-only folder is tried only
    // as another user.
    if (::access(f.dir.Path("ro/probe").c_str(), F_OK) != 0 && geteuid() != 0) {
        EXPECT_EQ(f.doc.SaveResDef(inRo), -1);
        EXPECT_EQ(ReadFile(inRo), "keep me");
    }
    // Write permission must return before the test ends, or an ordinary user could not delete the
    // folder's content.
    chmod(f.dir.Path("ro").c_str(), 0700);
    EXPECT_EQ(f.doc.m_strResDefPath, old);
    EXPECT_TRUE(f.view.entries.empty());
}

// Every key of every kind at a value other than its default.
const char* kEveryKey =
    "VERSION \"1.2\"\r\nCOPYRIGHT \"(c) ZOLK\"\r\nRDT_SPEC 1\r\n\r\n"
    "BEGIN PARAM \"Param one\"\r\nID \"PID\"\r\nLEVEL 2\r\nUNITS \"rpm\"\r\nADDRESS 0x1A2\r\n"
    "TYPE 0x32\r\nSCALE 0.250000\r\nOFFSET -3.500000\r\nMATH 4\r\nFORMAT \"%5.1f\"\r\nADJUST 5\r\n"
    "ALTADJUST 7\r\nKESTROM 1\r\nEND \r\n\r\n"
    "BEGIN MAP \"Map one\"\r\nID \"MID\"\r\nLEVEL 3\r\nADDRESS 0x2000\r\nTYPE 0x12\r\n"
    "UNITS \"deg\"\r\nFORMAT \"%4.0f\"\r\nBROWSE 1\r\nCOLNAME \"Load\"\r\nCOLS 9\r\n"
    "COLSTEP -2\r\nCOLUNITS \"%\"\r\nCOLLABELS \"a|b|c\"\r\nCOLLBLLINK \"FID\"\r\n"
    "COLOPTIONS 0x8001\r\nROWNAME \"Speed\"\r\nROWS 5\r\nROWSTEP 18\r\nROWUNITS \"rpm\"\r\n"
    "ROWLABELS \"1|2\"\r\nROWLBLLINK \"G\"\r\nROWOPTIONS 0x1\r\nMATH 1\r\nSCALE 2.000000\r\n"
    "OFFSET 1.500000\r\nMIN -10.000000\r\nMAX 60.000000\r\nADJUST 3\r\nALTADJUST 4\r\n"
    "ROTATE.Y -30\r\nKESTROM 1\r\nEND \r\n\r\n"
    "BEGIN FUNC \"Func one\"\r\nID \"FID\"\r\nLEVEL 1\r\nSIZE 6\r\n"
    "XLABEL \"rpm\"\r\nXADDRESS 0x3000\r\nXTYPE 0x22\r\nXSTEP -4\r\nXUNITS \"1/min\"\r\n"
    "XFORMAT \"%5.0f\"\r\nXMATH 5\r\nXSCALE 8.000000\r\nXOFFSET 2.000000\r\nXMIN 1.000000\r\n"
    "XMAX 9000.000000\r\nXADJUST 2\r\nXALTADJUST 3\r\n"
    "YLABEL \"load\"\r\nYADDRESS 0x3002\r\nYTYPE 0x11\r\nYSTEP 5\r\nYUNITS \"%\"\r\n"
    "YFORMAT \"%3.1f\"\r\nYMATH 3\r\nYSCALE 0.500000\r\nYOFFSET -1.000000\r\nYMIN -5.000000\r\n"
    "YMAX 5.000000\r\nYADJUST 6\r\nYALTADJUST 7\r\nKESTROM 1\r\nEND \r\n\r\n"
    "BEGIN CHECKSUM \"Sum one\"\r\nID \"CID\"\r\nLEVEL 3\r\nADDRESS 0x7FFE\r\nCHKTYPE 0x2\r\n"
    "BEGIN_ADR 0x10\r\nEND_ADR 0x7FFD\r\nTYPE 0x1\r\nOPERATION 1\r\nCOMPLIMENT 2\r\nEND \r\n\r\n";

// The text compared must be exactly what the writer produces: its key order, CRLF line ends, six
// decimals, hexadecimal with upper-case digits and the space after END. A key added to the writer
// may therefore need a line in kEveryKey at the same place. The field checks in between show that
// the values really arrive in the items, with their signs.
TEST(ResDefFile, RoundTripOfEveryKeyIsByteForByte) {
    RdtFixture f;
    ASSERT_EQ(f.Load(kEveryKey), 0);
    ASSERT_EQ(f.doc.m_Params.size(), 1u);
    const CParamRes& p = *f.doc.m_Params[0];
    EXPECT_EQ(p.m_nType, 0x32);
    EXPECT_EQ(p.m_nFormula, 4);
    EXPECT_TRUE(p.m_bKestrom);
    const CMapRes& m = *f.doc.m_Maps[0];
    EXPECT_EQ(m.m_nColStep, -2);
    EXPECT_EQ(m.m_nColOptions, 0x8001);
    EXPECT_EQ(m.m_nRotateY, -30);
    EXPECT_TRUE(m.m_bBrowse);
    const CFuncRes& g = *f.doc.m_Funcs[0];
    EXPECT_EQ(g.m_X.m_nStep, -4);
    EXPECT_EQ(g.m_Y.m_nFormula, 3);
    EXPECT_EQ(g.m_Y.m_dOffset, -1.0);
    const CChecksumRes& c = *f.doc.m_Checksums[0];
    // The key in the file is spelled COMPLIMENT, the field m_nComplement. The file's spelling has
    // to stay, or existing definitions would no longer be read in full.
    EXPECT_EQ(c.m_nComplement, 2);
    EXPECT_EQ(c.m_nEnd, 0x7FFD);
    EXPECT_EQ(f.doc.m_strCopyright, "(c) ZOLK");
    ASSERT_EQ(f.doc.SaveResDef(f.dir.Path("out.rdt")), 0);
    EXPECT_EQ(ReadFile(f.dir.Path("out.rdt")), kEveryKey);
}

// Flips and the exchange change the item while it is read, and the file saved then holds the
// changed steps and labels. Were the instructions written as well, the second load would apply
// them again and turn, for example, the function's step of -2 back to 2.
TEST(ResDefFile, ReadTimeInstructionsAreAppliedOnceAndNotWrittenBack) {
    RdtFixture f;
    f.Load("BEGIN MAP \"m\"\nCOLS 3\nROWS 2\nCOLFLIP 1\nROWFLIP 1\nEXCHROWCOL 1\nCOLLABELS "
           "\"a|b|c\"\nEND\n"
           "BEGIN FUNC \"f\"\nXFLIP 1\nEND\n");
    ASSERT_EQ(f.doc.SaveResDef(f.dir.Path("1.rdt")), 0);
    RdtFixture g;
    ASSERT_EQ(g.doc.LoadResDef(f.dir.Path("1.rdt")), 0);
    const CMapRes& a = *f.doc.m_Maps[0];
    const CMapRes& b = *g.doc.m_Maps[0];
    EXPECT_EQ(b.m_nCols, a.m_nCols);
    EXPECT_EQ(b.m_nColStep, a.m_nColStep);
    EXPECT_EQ(b.m_nRowStep, a.m_nRowStep);
    // The column labels a|b|c are reversed by COLFLIP and then become the row labels through
    // EXCHROWCOL.
    EXPECT_EQ(b.m_strRowLabels, "c|b|a");
    EXPECT_EQ(a.m_nColStep, -3); // the rows' stride, flipped, now the columns'
    EXPECT_EQ(g.doc.m_Funcs[0]->m_X.m_nStep, -2);
    ASSERT_EQ(g.doc.SaveResDef(f.dir.Path("2.rdt")), 0);
    // A second save gives the same bytes, so the saved form is stable and does not drift with each
    // load.
    EXPECT_EQ(ReadFile(f.dir.Path("1.rdt")), ReadFile(f.dir.Path("2.rdt")));
}

} // namespace

namespace {

// A text the file cannot hold as it is must come back as what the program changed it to,
// and never as other keys or other items.
TEST(ResDefFile, TextsThatCannotBeHeldReadBackAsWritten) {
    RdtFixture f;
    CParamRes* p = f.doc.AddParam();
    // Written as it is, the inner quote would end the name and BEGIN MAP would start another item.
    // The counts of one parameter and one map below guard against that.
    p->m_strName = "Idle\" BEGIN MAP \"Speed";
    p->m_strUnits = "rpm\r\nEND";
    p->m_nAddress = 0x10;
    p->m_strId = "P1";
    CMapRes* m = f.doc.AddMap();
    m->m_strId = "M1";
    m->m_strName = std::string(200, 'L');
    m->m_strColLabels = std::string(122, 'x') + "\xC3\xA9" + "tail"; // a UTF-8 "é" at the cut
    // Far above the largest float, about 3.4e38. The writer limits it to the largest value that
    // can be stored and read back.
    p->m_dScale = 1e300;
    const std::string path = f.dir.Path("saved.rdt");
    ASSERT_EQ(f.doc.SaveResDef(path), 0);

    DocFixture g;
    g.AddImage(0x100);
    ASSERT_EQ(g.doc.LoadResDef(path), 0);
    ASSERT_EQ(g.doc.m_Params.size(), 1u);
    ASSERT_EQ(g.doc.m_Maps.size(), 1u);
    EXPECT_EQ(g.doc.m_Params[0]->m_strName, "Idle' BEGIN MAP 'Speed");
    // CR and LF each become one space, hence two spaces before END.
    EXPECT_EQ(g.doc.m_Params[0]->m_strUnits, "rpm  END");
    EXPECT_EQ(g.doc.m_Params[0]->m_nAddress, 0x10);
    EXPECT_EQ(g.doc.m_Params[0]->m_dScale, CTokenFile::MaxStorableReal());
    EXPECT_EQ(g.doc.m_Maps[0]->m_strName, std::string(CTokenFile::kMaxTextLength, 'L'));
    // The two bytes of the é follow the 122 x's. A cut between them would leave half a character,
    // so both are dropped and the text ends one whole character earlier.
    EXPECT_EQ(g.doc.m_Maps[0]->m_strColLabels, std::string(122, 'x'));
    // What was read writes the same file again.
    ASSERT_EQ(g.doc.SaveResDef(f.dir.Path("again.rdt")), 0);
    EXPECT_EQ(ReadFile(f.dir.Path("again.rdt")), ReadFile(path));
}

} // namespace

namespace {

// Descriptions and categories of any length and content come back exactly, and their lines
// hold no word that a reader which does not know the keys could take for a keyword.
TEST(ResDefFile, DescriptionsAndCategoriesRoundTripAndStayOneWord) {
    RdtFixture f;
    // Quotes, percent sign, line break, tab, keywords, non-ASCII bytes and a space at the end:
    // each would be lost or misread if written plainly.
    std::string description = "Set \"1\" = 100% on\r\nEND MAP BEGIN PARAM\n\tcaf\xC3\xA9 ";
    // Grows the text past what one line may hold. The %41 in it must come back as these three
    // characters and not as a decoded letter.
    while (description.size() < 400)
        description += "long text %41 ";
    CParamRes* p = f.doc.AddParam();
    p->m_strName = "p";
    p->m_strId = "P1";
    p->m_strDescription = description;
    // One category with a space inside and one that is itself a keyword.
    p->m_categories = {"Fuel Injector", "END"};
    CFuncRes* g = f.doc.AddFunc();
    g->m_strName = "g";
    g->m_strId = "F1";
    g->m_categories = {"Idle"};
    const std::string path = f.dir.Path("described.rdt");
    ASSERT_EQ(f.doc.SaveResDef(path), 0);

    const std::string text = ReadFile(path);
    std::istringstream lines(text);
    int wordLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("DESCRIPTION ", 0) != 0 && line.rfind("CATEGORY ", 0) != 0) continue;
        ++wordLines;
        const std::string value = line.substr(line.find(' ') + 1);
        EXPECT_LE(value.size(), CTokenFile::kMaxValueLength) << line;
        EXPECT_EQ(value.front(), '"') << line;
        // getline removes the LF only, so the last character is the CR of the line end and is left
        // out. All others must be visible ASCII, which keeps the value a single word. The length
        // check above still counts the CR.
        for (const char c : value.substr(0, value.size() - 1))
            EXPECT_FALSE(static_cast<unsigned char>(c) <= 32 ||
                         static_cast<unsigned char>(c) >= 128)
                << line;
    }
    // Three categories over both items leave at least three lines for the description.
    EXPECT_GE(wordLines, 6); // the description on several lines, three categories

    RdtFixture g2;
    ASSERT_EQ(g2.doc.LoadResDef(path), 0);
    ASSERT_EQ(g2.doc.m_Params.size(), 1u);
    ASSERT_EQ(g2.doc.m_Funcs.size(), 1u);
    EXPECT_EQ(g2.doc.m_Params[0]->m_strDescription, description);
    EXPECT_EQ(g2.doc.m_Params[0]->m_categories, p->m_categories);
    EXPECT_EQ(g2.doc.m_Funcs[0]->m_categories, g->m_categories);
    // The function had no description, so that of the parameter must not spill over to it.
    EXPECT_TRUE(g2.doc.m_Funcs[0]->m_strDescription.empty());
    ASSERT_EQ(g2.doc.SaveResDef(f.dir.Path("again.rdt")), 0);
    EXPECT_EQ(ReadFile(f.dir.Path("again.rdt")), text);
}

} // namespace
