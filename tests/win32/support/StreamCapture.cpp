// SPDX-License-Identifier: MIT
#include "tests/win32/support/StreamCapture.h"

namespace vekkar::test_support {

StreamCapture::StreamCapture(DWORD which) : which_(which), saved_(GetStdHandle(which)) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    CreatePipe(&read, &write, nullptr, 1 << 16);
    read_.reset(read);
    write_.reset(write);
    SetStdHandle(which_, write_.get());
}

StreamCapture::~StreamCapture() { Finish(); }

std::string StreamCapture::Finish() {
    if (finished_) return {};
    finished_ = true;
    SetStdHandle(which_, saved_);
    write_.reset();
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(read_.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
    return text;
}

}  // namespace vekkar::test_support
