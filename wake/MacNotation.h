// SPDX-License-Identifier: MIT
#pragma once
// Recognises the usual ways of writing a MAC address, so that they wake the
// machine they name rather than being decoded by position.

#include <optional>
#include <string>
#include <string_view>

#include "wake/WakeFrame.h"

namespace vekkar {

// With surrounding blanks (spaces and tabs) removed, accepts exactly:
//   001A2B3C4D5E        twelve hex digits
//   00:1A:2B:3C:4D:5E   six pairs joined by ':'
//   00-1A-2B-3C-4D-5E   six pairs joined by '-'
//   001A.2B3C.4D5E      three groups of four joined by '.'
// and gives the twelve hex digits in order. Any other text gives nothing.
std::optional<std::string> RecogniseMacNotation(std::string_view text);

// The frame that a typed MAC text wakes: a usual notation frames the
// digits it names, any other text is decoded by position, exactly as
// typed (BuildWakeFrame). No socket, no output. Throws std::out_of_range
// for a text that is neither and shorter than twelve characters.
WakeFrame FrameForMacText(std::string_view text);

}  // namespace vekkar
