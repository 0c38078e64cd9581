// SPDX-License-Identifier: MIT
#include "wake/FailureLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/support/ScopedGuards.h"
#include "tests/support/StdoutCapture.h"

namespace vekkar {
namespace {

using test_support::ScopedHangGuard;
using test_support::ScopedSignalDisposition;
using test_support::StdoutCapture;

// Standard output pointed at `fd` for the scope.
class StdoutAt {
public:
    explicit StdoutAt(int fd) : saved_(dup(STDOUT_FILENO)) { dup2(fd, STDOUT_FILENO); }
    ~StdoutAt() {
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

TEST(FailureLine, OneLineEachOnStandardOutputAndError) {
    StdoutCapture out;
    StdoutCapture err(STDERR_FILENO);
    WriteFailureLine("sendto: Network is unreachable");
    EXPECT_EQ(err.Finish(), "vekkar: wake-up failed: sendto: Network is unreachable\n");
    EXPECT_EQ(out.Finish(), "There was an error\r\n");
}

TEST(FailureLine, PipeWithoutReaderRaisesNoSignal) {
    const ScopedSignalDisposition dflt(SIGPIPE, SIG_DFL);  // the default would kill the process
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    {
        StdoutCapture err(STDERR_FILENO);
        const StdoutAt out(fds[1]);
        WriteFailureLine("one");
        WriteFailureLine("two");
    }
    close(fds[1]);

    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "the signal mask is put back";
}

TEST(FailureLine, FullPipeThatNobodyReadsIsDropped) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    const std::string filler(4096, 'x');
    std::size_t filled = 0;
    for (ssize_t n; (n = write(fds[1], filler.data(), filler.size())) > 0;) filled += static_cast<std::size_t>(n);
    // Blocking again, as a terminal's or a parent's pipe is.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
    {
        const ScopedHangGuard guard(10);
        StdoutCapture err(STDERR_FILENO);
        const StdoutAt out(fds[1]);
        WriteFailureLine("full");
    }
    close(fds[1]);
    std::size_t read = 0;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        read += static_cast<std::size_t>(n);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), std::string(static_cast<std::size_t>(n), 'x'));
    }
    close(fds[0]);
    EXPECT_EQ(read, filled);
}

TEST(FailureLine, ClosedDescriptorsAreNoFailure) {
    StdoutCapture err(STDERR_FILENO);  // keeps the test's own standard error
    const int saved = dup(STDOUT_FILENO);
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    WriteFailureLine("nowhere");
    const bool bothClosed = fcntl(STDOUT_FILENO, F_GETFD) < 0 && fcntl(STDERR_FILENO, F_GETFD) < 0;
    dup2(saved, STDOUT_FILENO);
    close(saved);
    err.Finish();
    EXPECT_TRUE(bothClosed);
}

}  // namespace
}  // namespace vekkar
