// SPDX-License-Identifier: MIT
#include "win32-window/Glyphs.h"

#include "window/LinkColour.h"
#include "window/PixelArt.h"

namespace vekkar {

void DrawPixelArt(HDC dc, std::span<const char* const> rows, int x, int y, int scale, GlyphState state) {
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    const Rgb face{GetRValue(system), GetGValue(system), GetBValue(system)};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const char* letters = rows[row];
        for (int column = 0; letters[column] != '\0'; ++column) {
            const char letter = state == GlyphState::Disabled ? pixel_art::InGreys(letters[column]) : letters[column];
            const pixel_art::Colour c = pixel_art::PaletteColour(letter);
            if (!c.opaque) continue;
            const RECT square{x + column * scale, y + static_cast<int>(row) * scale, x + (column + 1) * scale,
                              y + static_cast<int>(row + 1) * scale};
            // Greys stay the system's disabled style; colours follow the face.
            const Rgb drawn =
                state == GlyphState::Disabled ? Rgb{c.red, c.green, c.blue} : ArtColour(face, {c.red, c.green, c.blue});
            SetDCBrushColor(dc, RGB(drawn.red, drawn.green, drawn.blue));
            FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    }
}

}  // namespace vekkar
