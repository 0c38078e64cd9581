// SPDX-License-Identifier: MIT
#pragma once
// The argument signatures that the AT-SPI interfaces declare for the
// methods Qt's bridge answers on the accessible objects' paths, written
// from the interfaces' published descriptions (at-spi2-core's xml/ and
// D-Bus's standard Properties interface). Qt's bridge reads a
// call's arguments by position and by value, whatever the message holds:
// a call of another signature, or one with arguments missing, must never
// reach it.

#include <optional>
#include <string_view>

namespace vekkar {

// The declared signature of `interface`.`member`, or nothing where the
// table does not know the method.
std::optional<std::string_view> DeclaredSignature(std::string_view interface, std::string_view member);

}  // namespace vekkar
