// SPDX-License-Identifier: MIT
#pragma once
// A flat picture button that answers the mouse only: it never takes the
// focus, so a click leaves the focus where it was. Its window text is the
// name assistive tools read for the picture; they see it as a button.

#include <windows.h>

#include <span>

namespace vekkar {

// Makes the button as a child of `parent`; a click sends the parent
// WM_COMMAND with `id` and BN_CLICKED. `glyph` must outlive the button.
HWND CreatePictureButton(HWND parent, int id, const wchar_t* name, std::span<const char* const> glyph);

}  // namespace vekkar
