// SPDX-License-Identifier: MIT
#pragma once
// Every text the windows show the user, and how the composed ones are put
// together, written once for both. UTF-8; each window turns it into its
// toolkit's text and appends the box's "." (see ErrorBoxMessage).

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "wake/FailureLine.h"

namespace vekkar {

// A failed wake-up: the same words as the line on standard output.
inline constexpr std::string_view kWakeFailedMessage = kFailureMessage;
// A changed IP field with a blank place, which may not be left.
inline constexpr std::string_view kIncompleteIpMessage = "Invalid input value.  Use escape key to abandon changes";

// The program's installed name: where the system does not tell the
// program's path, the error boxes' title is formed from it.
inline constexpr std::string_view kInstalledProgramName = "vekkar";

// A save that did not reach the file: "Unable to write to <path>", or
// "Unable to write to the settings file" where no path can be named.
std::string SaveFailedMessage(const std::optional<std::string>& path);

// A failure whose message is already the user's text; its detail, where
// there is one, is shown under the message.
class UserFailure : public std::runtime_error {
public:
    explicit UserFailure(std::string_view message, std::string detail = {})
        : std::runtime_error(std::string(message)), detail_(std::move(detail)) {}
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// What the error box says for `failure`, as it left an event handler: a
// failed save names its file (SaveFailedMessage), any other failure shows
// its own message, and one that is no std::exception shows nothing.
std::string FailureMessage(const std::exception_ptr& failure);

// What the box shows under the message: a UserFailure's detail (the
// reason of a failed wake-up), or nothing.
std::string FailureDetail(const std::exception_ptr& failure);

// Runs `action`, an event handler's work; a failure that leaves it goes to
// `show(message, detail)`, the window's error box, with FailureMessage
// and FailureDetail. Gives false when there was one.
template <class Action, class Show>
bool RunShowingFailures(Action&& action, Show&& show) {
    try {
        action();
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        show(FailureMessage(failure), FailureDetail(failure));
    }
    return false;
}

}  // namespace vekkar
