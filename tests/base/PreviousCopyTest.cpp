// The copy of a file as it was before the session first saved over it: would catch a copy
// made again (and the old content lost) on a later save, the same file spelt two ways
// copied twice, a copy made of a file the session itself created, a FIFO read as if it
// were a file, and a copy that could not be made reported as success.
#include "base/PreviousCopy.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

TEST(PreviousCopies, TheFirstSaveOfASessionKeepsTheFileAsItWasOnce) {
    TempDir dir;
    const std::string strPath = dir.Write("TUNE.bin", "stock");
    dir.Write("TUNE.bin~", "older copy");
    CPreviousCopies copies;
    ASSERT_TRUE(copies.KeepBeforeSave(strPath));
    EXPECT_EQ(TempDir::Read(strPath + "~"), "stock");
    dir.Write("TUNE.bin", "first save");
    // The same file named another way is the same file.
    std::filesystem::create_directory(dir.Path("sub"));
    ASSERT_TRUE(copies.KeepBeforeSave(dir.Path("sub/../TUNE.bin")));
    EXPECT_EQ(TempDir::Read(strPath + "~"), "stock");
    // Another session keeps what it found.
    CPreviousCopies next;
    ASSERT_TRUE(next.KeepBeforeSave(strPath));
    EXPECT_EQ(TempDir::Read(strPath + "~"), "first save");
}

TEST(PreviousCopies, NothingIsCopiedOfAFileTheSessionCreatedOrOfAFifo) {
    TempDir dir;
    CPreviousCopies copies;
    const std::string strNew = dir.Path("NEW.bin");
    ASSERT_TRUE(copies.KeepBeforeSave(strNew));
    dir.Write("NEW.bin", "written by this session");
    ASSERT_TRUE(copies.KeepBeforeSave(strNew));
    EXPECT_FALSE(std::filesystem::exists(strNew + "~"));
    const std::string strFifo = dir.Path("pipe");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    ASSERT_TRUE(copies.KeepBeforeSave(strFifo)); // would block if it were read
    EXPECT_FALSE(std::filesystem::exists(strFifo + "~"));
}

TEST(PreviousCopies, ACopyThatCannotBeMadeIsAFailureWithItsReason) {
    TempDir dir;
    const std::string strPath = dir.Write("TUNE.rdt", "definition");
    std::filesystem::create_directory(strPath + "~"); // a folder where the copy goes
    CPreviousCopies copies;
    std::string strError;
    EXPECT_FALSE(copies.KeepBeforeSave(strPath, &strError));
    EXPECT_NE(strError.find("TUNE.rdt~"), std::string::npos) << strError;
    // Not marked as done: the next save tries again.
    std::filesystem::remove(strPath + "~");
    EXPECT_TRUE(copies.KeepBeforeSave(strPath));
    EXPECT_EQ(TempDir::Read(strPath + "~"), "definition");
}
