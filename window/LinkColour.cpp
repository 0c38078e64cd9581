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

Rgb LinkColour(Rgb face, Rgb link) {
    const Rgb navy{0x00, 0x00, 0x80};
    if (IsLight(face) && ContrastRatio(navy, face) >= kTextContrast) return navy;
    const Rgb far = IsLight(face) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    for (int step = 0; step <= 20; ++step) {
        const double share = step / 20.0;
        // Whole 8-bit channels, as the screen shows them.
        const auto part = [share](int from, int to) {
            return static_cast<int>(std::lround(from + (to - from) * share));
        };
        const Rgb mixed{part(link.red, far.red), part(link.green, far.green), part(link.blue, far.blue)};
        if (ContrastRatio(mixed, face) >= kTextContrast) return mixed;
    }
    return far;
}

}  // namespace vekkar
