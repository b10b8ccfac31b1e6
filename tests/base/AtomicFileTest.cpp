// Outputs go through a temporary file: an abandoned write leaves the old file and no litter.
#include "base/AtomicFile.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

size_t FileCount(const TempDir& dir) {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Root()))
        (void)e, ++n;
    return n;
}

// File and folder permissions bind every user but root, so a write that must be refused
// runs as an ordinary user: as root, in a child that drops its privileges first. The
// child's exit code: 0 refused with "PATH: Permission denied", 1 written, 2 refused
// otherwise, 3 when privileges cannot be dropped here.
int RefusalAsOrdinaryUser(const std::string& strPath) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string error;
        const bool ok = WriteFileAtomic(strPath, "new", 3, &error);
        _exit(ok ? 1 : error == strPath + ": Permission denied" ? 0 : 2);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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

// A save through a link writes the file at the end of the chain, created in its own folder
// when missing; the links stay links. A loop or a folder that cannot be written is refused
// with the path given.
TEST(AtomicFile, SymbolicLinksAreWrittenThrough) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("sub"));
    const std::string real = dir.Write("real.bin", "old");
    std::filesystem::create_symlink(real, dir.Path("link.bin"));
    std::filesystem::create_symlink("sub/new.bin", dir.Path("dangling.bin")); // relative
    std::filesystem::create_symlink("link.bin", dir.Path("chain.bin"));
    std::filesystem::create_symlink("loop-b", dir.Path("loop-a"));
    std::filesystem::create_symlink("loop-a", dir.Path("loop-b"));
    std::filesystem::create_symlink("missing-folder/x.bin", dir.Path("nowhere.bin"));

    struct Case {
        const char* link;
        std::string target;
        const char* content;
    } cases[] = {
        {"link.bin", real, "new"},
        {"dangling.bin", dir.Path("sub/new.bin"), "created"},
        {"chain.bin", real, "chained"},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(dir.Path(c.link), c.content, strlen(c.content), &error))
            << c.link << ": " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(c.link))) << c.link;
        EXPECT_EQ(TempDir::Read(c.target), c.content) << c.link;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.bin")));

    const std::string loop = dir.Path("loop-a");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(loop, "x", 1, &error));
    EXPECT_EQ(error, loop + ": Too many levels of symbolic links");
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_FALSE(WriteFileAtomic(dir.Path("nowhere.bin"), "x", 1, &error));
    EXPECT_EQ(error, dir.Path("nowhere.bin") + ": No such file or directory");
    EXPECT_EQ(FileCount(dir), 8u); // nothing added beside them
}

TEST(AtomicFile, LinkIntoAReadOnlyFolderIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("locked"));
    std::filesystem::create_symlink("locked/cal.bin", dir.Path("link.bin"));
    chmod(dir.Path("locked").c_str(), 0555);
    chmod(dir.Root().c_str(), 0777);
    const int nResult = RefusalAsOrdinaryUser(dir.Path("link.bin"));
    if (nResult == 3) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("locked")));
}

// A save killed in the middle of a long write leaves the old file and nothing else.
TEST(AtomicFile, KilledWriteLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.Write("cal.bin", "old contents");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CAtomicFile file;
        if (!file.Open(path)) _exit(1);
        const std::string block(4096, 'x');
        file.Write(block);
        (void)!write(ready[1], "w", 1);
        for (int i = 0; i < 100000; ++i) { // until killed
            if (!file.Write(block)) _exit(2);
            usleep(1000);
        }
        _exit(3);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(TempDir::Read(path), "old contents");
    EXPECT_EQ(FileCount(dir), 1u);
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

// Special targets are written in place and never replaced by a regular file.
TEST(AtomicFile, FifoWithAReaderIsWrittenInPlace) {
    TempDir dir;
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteFileAtomic(fifo, "through the pipe", 16));
    char buf[32] = {};
    EXPECT_EQ(read(reader, buf, sizeof buf), 16);
    EXPECT_EQ(std::string(buf), "through the pipe");
    close(reader);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFile, FifoWithoutAReaderFailsAtOnceAndStays) {
    TempDir dir;
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(fifo, "x", 1, &error));
    EXPECT_NE(error.find(fifo), std::string::npos) << error;
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(AtomicFile, LinkToACharacterDeviceWritesTheDevice) {
    // A pseudo-terminal of the test's own stands for a device such as /dev/null.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    TempDir dir;
    const std::string link = dir.Path("device");
    std::filesystem::create_symlink(name, link);
    ASSERT_TRUE(WriteFileAtomic(link, "abc", 3));
    char buf[8] = {};
    ASSERT_EQ(read(master, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(stat(name, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(FileCount(dir), 1u);
    close(slave);
    close(master);
}

TEST(AtomicFile, FolderIsRefused) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.Root().string(), "x", 1, &error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

TEST(AtomicFile, ReadOnlyFileInAWritableFolderIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.Write("protected.bin", "keep me");
    chmod(path.c_str(), 0444);
    chmod(dir.Root().c_str(), 0777);
    const int nResult = RefusalAsOrdinaryUser(path);
    if (nResult == 3) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(TempDir::Read(path), "keep me");
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(AtomicFile, LongestLegalNameCanBeWritten) {
    TempDir dir;
    for (size_t length : {246u, 250u, 255u}) {
        const std::string path = dir.Path(std::string(length, 'n'));
        EXPECT_TRUE(WriteFileAtomic(path, "ok", 2)) << length;
        EXPECT_EQ(TempDir::Read(path), "ok");
    }
    EXPECT_EQ(FileCount(dir), 3u);
}

} // namespace
