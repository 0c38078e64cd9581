#include "wake/FailureLine.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/ScopedSignalBlock.h"

namespace vekkar {
namespace {

// Fewer than PIPE_BUF bytes go into a pipe whole or not at all, so a
// descriptor that polls writable takes the line without blocking.
void WriteIfReady(int fd, std::string_view line) noexcept {
    line = line.substr(0, std::min<std::size_t>(line.size(), PIPE_BUF - 1));
    pollfd ready{fd, POLLOUT, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, 0);
    } while (polled < 0 && errno == EINTR);
    if (polled != 1 || !(ready.revents & POLLOUT)) return;

    const ScopedSignalBlock noPipeSignal(SIGPIPE);
    while (::write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace

void WriteFailureLine(std::string_view reason) noexcept {
    WriteIfReady(STDOUT_FILENO, kFailureLine);
    try {
        std::string diagnosis = "vekkar: wake-up failed: ";
        diagnosis += reason;
        diagnosis += '\n';
        WriteIfReady(STDERR_FILENO, diagnosis);
    } catch (...) {
        // No memory for the reason: the line on standard output is enough.
    }
}

}  // namespace vekkar
