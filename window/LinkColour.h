// SPDX-License-Identifier: MIT
#pragma once
// The colours of what the windows draw themselves, by one rule for both:
// the link navy on a light window face, as the design has it, and on any
// other face the system's own link colour, taken towards white on a dark
// face (black on a light one) until text in it can be read; the pictures'
// pixels as designed on a light face, and on a dark one taken towards
// white until they stand out from it.

namespace vekkar {

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0 to 255
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Text that can be read on its ground (WCAG's 4.5:1 for body text).
inline constexpr double kTextContrast = 4.5;

// What a picture needs against its ground (WCAG 2.1's non-text contrast).
inline constexpr double kArtContrast = 3.0;

// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(Rgb a, Rgb b);

// The link's colour on the window face `face`, where the system's link
// colour is `link`: always at least kTextContrast against `face`.
Rgb LinkColour(Rgb face, Rgb link);

}  // namespace vekkar

namespace vekkar {

// A picture's pixel of colour `art` on the button face `face`: as designed
// on a light face; on a dark one at least kArtContrast against it.
Rgb ArtColour(Rgb face, Rgb art);

}  // namespace vekkar
