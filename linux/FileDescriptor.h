// SPDX-License-Identifier: MIT
#pragma once
// The one owner of a file descriptor: closes it when it goes, moves but
// never copies. Closing keeps errno as it was, so that a failure read
// after the owner is gone still names the call that failed.

#include <unistd.h>

#include <cerrno>

namespace vekkar {

class FileDescriptor {
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes the one held, if any, and takes `fd`; errno is kept.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }

    // Closes now and tells whether the close succeeded (errno says why not).
    bool close() noexcept {
        if (fd_ < 0) return true;
        return ::close(release()) == 0;
    }

private:
    int fd_ = -1;
};

}  // namespace vekkar
