// Outputs go through a temporary file: an abandoned write leaves the old file and no litter.
#include "base/AtomicFile.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

size_t FileCount(const TempDir& dir) {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Root()))
        (void)e, ++n;
    return n;
}

TEST(AtomicFile, AbandonedWriteKeepsTheOldFile) {
    TempDir dir;
    std::string path = dir.Write("cal.bin", "old contents");
    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.Write("new", 3));
    } // destroyed without Commit
    EXPECT_EQ(TempDir::Read(path), "old contents");
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFile, CommitReplacesAndKeepsPermissions) {
    TempDir dir;
    std::string path = dir.Write("cal.bin", "old");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(path, "new", 3));
    EXPECT_EQ(TempDir::Read(path), "new");
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFile, SymlinkTargetIsReplacedAndTheLinkStays) {
    TempDir dir;
    std::string target = dir.Write("real.bin", "old");
    std::filesystem::create_symlink(target, dir.Path("link.bin"));
    ASSERT_TRUE(WriteFileAtomic(dir.Path("link.bin"), "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.bin")));
    EXPECT_EQ(TempDir::Read(target), "new");
}

TEST(ReadWholeFile, RefusesFoldersAndOversizedFiles) {
    TempDir dir;
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir.Root().string(), data, 100, &error));
    std::string path = dir.Write("big", std::string(200, 'x'));
    EXPECT_FALSE(ReadWholeFile(path, data, 100, &error));
    EXPECT_TRUE(ReadWholeFile(path, data, 100, &error, true));
    EXPECT_EQ(data.size(), 100u);
}

} // namespace
