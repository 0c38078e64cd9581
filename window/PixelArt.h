// SPDX-License-Identifier: MIT
#pragma once
// The window's pictures as 16-colour pixel art, one letter a pixel, for
// both windows to draw: each device pixel takes the colour of the
// picture's pixel under it, so that no colour is ever blended.

namespace vekkar::pixel_art {

struct Colour {
    unsigned char red, green, blue;
    bool opaque;  // false for the teal background, drawn transparent
};

// One letter a pixel, in the 16 colours of the classic palette; the teal
// background ('t', also the bottom-left pixel) is drawn transparent.
constexpr Colour PaletteColour(char letter) {
    switch (letter) {
        case 'k': return {0x00, 0x00, 0x00, true};  // black
        case 'r': return {0x80, 0x00, 0x00, true};  // maroon
        case 'g': return {0x00, 0x80, 0x00, true};  // green
        case 'o': return {0x80, 0x80, 0x00, true};  // olive
        case 'n': return {0x00, 0x00, 0x80, true};  // navy
        case 'p': return {0x80, 0x00, 0x80, true};  // purple
        case 'd': return {0x80, 0x80, 0x80, true};  // grey
        case 's': return {0xC0, 0xC0, 0xC0, true};  // silver
        case 'R': return {0xFF, 0x00, 0x00, true};  // red
        case 'G': return {0x00, 0xFF, 0x00, true};  // lime
        case 'Y': return {0xFF, 0xFF, 0x00, true};  // yellow
        case 'B': return {0x00, 0x00, 0xFF, true};  // blue
        case 'M': return {0xFF, 0x00, 0xFF, true};  // fuchsia
        case 'C': return {0x00, 0xFF, 0xFF, true};  // aqua
        case 'w': return {0xFF, 0xFF, 0xFF, true};  // white
        default: return {0x00, 0x80, 0x80, false};  // teal, transparent
    }
}

// Which of a picture's `pictureSize` pixels (across or down) the device
// pixel `devicePixel` of a `deviceSize` drawing shows: the nearest-pixel
// rule both windows draw by, whole multiples where the sizes divide.
constexpr int PicturePixelAt(int devicePixel, int deviceSize, int pictureSize) {
    return devicePixel * pictureSize / deviceSize;
}

// The first device pixel that shows the picture's pixel `picturePixel`,
// by the rule above; the pixel ends where the next one starts.
constexpr int FirstDevicePixelOf(int picturePixel, int pictureSize, int deviceSize) {
    return (picturePixel * deviceSize + pictureSize - 1) / pictureSize;
}

// The same picture in greys, for the disabled state.
constexpr char InGreys(char letter) {
    switch (letter) {
        case 'k':
        case 'n': return 'd';
        case 'w': return 's';
        case 't': return 't';
        default: return 's';
    }
}

inline constexpr const char* kFloppy[] = {
    "tttttttttttttttttt", "tkkkkkkkkkkkkkkktt", "tknnwwwwwwwwwwnkkt", "tknnwwwwwwwwwwnnkt", "tknnwwwwwwwwwwnnkt",
    "tknnwwwwwwwwwwnnkt", "tknnwwwwwwwwwwnnkt", "tknnssssssssssnnkt", "tknnnnnnnnnnnnnnkt", "tknnnnnnnnnnnnnnkt",
    "tknnnsssssssssnnkt", "tknnnsssssnnssnnkt", "tknnnsssssnnssnnkt", "tknnnsssssnnssnnkt", "tknnnsssssnnssnnkt",
    "tknnnsssssssssnnkt", "tkkkkkkkkkkkkkkkkt", "tttttttttttttttttt",
};

inline constexpr const char* kGlasses[] = {
    "tttttttttttttttttt", "tttttttttttttttttt", "tttttttttttttttttt", "tttttttttttttttttt", "tttttttttttttttttt",
    "tttttttttttttttttt", "tttttttttttttttttt", "tttkkkktkktkkkkttt", "kkkwwddkkkkwwddkkk", "ttkwdddkttkwdddktt",
    "ttkddddkttkddddktt", "tttkkkkttttkkkkttt", "tttttttttttttttttt", "tttttttttttttttttt", "tttttttttttttttttt",
    "tttttttttttttttttt", "tttttttttttttttttt", "tttttttttttttttttt",
};

inline constexpr const char* kProgramIcon[] = {
    "tttttttttttttttt", "tkkkkkkkkkkkkkkt", "tknnnnnGGnnnnnkt", "tknnnnGGGGnnnnkt",
    "tknnnGnGGnGnnnkt", "tknnGnnGGnnGnnkt", "tknnGnnGGnnGnnkt", "tknnGnnnnnnGnnkt",
    "tknnnGnnnnGnnnkt", "tknnnnGGGGnnnnkt", "tknnnnnnnnnnnnkt", "tkkkkkkkkkkkkkkt",
    "ttttttddddtttttt", "ttttkkkkkkkktttt", "tttttttttttttttt", "tttttttttttttttt",
};

}  // namespace vekkar::pixel_art
