// SPDX-License-Identifier: MIT
#pragma once
// Paths and messages cross the Windows API as UTF-16; the core holds
// UTF-8. Windows only.

#include <string>
#include <string_view>

namespace vekkar {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The system's own text for an error code (GetLastError, WSAGetLastError),
// without its final line break.
std::string SystemMessage(unsigned long error);

}  // namespace vekkar
