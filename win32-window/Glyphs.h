// SPDX-License-Identifier: MIT
#pragma once
// The pixel-art pictures drawn on a Windows device context: each picture
// pixel becomes a square of `scale` device pixels, so nothing is blended;
// the teal background is left as it was.

#include <windows.h>

#include <span>

namespace vekkar {

enum class GlyphState { Normal, Disabled };

// Draws `rows` (one letter a pixel) with its top-left corner at x, y, its
// colours on the system's button face by the pictures' rule (ArtColour).
void DrawPixelArt(HDC dc, std::span<const char* const> rows, int x, int y, int scale, GlyphState state);

}  // namespace vekkar
