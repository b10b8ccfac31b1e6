// Definition and project files are outside input: random bytes, keyword soup with extreme
// values, truncated files and absurd geometry must load and be used without a crash, a hang
// or a read outside a buffer (run under the sanitizers).
#include "../resources/ResourceTestSupport.h"
#include "../support/ExerciseDocument.h"
#include "cli/CliCommand.h"
#include "document/ProjectFile.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// The engine's sequence is fixed by the C++ standard, so the same seed gives the same bytes on
// each platform and a failing round can be repeated. Zero bytes are included.
std::string RandomBytes(std::mt19937& rng, size_t n) {
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Keywords of every kind with extreme or malformed values.
std::string KeywordSoup(std::mt19937& rng, int nLines) {
    // Keys of all four kinds are mixed without regard to the item they belong to, so a key often
    // turns up inside the wrong item or before any item has begun.
    static const char* const kWords[] = {
        "BEGIN",      "END",       "PARAM",      "MAP",     "FUNC",      "CHECKSUM",
        "VERSION",    "COPYRIGHT", "RDT_SPEC",   "ADDRESS", "TYPE",      "UNITS",
        "FORMAT",     "BROWSE",    "COLNAME",    "COLS",    "COLSTEP",   "COLUNITS",
        "COLLABELS",  "ROWNAME",   "ROWS",       "ROWSTEP", "ROWLABELS", "MATH",
        "SCALE",      "OFFSET",    "MIN",        "MAX",     "ADJUST",    "COLLBLLINK",
        "ROWLBLLINK", "ID",        "COLOPTIONS", "LEVEL",   "KESTROM",   "ROTATE.Y",
        "EXCHROWCOL", "COLFLIP",   "ROWFLIP",    "SIZE",    "XADDRESS",  "XTYPE",
        "XSTEP",      "YADDRESS",  "YTYPE",      "YSTEP",   "XFLIP",     "YFLIP",
        "XFORMAT",    "YFORMAT",   "XMATH",      "CHKTYPE", "BEGIN_ADR", "END_ADR",
        "OPERATION",  "COMPLIMENT"};
    // Values at or past the limits of their types: both ends of int, a number too long for 64
    // bits, 1e39 beyond float, nan and infinity. The texts include printf conversions that would
    // read or write through missing arguments if passed on as a format, a single quote mark that
    // is not closed, and a label list with nothing but separators.
    static const char* const kValues[] = {"0",
                                          "1",
                                          "-1",
                                          "2147483647",
                                          "-2147483648",
                                          "0x7FFFFFFF",
                                          "0xFFFFFFFF",
                                          "-5",
                                          "010",
                                          "99999999999999999999",
                                          "1e39",
                                          "nan",
                                          "-inf",
                                          "\"%s%n\"",
                                          "\"%99999f\"",
                                          "\"%*d\"",
                                          "\"%3.2f\"",
                                          "\"F_0000\"",
                                          "\"a|b|c\"",
                                          "\"",
                                          "\"\"",
                                          "0x22",
                                          "0x32",
                                          "0x11",
                                          "7",
                                          "49",
                                          "4096",
                                          "65536",
                                          "0.1",
                                          "-0.0",
                                          "\"|||||||||||||||\""};
    std::string s;
    std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1),
        value(0, std::size(kValues) - 1);
    for (int i = 0; i < nLines; ++i) {
        s += kWords[word(rng)];
        s += (rng() % 4 == 0) ? "\t" : " ";
        // About one keyword in five gets no value, so the reader meets the line end, or the next
        // keyword, where it expects one.
        if (rng() % 5 != 0) s += kValues[value(rng)];
        s += (rng() % 7 == 0) ? "\r\n" : "\n";
    }
    return s;
}

// Each fixture has its own document with an image of 1024 bytes, so no round depends on what an
// earlier one loaded.
struct FuzzFixture : DocFixture {
    FuzzFixture() { AddImage(0x400); }
    // Load, use, then save. A failed ASSERT leaves only this helper, not the test that called it:
    // the rest of this input is skipped and the loop goes on with the next. ASSERT also requires
    // the void return type.
    void LoadAndUse(const std::string& text) {
        // Random bytes without a section are refused as no definition, and change nothing.
        const int nResult = doc.LoadResDef(dir.Write("f.rdt", text));
        // The file exists and there is an image, so the codes for a missing file or a missing
        // image would be errors here.
        ASSERT_TRUE(nResult == RESDEF_DONE || nResult == RESDEF_NOT_DEFINITION) << nResult;
        ExerciseDocument(doc);
        // Saving has to work after a refused file too; the document is then written without items.
        ASSERT_EQ(doc.SaveResDef(dir.Path("out.rdt")), 0);
    }
    TempDir dir;
};

TEST(ResDefFuzz, RandomBytes) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        FuzzFixture f;
        // Lengths run from 0 to 1999, so an empty file can occur as well.
        f.LoadAndUse(RandomBytes(rng, rng() % 2000));
    }
}

TEST(ResDefFuzz, KeywordSoupWithExtremeValues) {
    std::mt19937 rng(777);
    for (int round = 0; round < 300; ++round) {
        FuzzFixture f;
        f.LoadAndUse(KeywordSoup(rng, 1 + static_cast<int>(rng() % 80)));
    }
}

// Cuts the text after each byte, from the empty file up to the complete one, and so inside
// keywords, numbers, quoted texts and CRLF pairs. The map names the function F as the source of
// its labels, and F comes later in the file, so many of the cuts leave that link without a target.
TEST(ResDefFuzz, EveryTruncationOfAValidFile) {
    const std::string text =
        "VERSION \"v\"\r\nRDT_SPEC 1\r\n\r\nBEGIN PARAM \"p\"\r\nADDRESS 0x10\r\nTYPE 0x22\r\nEND "
        "\r\n\r\n"
        "BEGIN MAP \"m\"\r\nADDRESS 0x20\r\nCOLS 4\r\nROWS 3\r\nCOLLABELS "
        "\"1|2|3|4\"\r\nCOLLBLLINK \"F\"\r\nEND \r\n\r\n"
        "BEGIN FUNC \"f\"\r\nID \"F\"\r\nSIZE 4\r\nXADDRESS 0x40\r\nYADDRESS 0x41\r\nEND \r\n\r\n"
        "BEGIN CHECKSUM \"c\"\r\nBEGIN_ADR 0x0\r\nEND_ADR 0x3FF\r\nTYPE 0x1\r\nEND \r\n";
    for (size_t n = 0; n <= text.size(); ++n) {
        FuzzFixture f;
        f.LoadAndUse(text.substr(0, n));
    }
}

TEST(ResDefFuzz, AbsurdGeometryLoadsAndIsUsable) {
    FuzzFixture f;
    // The image ends at 0x400. The map "past" starts 16 bytes before that end and asks for 64 by
    // 64 cells; others start below zero or near the largest int, where adding an offset would
    // overflow. The checksum's range spans more than an int can hold.
    f.LoadAndUse("BEGIN MAP \"cols\"\nCOLS 2147483647\nROWSTEP 0\nFORMAT \"%s%n\"\nEND\n"
                 "BEGIN MAP \"past\"\nADDRESS 0x3F0\nCOLS 64\nROWS 64\nTYPE 0x02\nEND\n"
                 "BEGIN MAP \"neg\"\nADDRESS -100\nCOLS -3\nROWS 0\nCOLSTEP -2147483648\nEND\n"
                 "BEGIN FUNC \"size\"\nSIZE -5\nXSTEP 0\nYSTEP -2147483648\nXFORMAT \"%n\"\nEND\n"
                 "BEGIN FUNC \"big\"\nSIZE 2147483647\nXADDRESS 0x7FFFFFFF\nEND\n"
                 "BEGIN CHECKSUM \"all\"\nBEGIN_ADR -2147483648\nEND_ADR 2147483647\nTYPE "
                 "2\nCHKTYPE 9\nEND\n"
                 "BEGIN PARAM \"p\"\nADDRESS 0x7FFFFFFF\nTYPE 0x32\nFORMAT \"%s%n\"\nEND\n");
    // Impossible sizes do not remove an item: all three maps stay in the list.
    EXPECT_EQ(f.doc.m_Maps.size(), 3u);
}

TEST(ProjectFuzz, RandomAndMutatedProjectFiles) {
    std::mt19937 rng(99);
    TempDir dir;
    const std::string image = dir.Write("i.bin", std::string(32, '\x05'));
    ProjectFile::Content c;
    c.strResDefPath = dir.Write("d.rdt", "PARAM \"p\"\n");
    c.strImagePaths[0] = image;
    // A well-formed project whose definition and image both exist, as the base for the changed
    // versions below.
    const std::vector<uint8_t> valid = ProjectFile::Build(c);
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        if (round % 2 == 0) {
            bytes = RandomBytes(rng, rng() % 64);
            // Every fourth round puts the first 17 bytes of the valid file in front, so that the
            // random bytes are met further into the reading and not only at its start. The valid
            // file must be at least that long.
            if (round % 4 == 0) bytes = std::string(valid.begin(), valid.begin() + 17) + bytes;
        } else {
            bytes.assign(valid.begin(), valid.end());
            // The three positions may coincide and a new byte may equal the old one, so a changed
            // file can still be valid. That is why a result of 0 is accepted below.
            for (int k = 0; k < 3; ++k)
                bytes[rng() % bytes.size()] = static_cast<char>(rng());
        }
        DocFixture f;
        const int rc = f.doc.LoadProject(dir.Write("p.tvp", bytes));
        // The file has just been written, so -1, which means it cannot be opened, is not accepted.
        EXPECT_TRUE(rc == 0 || rc == -2) << rc;
        // A damaged project must leave the document without images and tell the user exactly once.
        if (rc == -2) {
            EXPECT_EQ(f.doc.m_nCount, 0);
            EXPECT_EQ(f.prompts.m_nMessages, 1);
        }
    }
}

// The batch "show" prints every item of an absurd definition without fault, or refuses an
// ID that several of its items share.
TEST(ShowFuzz, ShowEveryItemOfAbsurdDefinitions) {
    std::mt19937 rng(4242);
    TempDir dir;
    const std::string image = dir.Write("i.bin", RandomBytes(rng, 512));
    // The command prints to standard output. A copy of descriptor 1 is kept so that it can point
    // to /dev/null during each run and be restored afterwards; the copy has to stay open until the
    // last round.
    const int saved = dup(1);
    const int devnull = open("/dev/null", O_WRONLY);
    for (int round = 0; round < 40; ++round) {
        const std::string rdt = dir.Write("s.rdt", KeywordSoup(rng, 60));
        FuzzFixture f;
        // This document only serves to collect the IDs. The command gets the same definition
        // through its own options and loads it by itself.
        f.doc.LoadResDef(rdt);
        std::vector<std::string> ids;
        for (const auto& p : f.doc.m_Params)
            ids.push_back(p->m_strId);
        for (const auto& p : f.doc.m_Maps)
            ids.push_back(p->m_strId);
        for (const auto& p : f.doc.m_Funcs)
            ids.push_back(p->m_strId);
        for (const auto& p : f.doc.m_Checksums)
            ids.push_back(p->m_strId);
        for (const std::string& id : ids) {
            CliInvocation inv;
            inv.command = "show";
            inv.positional = {id};
            inv.options["--image"] = {image};
            inv.options["--rdt"] = {rdt};
            // Both flushes have to come before their dup2. Without this one, text still in the
            // buffer would vanish into /dev/null; without the one after the run, the command's
            // output would appear on the restored output.
            fflush(stdout);
            dup2(devnull, 1);
            const int rc = CliCommands().at("show").run(inv);
            fflush(stdout);
            dup2(saved, 1);
            // An ID that several items of the soup share names none of them: an input error.
            const bool bShared = std::count(ids.begin(), ids.end(), id) > 1;
            EXPECT_EQ(rc, bShared ? 2 : 0) << id;
        }
    }
    close(devnull);
    close(saved);
}

} // namespace
