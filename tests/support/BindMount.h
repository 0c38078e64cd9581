// SPDX-License-Identifier: MIT
#pragma once
// A file or folder bound over another, as a container's volume of one
// file is, in a mount namespace of the process's own so that nothing
// outside the process sees it. Single-threaded only.

#include <string>

namespace vekkar::test_support {

class BindMount {
public:
    BindMount(const std::string& source, const std::string& target);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

private:
    std::string target_;
    bool ok_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support
