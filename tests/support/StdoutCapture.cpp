// SPDX-License-Identifier: MIT
#include "tests/support/StdoutCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vekkar::test_support {

StdoutCapture::StdoutCapture(int fd) : fd_(fd) {
    std::fflush(stdout);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    saved_ = dup(fd_);
    dup2(fds[1], fd_);
    close(fds[1]);
    read_ = fds[0];
}

StdoutCapture::~StdoutCapture() { Finish(); }

std::string StdoutCapture::Finish() {
    std::string text;
    if (read_ < 0) return text;
    std::fflush(stdout);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
    char buffer[4096];
    ssize_t n;
    while ((n = read(read_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(read_);
    read_ = -1;
    return text;
}

}  // namespace vekkar::test_support
