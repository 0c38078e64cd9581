// SPDX-License-Identifier: MIT
#pragma once
// Process settings that a test changes for a while and must put back even
// when an assertion ends it early.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vekkar::test_support {

// The signal's disposition, set for the scope.
class ScopedSignalDisposition {
public:
    ScopedSignalDisposition(int signal, void (*handler)(int)) : signal_(signal) {
        struct sigaction wanted = {};
        wanted.sa_handler = handler;
        sigaction(signal_, &wanted, &previous_);
    }
    ~ScopedSignalDisposition() { sigaction(signal_, &previous_, nullptr); }
    ScopedSignalDisposition(const ScopedSignalDisposition&) = delete;
    ScopedSignalDisposition& operator=(const ScopedSignalDisposition&) = delete;

private:
    int signal_;
    struct sigaction previous_ = {};
};

// The soft limit on the size of files this process writes.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// A SIGALRM after `seconds` ends a test that would otherwise hang.
class ScopedHangGuard {
public:
    explicit ScopedHangGuard(unsigned seconds) : dflt_(SIGALRM, SIG_DFL) { alarm(seconds); }
    ~ScopedHangGuard() { alarm(0); }
    ScopedHangGuard(const ScopedHangGuard&) = delete;
    ScopedHangGuard& operator=(const ScopedHangGuard&) = delete;

private:
    ScopedSignalDisposition dflt_;
};

}  // namespace vekkar::test_support
