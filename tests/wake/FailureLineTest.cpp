// SPDX-License-Identifier: MIT
#include "wake/FailureLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "base/DiagnosticLine.h"
#include "linux/FileDescriptor.h"
#include "tests/support/ScopedGuards.h"
#include "tests/support/StreamCapture.h"

namespace vekkar {
namespace {

using test_support::ScopedHangGuard;
using test_support::ScopedSignalDisposition;
using test_support::StreamCapture;

// Standard output pointed at `fd` for the scope.
class StdoutAt {
public:
    explicit StdoutAt(int fd) : saved_(dup(STDOUT_FILENO)) { dup2(fd, STDOUT_FILENO); }
    ~StdoutAt() { dup2(saved_.get(), STDOUT_FILENO); }
    StdoutAt(const StdoutAt&) = delete;
    StdoutAt& operator=(const StdoutAt&) = delete;

private:
    FileDescriptor saved_;
};

// Both ends of a new pipe, each with its owner.
struct Pipe {
    FileDescriptor read, write;
};
Pipe MakePipe(int flags = 0) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, flags) != 0) return {};
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

TEST(FailureLine, OneLineEachOnStandardOutputAndError) {
    StreamCapture out;
    StreamCapture err(STDERR_FILENO);
    WriteFailureLine("sendto: Network is unreachable");
    EXPECT_EQ(err.Finish(), "vekkar: wake-up failed: sendto: Network is unreachable\n");
    EXPECT_EQ(out.Finish(), "There was an error\r\n");
}

// A line break or an escape in a name (a link's, a folder's from the
// environment) cannot forge a line of its own.
TEST(FailureLine, ControlCharactersAreWrittenEscaped) {
    StreamCapture err(STDERR_FILENO);
    WriteDiagnosticLine("settings in /home/a\nvekkar: forged", "bad\x1b[2J\r\tend\x7f");
    EXPECT_EQ(err.Finish(), "vekkar: settings in /home/a\\nvekkar: forged: bad\\x1b[2J\\r\\tend\\x7f\n");
}

// Outside text is shown as it is where it is printable UTF-8, and escaped
// byte by byte where it is not: a C1 control (CSI, 0x9b, which a terminal
// may obey as ESC [), a stray or missing byte, an overlong or surrogate
// form; a long one is shortened at a character's start, with a mark.
TEST(FailureLine, OnlyPrintableUtf8PassesAsItIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"accents and CJK", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x94\x8c", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x94\x8c"},
        {"a C1 control", "a\xc2\x9b[2J", "a\\xc2\\x9b[2J"},
        {"a stray byte", "a\xff-b", "a\\xff-b"},
        {"a character cut short", "a\xe2\x82", "a\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // The edges of every range: DEL and the C1 controls escaped, the
        // first and last of each printable range as they are.
        {"U+001F, U+0020", "\x1f ", "\\x1f "},
        {"U+007E, U+007F", "~\x7f", "~\\x7f"},
        {"U+0080, the first C1", "\xc2\x80", "\\xc2\\x80"},
        {"U+009F, the last C1", "\xc2\x9f", "\\xc2\\x9f"},
        {"U+00A0, the first after them", "\xc2\xa0", "\xc2\xa0"},
        {"U+07FF, U+0800", "\xdf\xbf\xe0\xa0\x80", "\xdf\xbf\xe0\xa0\x80"},
        {"U+D7FF, and U+E000 after the surrogates", "\xed\x9f\xbf\xee\x80\x80", "\xed\x9f\xbf\xee\x80\x80"},
        {"U+DFFF, the last surrogate", "\xed\xbf\xbf", "\\xed\\xbf\\xbf"},
        {"U+FFFF, U+10000", "\xef\xbf\xbf\xf0\x90\x80\x80", "\xef\xbf\xbf\xf0\x90\x80\x80"},
        {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"an overlong U+007F", "\xc1\xbf", "\\xc1\\xbf"},
        {"an overlong U+07FF", "\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},
    };
    for (const Case& c : cases) {
        std::string line;
        AppendEscaped(line, c.text);
        EXPECT_EQ(line, c.shown) << c.what;
    }
    EXPECT_EQ(Shortened("abc", 3), "abc");
    EXPECT_EQ(Shortened("abcd", 3), "abc...");
    EXPECT_EQ(Shortened("ab\xc3\xa9", 3), "ab...");  // never half a character
}

TEST(FailureLine, PipeWithoutReaderRaisesNoSignal) {
    const ScopedSignalDisposition dflt(SIGPIPE, SIG_DFL);  // the default would kill the process
    Pipe pipe = MakePipe();
    ASSERT_TRUE(pipe.write.valid());
    pipe.read.reset();  // nobody reads
    {
        StreamCapture err(STDERR_FILENO);
        const StdoutAt out(pipe.write.get());
        WriteFailureLine("one");
        WriteFailureLine("two");
    }
    pipe.write.reset();

    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "the signal mask is put back";
}

TEST(FailureLine, FullPipeThatNobodyReadsIsDropped) {
    Pipe pipe = MakePipe(O_NONBLOCK);
    ASSERT_TRUE(pipe.write.valid());
    const std::string filler(4096, 'x');
    std::size_t filled = 0;
    for (ssize_t n; (n = write(pipe.write.get(), filler.data(), filler.size())) > 0;)
        filled += static_cast<std::size_t>(n);
    // Blocking again, as a terminal's or a parent's pipe is.
    fcntl(pipe.write.get(), F_SETFL, fcntl(pipe.write.get(), F_GETFL) & ~O_NONBLOCK);
    {
        const ScopedHangGuard guard(10);
        StreamCapture err(STDERR_FILENO);
        const StdoutAt out(pipe.write.get());
        WriteFailureLine("full");
    }
    pipe.write.reset();
    std::size_t read = 0;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe.read.get(), buffer, sizeof buffer)) > 0;) {
        read += static_cast<std::size_t>(n);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), std::string(static_cast<std::size_t>(n), 'x'));
    }
    EXPECT_EQ(read, filled);
}

TEST(FailureLine, ClosedDescriptorsAreNoFailure) {
    StreamCapture err(STDERR_FILENO);  // keeps the test's own standard error
    const FileDescriptor saved(dup(STDOUT_FILENO));
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    WriteFailureLine("nowhere");
    const bool bothClosed = fcntl(STDOUT_FILENO, F_GETFD) < 0 && fcntl(STDERR_FILENO, F_GETFD) < 0;
    dup2(saved.get(), STDOUT_FILENO);
    err.Finish();
    EXPECT_TRUE(bothClosed);
}

}  // namespace
}  // namespace vekkar
