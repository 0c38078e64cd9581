// SPDX-License-Identifier: MIT
#pragma once
// The DLLs that only a click needs (Winsock, the IP helper, the shell) are
// delay-loaded: not loaded at start, which keeps the start light, but at
// their first call. Their first user asks for them here first, so that a
// DLL that cannot be loaded is a failure with a clear message rather than
// the delay-load helper's exception.

namespace vekkar {

// Loads `dll` (a system DLL's name) where it is not loaded yet. Throws
// std::runtime_error "<dll> could not be loaded: <reason>" where it cannot be.
void LoadLibraryOnce(const wchar_t* dll);

}  // namespace vekkar
