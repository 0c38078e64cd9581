// SPDX-License-Identifier: MIT
#pragma once
// "<what>: <the system's reason for errno>", for the helpers' Why().

#include <cerrno>
#include <cstring>
#include <string>

namespace vekkar::test_support {

inline std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace vekkar::test_support
