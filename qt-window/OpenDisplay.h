// SPDX-License-Identifier: MIT
#pragma once
// The start of Qt's windowing platform, which needs a display: where none
// can be opened, the program says so in one line instead of Qt's abort.

#include <QApplication>
#include <memory>
#include <optional>

namespace vekkar {

// The application, on a display. Where the platform cannot start (no
// DISPLAY or WAYLAND_DISPLAY, or one that cannot be reached), writes
// "vekkar: cannot open the display: DISPLAY=..., WAYLAND_DISPLAY=..." on
// standard error and ends the process with exit status 1, with no core
// dump and no other line; where the display does not answer within
// kDisplayAnswerWithinMs, the same with which display did not answer. With `quietStatus`, it ends with that status
// instead and says nothing (a command's lines are written already). Qt's
// own messages of a start that succeeds go out as usual, once it has
// succeeded.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, std::optional<int> quietStatus = std::nullopt);

}  // namespace vekkar
