// SPDX-License-Identifier: MIT
#include "tests/support/StreamCapture.h"

#include <fcntl.h>

#include <cstdio>

namespace vekkar::test_support {

StreamCapture::StreamCapture(int fd) : fd_(fd) {
    std::fflush(stdout);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const FileDescriptor write(fds[1]);
    read_.reset(fds[0]);
    saved_.reset(dup(fd_));
    dup2(write.get(), fd_);
}

StreamCapture::~StreamCapture() { Finish(); }

std::string StreamCapture::Finish() {
    std::string text;
    if (!read_.valid()) return text;
    std::fflush(stdout);
    dup2(saved_.get(), fd_);
    saved_.reset();
    char buffer[4096];
    ssize_t n;
    while ((n = read(read_.get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    read_.reset();
    return text;
}

}  // namespace vekkar::test_support
