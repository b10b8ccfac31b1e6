// The batch front end reads the desktop program's settings file. The texts below are what
// QSettings("ZOLK", "Tarvelo") writes into $XDG_CONFIG_HOME/ZOLK/Tarvelo.conf, taken from
// a file the desktop program's settings store produced:
//
//   [Recent%20File%20List]
//   File1="a, b=c.tvp"
//
//   [Settings]
//   ComPortDevice1=/dev/ttyUSB0
//   Level=2                            <- SetNumber: a QVariant int is written as plain text
//   NewProject=-1
//   Odd%20key=5                        <- key characters outside [A-Za-z0-9_-.] are %XX
//   Short=@Variant(\0\0\0\x82\0\x3)    <- a non-int number: version-4.0 data stream
//   TextFont="@ByteArray(\x1\0[x]\nLevel=)"  <- SetRecord: quoted, since it holds '='
#include "cli/DesktopSettings.h"

#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

const char* const kDesktopFile = "[Recent%20File%20List]\n"
                                 "File1=\"a, b=c.tvp\"\n"
                                 "\n"
                                 "[Settings]\n"
                                 "ComPortDevice1=/dev/ttyUSB0\n"
                                 "Level=2\n"
                                 "NewProject=-1\n"
                                 "Odd%20key=5\n"
                                 "Short=@Variant(\\0\\0\\0\\x82\\0\\x3)\n"
                                 "TextFont=\"@ByteArray(\\x1\\0[x]\\nLevel=)\"\n";

std::optional<int32_t> LevelOf(const std::string& text) {
    CMemorySettings settings;
    ReadDesktopSettingsText(text, settings);
    return settings.GetNumber("Level");
}

TEST(DesktopSettings, ReadsWhatTheDesktopProgramWrites) {
    CMemorySettings s;
    ReadDesktopSettingsText(kDesktopFile, s);
    EXPECT_EQ(s.GetNumber("Level"), 2);
    EXPECT_EQ(s.GetNumber("NewProject"), -1);
    EXPECT_EQ(s.GetNumber("Odd key"), 5);
    EXPECT_EQ(s.GetNumber("Short"), 3);
    EXPECT_EQ(s.GetText("ComPortDevice1"), "/dev/ttyUSB0");
    EXPECT_EQ(s.GetNumber("ComPortDevice1"), std::nullopt);
    // The record's '=' and "\n" are part of its bytes, not a second "Level" entry.
    EXPECT_EQ(s.GetRecord("TextFont"),
              (std::vector<uint8_t>{1, 0, '[', 'x', ']', '\n', 'L', 'e', 'v', 'e', 'l', '='}));
    EXPECT_EQ(s.GetNumber("TextFont"), std::nullopt);
    // Only the "Settings" group counts.
    EXPECT_EQ(s.GetText("File1"), std::nullopt);
}

// Each text is one form "Level" may take in the file, by QSettings' reading rules.
TEST(DesktopSettings, LevelInEveryFormQSettingsReads) {
    const struct {
        const char* text;
        std::optional<int32_t> level;
    } cases[] = {
        {"[Settings]\r\nLevel=3\r\n", 3},                 // CR LF lines
        {"\xEF\xBB\xBF[Settings]\nLevel=0\n", 0},         // a UTF-8 mark first
        {"[Settings]\n  Level = 2  \n", 2},               // blanks around
        {"[Settings]\nLevel=\"1\"\n", 1},                 // quoted text
        {"[ Settings ]\nLevel=2 ; the user level\n", 2},  // comment after it
        {"[General]\nSettings\\Level=3\n", std::nullopt}, // not its section
        {"Settings\\Level=3\n", std::nullopt},
        {"[Settings]\nLevel=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x2)\n", 2}, // a QVariant int
        {"[Settings]\nLevel=@Variant(\\0\\0\\0\\x85\\0\\x1)\n", 1},      // a QVariant ushort
        {"[Settings]\nLevel=@ByteArray(\\x2)\n", std::nullopt},          // a record, no number
        {"[Settings]\nLevel=@@2\n", std::nullopt},                       // the text "@2"
        {"[Settings]\nLevel=2,3\n", std::nullopt},                       // a list
        {"[Settings]\nLevel=2.0\n", std::nullopt},
        {"[Settings]\nLevel=0x2\n", std::nullopt},
        {"[Settings]\nLevel=4294967298\n", std::nullopt}, // beyond 32 bits
        {"[Settings]\n;Level=3\n", std::nullopt},         // a comment line
        {"[Other]\nLevel=3\n", std::nullopt},
        {"[Settings]\nlevel=3\n", std::nullopt},      // keys keep their case
        {"[Settings]\nLevel=1\nLevel=3\n", 3},        // the later one wins
        {"[Settings]\nSub\\Level=3\n", std::nullopt}, // a subgroup's key
        {"[Settings]\nLevel=\"2\n", 2},               // an unclosed quote
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelOf(c.text), c.level) << c.text;
}

// The user's own file wins over the organisation-wide and the system-wide files.
TEST(DesktopSettings, UserFileWinsOverTheFallbacks) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path("user/ZOLK"));
    std::filesystem::create_directories(dir.Path("sys/ZOLK"));
    dir.Write("sys/ZOLK/Tarvelo.conf", "[Settings]\nLevel=0\nNewProject=4\nMapMode=2\n");
    dir.Write("user/ZOLK.conf", "[Settings]\nLevel=1\nNewProject=5\n");
    dir.Write("user/ZOLK/Tarvelo.conf", "[Settings]\nLevel=3\n");
    const char* oldHome = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", dir.Path("user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", dir.Path("sys").c_str(), 1);
    CMemorySettings s;
    LoadDesktopSettings(s);
    EXPECT_EQ(s.GetNumber("Level"), 3);
    EXPECT_EQ(s.GetNumber("NewProject"), 5);
    EXPECT_EQ(s.GetNumber("MapMode"), 2);
    unsetenv("XDG_CONFIG_DIRS");
    if (oldHome)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
