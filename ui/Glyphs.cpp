#include "ui/Glyphs.h"

#include <QImage>
#include <QPixmap>

#include <span>

namespace vekkar {
namespace {

// One letter a pixel, in the 16 colours of the classic palette; the teal
// background ('t', also the bottom-left pixel) is drawn transparent.
QRgb PaletteColour(char letter) {
    switch (letter) {
        case 'k': return qRgb(0x00, 0x00, 0x00);  // black
        case 'r': return qRgb(0x80, 0x00, 0x00);  // maroon
        case 'g': return qRgb(0x00, 0x80, 0x00);  // green
        case 'o': return qRgb(0x80, 0x80, 0x00);  // olive
        case 'n': return qRgb(0x00, 0x00, 0x80);  // navy
        case 'p': return qRgb(0x80, 0x00, 0x80);  // purple
        case 'd': return qRgb(0x80, 0x80, 0x80);  // grey
        case 's': return qRgb(0xC0, 0xC0, 0xC0);  // silver
        case 'R': return qRgb(0xFF, 0x00, 0x00);  // red
        case 'G': return qRgb(0x00, 0xFF, 0x00);  // lime
        case 'Y': return qRgb(0xFF, 0xFF, 0x00);  // yellow
        case 'B': return qRgb(0x00, 0x00, 0xFF);  // blue
        case 'M': return qRgb(0xFF, 0x00, 0xFF);  // fuchsia
        case 'C': return qRgb(0x00, 0xFF, 0xFF);  // aqua
        case 'w': return qRgb(0xFF, 0xFF, 0xFF);  // white
        default: return qRgba(0x00, 0x80, 0x80, 0x00);  // teal, transparent
    }
}

// The same picture in greys, for the disabled state.
char InGreys(char letter) {
    switch (letter) {
        case 'k': case 'n': return 'd';
        case 'w': return 's';
        case 't': return 't';
        default: return 's';
    }
}

constexpr const char* kFloppy[] = {
    "tttttttttttttttttt",
    "tkkkkkkkkkkkkkkktt",
    "tknnwwwwwwwwwwnkkt",
    "tknnwwwwwwwwwwnnkt",
    "tknnwwwwwwwwwwnnkt",
    "tknnwwwwwwwwwwnnkt",
    "tknnwwwwwwwwwwnnkt",
    "tknnssssssssssnnkt",
    "tknnnnnnnnnnnnnnkt",
    "tknnnnnnnnnnnnnnkt",
    "tknnnsssssssssnnkt",
    "tknnnsssssnnssnnkt",
    "tknnnsssssnnssnnkt",
    "tknnnsssssnnssnnkt",
    "tknnnsssssnnssnnkt",
    "tknnnsssssssssnnkt",
    "tkkkkkkkkkkkkkkkkt",
    "tttttttttttttttttt",
};

constexpr const char* kGlasses[] = {
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttkkkktkktkkkkttt",
    "kkkwwddkkkkwwddkkk",
    "ttkwdddkttkwdddktt",
    "ttkddddkttkddddktt",
    "tttkkkkttttkkkkttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
    "tttttttttttttttttt",
};

constexpr const char* kProgramIcon[] = {
    "tttttttttttttttt",
    "tkkkkkkkkkkkkkkt",
    "tknnnnnGGnnnnnkt",
    "tknnnnGGGGnnnnkt",
    "tknnnGnGGnGnnnkt",
    "tknnGnnGGnnGnnkt",
    "tknnGnnGGnnGnnkt",
    "tknnGnnnnnnGnnkt",
    "tknnnGnnnnGnnnkt",
    "tknnnnGGGGnnnnkt",
    "tknnnnnnnnnnnnkt",
    "tkkkkkkkkkkkkkkt",
    "ttttttddddtttttt",
    "ttttkkkkkkkktttt",
    "tttttttttttttttt",
    "tttttttttttttttt",
};

// Each pixel becomes a square of scale x scale, so the picture stays sharp.
QPixmap Render(std::span<const char* const> rows, int scale, bool greys = false) {
    const int size = static_cast<int>(rows.size());
    QImage image(size * scale, size * scale, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char letter = rows[static_cast<std::size_t>(y / scale)][x / scale];
            image.setPixel(x, y, PaletteColour(greys ? InGreys(letter) : letter));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon Icon(std::span<const char* const> rows, bool withGreys) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(Render(rows, scale), QIcon::Normal);
        if (withGreys) icon.addPixmap(Render(rows, scale, true), QIcon::Disabled);
    }
    return icon;
}

}  // namespace

QIcon FloppyGlyph() { return Icon(kFloppy, true); }

QIcon GlassesGlyph() { return Icon(kGlasses, false); }

QIcon ProgramIcon() {
    QIcon icon;
    for (const int scale : {1, 2, 4}) {
        QPixmap p = Render(kProgramIcon, scale);
        p.setDevicePixelRatio(1);  // one size for each of 16, 32 and 64 pixels
        icon.addPixmap(p);
    }
    return icon;
}

}  // namespace vekkar
