// SPDX-License-Identifier: MIT
#include "command-line/Interrupt.h"

#include <windows.h>

#include <atomic>

namespace vekkar {
namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI Note(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}

}  // namespace

void CatchInterrupt() noexcept { SetConsoleCtrlHandler(Note, TRUE); }

bool InterruptRequested() noexcept { return interrupted; }

}  // namespace vekkar
