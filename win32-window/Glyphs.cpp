// SPDX-License-Identifier: MIT
#include "win32-window/Glyphs.h"

#include <cstdint>
#include <cstring>
#include <vector>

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
            const Rgb drawn = state == GlyphState::Disabled ? Rgb{c.red, c.green, c.blue}
                                                            : ArtColour(face, {c.red, c.green, c.blue});
            SetDCBrushColor(dc, RGB(drawn.red, drawn.green, drawn.blue));
            FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    }
}

HICON MakeProgramIcon(int size) {
    const std::span<const char* const> rows = pixel_art::kProgramIcon;
    const int n = static_cast<int>(rows.size());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const pixel_art::Colour c =
                pixel_art::PaletteColour(rows[static_cast<std::size_t>(y * n / size)][x * n / size]);
            pixels[static_cast<std::size_t>(y * size + x)] =
                c.opaque ? 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue : 0;
        }
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    header.bV5Height = -size;  // top-down
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof pixels[0]);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace vekkar
