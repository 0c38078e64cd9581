// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vekkar {

void OpenClosedStandardDescriptors() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is the closed one; anything else is let go.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

}  // namespace vekkar
