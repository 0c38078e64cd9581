// SPDX-License-Identifier: MIT
#pragma once
// The window's DPI where the system can tell it per monitor (Windows 10
// 1607 and later), and the system's DPI on older ones (Windows 7 SP1, 8.1):
// the per-monitor functions are looked up when first needed, never
// imported, so that an older system still starts the program.

#include <windows.h>

namespace vekkar {

// The DPI that `window` is drawn at.
UINT WindowDpi(HWND window);

// AdjustWindowRectEx at `dpi`.
void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, UINT dpi);

// The system's message font, as for a window at `dpi`.
LOGFONTW MessageFontForDpi(UINT dpi);

}  // namespace vekkar
