#pragma once
// The one line a failed wake-up writes to standard output.

#include <string_view>

namespace vekkar {

inline constexpr std::string_view kFailureMessage = "There was an error";
inline constexpr std::string_view kFailureLine = "There was an error\r\n";
static_assert(kFailureLine.substr(0, kFailureMessage.size()) == kFailureMessage);

// Writes the line to standard output in one write. Never fails and never
// stops the program: with no standard output the line is dropped, and a
// pipe whose reader has gone raises no SIGPIPE.
void WriteFailureLine() noexcept;

}  // namespace vekkar
