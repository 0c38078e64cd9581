// SPDX-License-Identifier: MIT
#pragma once
// Points file descriptor 1 (or another one) at a pipe for the lifetime of
// the object, so a test can read exactly the bytes written to it.

#include <string>

namespace vekkar::test_support {

class StdoutCapture {
public:
    explicit StdoutCapture(int fd = 1);
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Puts the descriptor back and gives what was written meanwhile.
    std::string Finish();

private:
    int fd_;
    int saved_ = -1;
    int read_ = -1;
};

}  // namespace vekkar::test_support
