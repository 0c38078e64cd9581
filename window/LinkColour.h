// SPDX-License-Identifier: MIT
#pragma once
// The link's colour, by one rule for both windows: navy on a light window
// face, as the design has it; on any other face the system's own link
// colour, taken towards white on a dark face (black on a light one) until
// text in it can be read.

namespace vekkar {

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0 to 255
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Text that can be read on its ground (WCAG's 4.5:1 for body text).
inline constexpr double kTextContrast = 4.5;

// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(Rgb a, Rgb b);

// The link's colour on the window face `face`, where the system's link
// colour is `link`: always at least kTextContrast against `face`.
Rgb LinkColour(Rgb face, Rgb link);

}  // namespace vekkar
