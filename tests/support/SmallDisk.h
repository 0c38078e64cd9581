// SPDX-License-Identifier: MIT
#pragma once
// A tiny file system (tmpfs) mounted over a folder in a mount namespace of
// the process's own, so that a test can fill it. Single-threaded only.

#include <string>

namespace vekkar::test_support {

class SmallDisk {
public:
    SmallDisk(const std::string& folder, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

    // Writes a filler file until the disk takes no more.
    void Fill();

private:
    std::string folder_;
    bool ok_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support
