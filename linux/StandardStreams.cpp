// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "linux/ScopedSignalBlock.h"

namespace vekkar {

void OpenClosedStandardDescriptors() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is the closed one; anything else is let go.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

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

std::string WriteAnswer(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            try {
                return std::strerror(written < 0 ? errno : EIO);
            } catch (...) {
                return "write error";
            }
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace vekkar
