// SPDX-License-Identifier: MIT
#include "command-line/Interrupt.h"

#include <signal.h>

namespace vekkar {
namespace {

volatile sig_atomic_t interrupted = 0;

void Note(int) { interrupted = 1; }

}  // namespace

void CatchInterrupt() noexcept {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the wait's poll returns with EINTR
    ::sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested() noexcept { return interrupted != 0; }

}  // namespace vekkar
