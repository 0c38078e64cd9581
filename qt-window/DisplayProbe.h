// SPDX-License-Identifier: MIT
#pragma once
// Whether the display that Qt is about to connect to answers at all: a
// display server that accepts a connection and never answers would hold
// Qt's start (and the program) for ever. Asked with a bound, before Qt
// connects: for X11 the connection set-up's first reply byte, for Wayland
// the first round trip (wl_display.sync). Plain POSIX; Linux only.

#include <optional>
#include <string>

namespace vekkar {

inline constexpr int kDisplayAnswerWithinMs = 5000;

// What the windowing platform would connect to, from the environment as Qt
// reads it: QT_QPA_PLATFORM first (xcb, wayland; any other platform needs
// no display server), then the session type and the display variables.
struct DisplayToAsk {
    enum class Kind { None, X11, Wayland };
    Kind kind = Kind::None;
    std::string name;  // DISPLAY's or WAYLAND_DISPLAY's value
};
DisplayToAsk DisplayQtWouldUse();

// Nothing where the display answered within `withinMs`, or could not be
// reached at all (Qt then fails at once and says so itself); otherwise
// the line that says which display did not answer:
// "DISPLAY=\":7\" did not answer within 5 s".
std::optional<std::string> UnansweredDisplay(const DisplayToAsk& display, int withinMs = kDisplayAnswerWithinMs);

}  // namespace vekkar
