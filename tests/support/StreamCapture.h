// SPDX-License-Identifier: MIT
#pragma once
// Points a file descriptor (standard output by default, or standard
// error) at a pipe for the lifetime of the object, so a test can read
// exactly the bytes written to it.

#include <unistd.h>

#include <string>

#include "linux/FileDescriptor.h"

namespace vekkar::test_support {

class StreamCapture {
public:
    explicit StreamCapture(int fd = STDOUT_FILENO);
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Puts the descriptor back and gives what was written meanwhile.
    std::string Finish();

private:
    int fd_;
    FileDescriptor saved_;
    FileDescriptor read_;
};

}  // namespace vekkar::test_support
