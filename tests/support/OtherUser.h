// SPDX-License-Identifier: MIT
#pragma once
// Runs a piece of a test as an ordinary user (nobody, 65534), where the
// test runs as real root; root inside a user namespace cannot switch.

#include <sys/types.h>

#include <functional>
#include <optional>

namespace vekkar::test_support {

inline constexpr uid_t kNobody = 65534;

// True when this process may give files away and become another user.
bool CanBecomeOtherUser();

// Runs `body` in a child process as kNobody and gives its exit code
// (the body's result; 125 when the switch failed, 126 when it was killed
// by a signal or threw). Nothing when the switch cannot be made here.
std::optional<int> RunAsNobody(const std::function<int()>& body);

}  // namespace vekkar::test_support
