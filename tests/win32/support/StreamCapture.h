// SPDX-License-Identifier: MIT
#pragma once
// Points the process's standard output or error at a pipe for the life of
// the object, so that a test can read exactly what was written there.
// Windows only.

#include <windows.h>

#include <string>

#include "win32/OwnedHandle.h"

namespace vekkar::test_support {

class StreamCapture {
public:
    explicit StreamCapture(DWORD which);  // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Puts the stream back and gives what was written meanwhile.
    std::string Finish();

private:
    DWORD which_;
    HANDLE saved_;
    OwnedHandle read_;
    OwnedHandle write_;
    bool finished_ = false;
};

}  // namespace vekkar::test_support
