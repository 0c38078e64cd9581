// SPDX-License-Identifier: MIT
#pragma once
// The pixel-art pictures drawn on a Windows device context at any size:
// each device pixel takes the colour of the picture's pixel under it, so
// nothing is blended; the teal background is left as it was.

#include <windows.h>

#include <span>

namespace vekkar {

enum class GlyphState { Normal, Disabled };

// Draws the square picture `rows` (one letter a pixel) `size` device
// pixels across with its top-left corner at x, y, its colours on the
// system's button face by the pictures' rule (ArtColour).
void DrawPixelArt(HDC dc, std::span<const char* const> rows, int x, int y, int size, GlyphState state);

}  // namespace vekkar
