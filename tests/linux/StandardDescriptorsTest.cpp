// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vekkar {
namespace {

bool IsDevNull(int fd) {
    struct stat st = {};
    struct stat null = {};
    return fstat(fd, &st) == 0 && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev && S_ISCHR(st.st_mode);
}

// In a child, as `vekkar >&- 2>&-` starts: closed descriptors get
// /dev/null, open ones are left as they are, and the next file opened
// cannot take 1 or 2.
TEST(StandardDescriptors, ClosedOnesGetDevNull) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int keep = dup(STDIN_FILENO);
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        OpenClosedStandardDescriptors();
        const int next = open("/dev/zero", O_RDONLY);
        const bool ok = IsDevNull(STDOUT_FILENO) && IsDevNull(STDERR_FILENO) && next > 2 &&
                        (fcntl(STDOUT_FILENO, F_GETFL) & O_ACCMODE) == O_WRONLY && keep > 2;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vekkar
