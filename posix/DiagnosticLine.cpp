// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix/ScopedSignalBlock.h"

namespace vekkar {

// Fewer than PIPE_BUF bytes go into a pipe whole or not at all, so a
// descriptor that polls writable takes the line without blocking.
void WriteLineIfReady(StandardStream stream, std::string_view line) noexcept {
    const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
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

}  // namespace vekkar
