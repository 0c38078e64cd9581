// SPDX-License-Identifier: MIT
#include "window/LinkColour.h"

#include <algorithm>
#include <cmath>

namespace vekkar {
namespace {

double Luminance(Rgb c) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

// HSL's lightness, 0 to 255: light from 128 on.
bool IsLight(Rgb c) {
    const int high = std::max({c.red, c.green, c.blue});
    const int low = std::min({c.red, c.green, c.blue});
    return (high + low) / 2 >= 128;
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// `from` taken towards `far` in twentieths until it has `ratio` against
// `face`, in whole 8-bit channels as the screen shows them; `far` where
// nothing short of it does.
Rgb Towards(Rgb from, Rgb far, Rgb face, double ratio) {
    for (int step = 0; step <= 20; ++step) {
        const double share = step / 20.0;
        const auto part = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
        const Rgb mixed{part(from.red, far.red), part(from.green, far.green), part(from.blue, far.blue)};
        if (ContrastRatio(mixed, face) >= ratio) return mixed;
    }
    return far;
}

}  // namespace

Rgb LinkColour(Rgb face, Rgb link) {
    const Rgb navy{0x00, 0x00, 0x80};
    if (IsLight(face) && ContrastRatio(navy, face) >= kTextContrast) return navy;
    const Rgb far = IsLight(face) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    return Towards(link, far, face, kTextContrast);
}

Rgb ArtColour(Rgb face, Rgb art) {
    if (IsLight(face)) return art;
    return Towards(art, Rgb{255, 255, 255}, face, kArtContrast);
}

}  // namespace vekkar
