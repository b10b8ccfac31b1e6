// The keyword text format: token separators, value lines, number rules and writer formats.
#include "base/TokenFile.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// ReadKeyword returns a token's index in the table it is given, so the numbers expected below are
// positions here: BEGIN is 0 and UNITS is 4. Most reader tests feed text from memory through
// OpenBuffer, then check both the value read and what the next read finds, since each read must
// leave the position right for the one after it.
constexpr std::string_view kTable[] = {"BEGIN", "END", "PARAM", "MAP", "UNITS"};

// Collects indexes up to the end of the text. An unknown or empty token yields -1, which differs
// from kEndOfFile, so it is recorded and reading goes on.
std::vector<int> Keywords(std::string_view text) {
    CTokenFile f;
    f.OpenBuffer(text);
    std::vector<int> out;
    for (int k; (k = f.ReadKeyword(kTable)) != CTokenFile::kEndOfFile;)
        out.push_back(k);
    return out;
}

// A token counts only once a separator follows it, which is why the texts end in a line feed. If
// CR LF were two separators, each line end would add an empty token and a -1.
TEST(TokenReader, SeparatorsAndKeywordIndexes) {
    struct Case {
        std::string_view text;
        std::vector<int> expected;
    } cases[] = {
        {"BEGIN PARAM\n", {0, 2}},
        {"BEGIN\tPARAM  MAP\n", {0, 2, -1, 3}}, // two blanks give an empty token
        {"map MAP Map\n", {-1, 3, -1}},         // exact, case-sensitive
        {"BEGIN\x01MAP\xE9UNITS\n", {0, 3, 4}}, // control and non-ASCII bytes separate
        {"BEGIN END", {0}},                     // a partial last token is discarded
        {"BEGIN\r\nEND\r\n", {0, 1}},           // CR LF reads as LF
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keywords(c.text), c.expected) << c.text;
}

// All 5000 characters form one token with a single -1, not several pieces, and the keyword after
// it is still found. The second part does the same with 127 characters.
TEST(TokenReader, OverlongTokenMatchesNothingAndDoesNotOverrun) {
    std::string text = std::string(5000, 'M') + " MAP\n";
    EXPECT_EQ(Keywords(text), (std::vector<int>{-1, 3}));
    std::string exact(127, 'A');
    constexpr std::string_view table[] = {"X"};
    CTokenFile f;
    f.OpenBuffer(exact + " X\n");
    EXPECT_EQ(f.ReadKeyword(table), -1);
    EXPECT_EQ(f.ReadKeyword(table), 0);
}

// The value is the quoted part, but the whole line is used up, so "trailing" never shows up as a
// token.
TEST(TokenReader, ValueTakesTheRestOfTheLine) {
    CTokenFile f;
    f.OpenBuffer("UNITS \"rpm\" trailing\nMAP\n");
    EXPECT_EQ(f.ReadKeyword(kTable), 4);
    std::string text;
    f.ReadText(text);
    EXPECT_EQ(text, "rpm");
    EXPECT_EQ(f.ReadKeyword(kTable), 3);
}

// Reading PARAM also consumes the line feed that ends it, so the value is taken from the next
// line. UNITS on that line is therefore skipped as part of the value and not returned as a
// keyword.
TEST(TokenReader, KeyAloneOnItsLineTakesTheNextLineAsValue) {
    CTokenFile f;
    f.OpenBuffer("PARAM\nUNITS \"deg\"\nEND\n");
    EXPECT_EQ(f.ReadKeyword(kTable), 2);
    std::string name;
    f.ReadText(name);
    EXPECT_EQ(name, "deg");
    EXPECT_EQ(f.ReadKeyword(kTable), 1);
}

TEST(TokenReader, TextRules) {
    struct Case {
        std::string_view line;
        std::string expected;
    } cases[] = {
        {" \"rpm\"\n", "rpm"},        {" rpm\n", ""}, {" \"\"\n", ""}, {" \"open\n", ""},
        {" x\"a b\"c\"d\"\n", "a b"},
    };
    for (const auto& c : cases) {
        CTokenFile f;
        f.OpenBuffer(c.line);
        // A preset text shows that ReadText empties its target when no complete pair of quotes is
        // found, unlike the number readers, which leave theirs alone.
        std::string text = "previous";
        f.ReadText(text);
        EXPECT_EQ(text, c.expected) << c.line;
    }
}

TEST(TokenReader, LongLineValueStopsAt126Characters) {
    // The closing quote lies beyond 126 characters: the text reads empty and the rest of
    // the line is read as tokens.
    std::string line = " \"" + std::string(130, 'a') + "\" MAP\n";
    CTokenFile f;
    f.OpenBuffer(line);
    std::string text = "x";
    f.ReadText(text);
    EXPECT_EQ(text, "");
    std::vector<int> rest;
    for (int k; (k = f.ReadKeyword(kTable)) != CTokenFile::kEndOfFile;)
        rest.push_back(k);
    // The first 126 characters are the blank, the quote and 124 letters. Six letters and the
    // closing quote remain as an unknown token (-1), and then MAP is found (3).
    EXPECT_EQ(rest, (std::vector<int>{-1, 3}));

    std::string fits = " \"" + std::string(122, 'b') + "\"\n"; // 126 characters with the line end
    f.OpenBuffer(fits);
    f.ReadText(text);
    EXPECT_EQ(text, std::string(122, 'b'));
}

// The prefix picks the base: 0x is hexadecimal and a leading 0 octal, so 010 is 8, and 09 stops at
// the 9 and gives 0. 4294967295 wraps to -1. Without a digit directly after the optional sign, the
// value stays at 99.
TEST(TokenReader, IntegerRules) {
    struct Case {
        std::string_view line;
        int expected;
    } cases[] = {
        {" 10\n", 10},   {" 010\n", 8}, {" 0x10\n", 16},       {" 0X1f\n", 31},
        {" -12\n", -12}, {" +7\n", 7},  {"\t  42 rest\n", 42}, {" 0\n", 0},
        {" 09\n", 0},    {" 0x\n", 0},  {" 4294967295\n", -1}, {" -0x10\n", -16},
        {" abc\n", 99},  {"\n", 99},    {" - 5\n", 99},
    };
    for (const auto& c : cases) {
        CTokenFile f;
        f.OpenBuffer(c.line);
        int value = 99;
        f.ReadInt(value);
        EXPECT_EQ(value, c.expected) << c.line;
    }
}

// Every read takes one line, so the order of the calls must match the order of the lines. A flag
// turns any non-zero number into 1. A short keeps the low 16 bits, unsigned: 0x12345 gives 0x2345
// and -1 gives 0xFFFF.
TEST(TokenReader, FlagShortAndReal) {
    CTokenFile f;
    f.OpenBuffer(" 5\n 0\n x\n 0x12345\n -1\n 0.1\n -2.5e1\n none\n");
    int flag = 0;
    f.ReadFlag(flag);
    EXPECT_EQ(flag, 1);
    f.ReadFlag(flag);
    EXPECT_EQ(flag, 0);
    // Set to 1 because the last read left 0; that way an untouched flag can be told from one that
    // was cleared.
    flag = 1;
    f.ReadFlag(flag);
    EXPECT_EQ(flag, 1) << "no number leaves the flag";
    int shortValue = 0;
    f.ReadShort(shortValue);
    EXPECT_EQ(shortValue, 0x2345);
    f.ReadShort(shortValue);
    EXPECT_EQ(shortValue, 0xFFFF);
    double real = 0;
    f.ReadReal(real);
    // Reals pass through single precision, so 0.1 comes back as the nearest float widened to
    // double.
    EXPECT_EQ(real, static_cast<double>(0.1f));
    EXPECT_NEAR(real, 0.100000001490116, 1e-15);
    f.ReadReal(real);
    EXPECT_EQ(real, -25.0);
    f.ReadReal(real);
    EXPECT_EQ(real, -25.0) << "no number leaves the value";
}

TEST(TokenWriter, ExactLineFormats) {
    TempDir dir;
    CTokenFile f;
    ASSERT_TRUE(f.OpenWrite(dir.Path("out.rdt")));
    f.WriteText("BEGIN PARAM", "Idle speed");
    f.WriteInt("LEVEL", -3);
    f.WriteHex("ADDRESS", 0x1A2B);
    f.WriteHex("OPTIONS", -1);
    f.WriteReal("SCALE", static_cast<double>(0.1f));
    f.WriteReal("OFFSET", -40.0);
    f.WriteSectionEnd();
    // Closing comes before the file is read back, and its result tells whether the writing
    // succeeded.
    ASSERT_TRUE(f.Close());
    // Lines end in CR LF, hexadecimal digits are upper case without padding, -1 is written as 32
    // unsigned bits and reals have six decimals. END is followed by a blank and then an empty
    // line.
    EXPECT_EQ(TempDir::Read(dir.Path("out.rdt")),
              "BEGIN PARAM \"Idle speed\"\r\nLEVEL -3\r\nADDRESS 0x1A2B\r\nOPTIONS 0xFFFFFFFF\r\n"
              "SCALE 0.100000\r\nOFFSET -40.000000\r\nEND \r\n\r\n");
}

TEST(TokenWriter, WrittenFileReadsBack) {
    TempDir dir;
    CTokenFile out;
    ASSERT_TRUE(out.OpenWrite(dir.Path("t.rdt")));
    out.WriteText("UNITS", "kPa");
    out.WriteHex("ADDRESS", 0xE005);
    ASSERT_TRUE(out.Close());
    CTokenFile in;
    ASSERT_TRUE(in.OpenRead(dir.Path("t.rdt")));
    constexpr std::string_view table[] = {"UNITS", "ADDRESS"};
    std::string units;
    int address = 0;
    EXPECT_EQ(in.ReadKeyword(table), 0);
    in.ReadText(units);
    EXPECT_EQ(in.ReadKeyword(table), 1);
    in.ReadInt(address);
    EXPECT_EQ(units, "kPa");
    EXPECT_EQ(address, 0xE005);
    // The line end after the last value is consumed with it, so no empty token precedes the end of
    // the file.
    EXPECT_EQ(in.ReadKeyword(table), CTokenFile::kEndOfFile);
}

TEST(TokenWriter, FailedOpenReportsTheReason) {
    TempDir dir;
    CTokenFile f;
    EXPECT_FALSE(f.OpenWrite(dir.Path("missing/dir/out.rdt")));
    EXPECT_NE(f.Error().find("No such file"), std::string::npos) << f.Error();
}

} // namespace
