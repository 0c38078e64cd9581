// SPDX-License-Identifier: MIT
#include "linux/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace vekkar {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) >= 0; }

TEST(FileDescriptor, OneOwnerClosesOnceAndKeepsErrno) {
    int raw;
    {
        FileDescriptor first(open("/dev/null", O_RDONLY));
        raw = first.get();
        ASSERT_TRUE(IsOpen(raw));
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), raw);
        errno = ENETUNREACH;
    }
    EXPECT_EQ(errno, ENETUNREACH) << "closing keeps the failure being reported";
    EXPECT_FALSE(IsOpen(raw));

    FileDescriptor released(open("/dev/null", O_RDONLY));
    const int kept = released.release();
    released.reset();
    EXPECT_TRUE(IsOpen(kept));
    FileDescriptor assigned;
    assigned = FileDescriptor(kept);
    EXPECT_TRUE(assigned.close());
    EXPECT_FALSE(IsOpen(kept));
    EXPECT_TRUE(assigned.close()) << "nothing left to close";
}

}  // namespace
}  // namespace vekkar
