// SPDX-License-Identifier: MIT
#include "linux/ScopedSignalBlock.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace vekkar {

ScopedSignalBlock::ScopedSignalBlock(int signal) noexcept {
    sigemptyset(&only_);
    sigaddset(&only_, signal);
    pthread_sigmask(SIG_BLOCK, &only_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, signal) == 1;
}

ScopedSignalBlock::~ScopedSignalBlock() {
    const int saved = errno;
    if (!wasPending_) {
        const timespec now{0, 0};
        while (sigtimedwait(&only_, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved;
}

}  // namespace vekkar
