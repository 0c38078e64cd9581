// SPDX-License-Identifier: MIT
#pragma once
// A Winsock error as a send's reason says it: the system's own words and
// the number after them, "Network is unreachable (10051)". Windows only.

#include <string>

namespace vekkar {

// FormatMessageW's text for `error`; where the system has none (Wine has
// none for Winsock's numbers), the words of the POSIX error that the
// number stands for, for the errors a send can meet; the bare number
// where neither is known ("error 10099").
std::string SocketErrorText(int error);

}  // namespace vekkar
