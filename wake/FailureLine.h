// SPDX-License-Identifier: MIT
#pragma once
// What a failed wake-up writes: one line on standard output, and one with
// its reason on standard error.

#include <string_view>

namespace vekkar {

inline constexpr std::string_view kFailureMessage = "There was an error";
inline constexpr std::string_view kFailureLine = "There was an error\r\n";
static_assert(kFailureLine.substr(0, kFailureMessage.size()) == kFailureMessage);

// Writes kFailureLine to standard output, then
// "vekkar: wake-up failed: <reason>\n" to standard error. Each line goes
// out in one write, and only when its descriptor can take it at once;
// otherwise it is dropped (a closed descriptor, a full pipe that nobody
// reads). Never fails, never blocks, and raises no SIGPIPE.
void WriteFailureLine(std::string_view reason) noexcept;

}  // namespace vekkar
