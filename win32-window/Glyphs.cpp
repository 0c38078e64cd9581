// SPDX-License-Identifier: MIT
#include "win32-window/Glyphs.h"

#include "window/LinkColour.h"
#include "window/PixelArt.h"

namespace vekkar {

void DrawPixelArt(HDC dc, std::span<const char* const> rows, int x, int y, int size, GlyphState state) {
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    const Rgb face{GetRValue(system), GetGValue(system), GetBValue(system)};
    const int n = static_cast<int>(rows.size());
    // Picture pixel i covers the device pixels from its first to the next one's.
    const auto edge = [n, size](int i) { return pixel_art::FirstDevicePixelOf(i, n, size); };
    for (int row = 0; row < n; ++row) {
        const char* letters = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < n; ++column) {
            const char letter = state == GlyphState::Disabled ? pixel_art::InGreys(letters[column]) : letters[column];
            const pixel_art::Colour c = pixel_art::PaletteColour(letter);
            if (!c.opaque) continue;
            const RECT square{x + edge(column), y + edge(row), x + edge(column + 1), y + edge(row + 1)};
            // Greys stay the system's disabled style; colours follow the face.
            const Rgb drawn =
                state == GlyphState::Disabled ? Rgb{c.red, c.green, c.blue} : ArtColour(face, {c.red, c.green, c.blue});
            SetDCBrushColor(dc, RGB(drawn.red, drawn.green, drawn.blue));
            FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    }
}

}  // namespace vekkar
