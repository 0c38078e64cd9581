// SPDX-License-Identifier: MIT
#pragma once
// The window's pictures: 16-colour pixel art, drawn sharp at any size and
// scale.

#include <QIcon>
#include <QPalette>

namespace vekkar {

// A navy floppy disk with a white label and a silver shutter, its pixels
// on `palette`'s button face by the pictures' colour rule (ArtColour); its
// disabled state is the same disk in greys.
QIcon FloppyGlyph(const QPalette& palette);
// A pair of glasses in black, grey and white; disabled, in greys made from
// `palette`, which stay clear on light and dark palettes.
QIcon GlassesGlyph(const QPalette& palette);
// The program's icon: a monitor showing a power sign.
QIcon ProgramIcon();

}  // namespace vekkar
