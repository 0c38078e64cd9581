#pragma once
// The window's pictures, drawn as 16-colour pixel art at 100 % and 200 %.

#include <QIcon>

namespace vekkar {

// A navy floppy disk with a white label and a silver shutter; its disabled
// state is the same disk in greys.
QIcon FloppyGlyph();
// A pair of glasses in black, grey and white. Only its normal picture is
// given: the toolkit greys it for the disabled button.
QIcon GlassesGlyph();
// The program's icon: a monitor showing a power sign.
QIcon ProgramIcon();

}  // namespace vekkar
