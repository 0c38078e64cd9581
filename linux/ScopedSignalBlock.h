// SPDX-License-Identifier: MIT
#pragma once
// Holds back one synchronous signal (SIGPIPE, SIGXFSZ) in the calling
// thread for a scope, so that a failed write is only a failed write. A
// signal that the scope itself raised is taken off the pending set again
// and never delivered; the thread's mask and the process's dispositions
// are as they were afterwards.

#include <signal.h>

namespace vekkar {

class ScopedSignalBlock {
public:
    explicit ScopedSignalBlock(int signal) noexcept;
    ~ScopedSignalBlock();
    ScopedSignalBlock(const ScopedSignalBlock&) = delete;
    ScopedSignalBlock& operator=(const ScopedSignalBlock&) = delete;

private:
    sigset_t only_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

}  // namespace vekkar
