// A read error in the middle of an image is no end of file: the load fails with the file's
// name and the system's reason, and nothing of the file is loaded. This program's own read()
// stands in for the system's, failing with EIO after 4096 bytes of an armed descriptor.
#include "../support/TempDir.h"
#include "base/MemorySet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t g_nFailingInode = 0; // reads of this file fail after 4096 bytes
size_t g_nDelivered = 0;

} // namespace

extern "C" ssize_t read(int fd, void* pBuffer, size_t nBytes) {
    using ReadFn = ssize_t (*)(int, void*, size_t);
    static ReadFn s_pRealRead = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
    struct stat st {};
    if (g_nFailingInode != 0 && fstat(fd, &st) == 0 && st.st_ino == g_nFailingInode) {
        if (g_nDelivered >= 4096) {
            errno = EIO;
            return -1;
        }
        nBytes = std::min(nBytes, 4096 - g_nDelivered);
        const ssize_t n = s_pRealRead(fd, pBuffer, nBytes);
        if (n > 0) g_nDelivered += static_cast<size_t>(n);
        return n;
    }
    return s_pRealRead(fd, pBuffer, nBytes);
}

namespace {

TEST(ImageReadErrorTest, AnImageThatCannotBeReadIsNotLoaded) {
    TempDir dir;
    const std::string good = dir.WriteBytes("good.bin", std::vector<uint8_t>(8192, 0x11));
    const std::string bad = dir.WriteBytes("bad.bin", std::vector<uint8_t>(8192, 0x22));
    struct stat st {};
    ASSERT_EQ(stat(bad.c_str(), &st), 0);

    for (bool bFirst : {true, false}) {
        CMemorySet memory;
        if (!bFirst) {
            ASSERT_EQ(memory.LoadMemory(good), LOAD_MEMORY_DONE);
        }
        g_nFailingInode = st.st_ino;
        g_nDelivered = 0;
        EXPECT_EQ(memory.LoadMemory(bad), LOAD_MEMORY_READ_ERROR);
        g_nFailingInode = 0;
        EXPECT_EQ(g_nDelivered, 4096u) << "the fault was never reached";
        EXPECT_EQ(memory.m_strLastError, bad + ": Input/output error");
        EXPECT_EQ(memory.m_nCount, bFirst ? 0 : 1);
        EXPECT_TRUE(memory.m_Image[memory.m_nCount].m_strPath.empty());
    }
}

} // namespace
