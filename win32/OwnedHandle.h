// SPDX-License-Identifier: MIT
#pragma once
// The one owner of a Windows handle: closes it when it goes, moves but
// never copies. Closing keeps the last error as it was, so that a failure
// read after the owner is gone still names the call that failed.
// Windows only.

#include <windows.h>

namespace vekkar {

class OwnedHandle {
public:
    OwnedHandle() noexcept = default;
    explicit OwnedHandle(HANDLE handle) noexcept : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    HANDLE get() const noexcept { return handle_; }
    bool valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

    HANDLE release() noexcept {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

    void reset(HANDLE handle = INVALID_HANDLE_VALUE) noexcept {
        if (valid()) {
            const DWORD saved = GetLastError();
            CloseHandle(handle_);
            SetLastError(saved);
        }
        handle_ = handle;
    }

    // Closes now and tells whether the close succeeded.
    bool close() noexcept { return !valid() || CloseHandle(release()) != 0; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace vekkar
