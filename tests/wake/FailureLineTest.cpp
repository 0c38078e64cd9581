#include "wake/FailureLine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "tests/support/StdoutCapture.h"
#include "wake/SendWakeFrame.h"

namespace vekkar {
namespace {

// Runs `body` with standard output set up by `prepare`, then puts it back.
template <typename Prepare, typename Body>
void WithStdout(Prepare prepare, Body body) {
    const int saved = dup(STDOUT_FILENO);
    prepare();
    body();
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

TEST(FailureLine, IsWrittenWhole) {
    testing::StdoutCapture capture;
    WriteFailureLine();
    EXPECT_EQ(capture.Finish(), "There was an error\r\n");
}

TEST(FailureLine, ClosedStdoutIsNoFailure) {
    WithStdout([] { close(STDOUT_FILENO); },
               [] { EXPECT_EQ(SendWakeFrame("short"), WakeOutcome::Failed); });
}

TEST(FailureLine, PipeWithoutReaderRaisesNoSignal) {
    struct sigaction previous{};
    struct sigaction dflt{};
    dflt.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dflt, &previous);  // the default would kill the process

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    WithStdout([&] { dup2(fds[1], STDOUT_FILENO); },
               [] {
                   EXPECT_EQ(SendWakeFrame("short"), WakeOutcome::Failed);
                   EXPECT_EQ(SendWakeFrame("also short"), WakeOutcome::Failed);
               });
    close(fds[1]);

    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "the signal mask is put back";
    sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace
}  // namespace vekkar
