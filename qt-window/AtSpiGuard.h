// SPDX-License-Identifier: MIT
#pragma once
// A guard in front of Qt's AT-SPI bridge on the accessibility bus.
//
// Two calls of the bridge (Qt 6.4 to date) cost what the client asks, not
// what the field holds: Text.GetRangeExtents asks the text interface for
// every offset from the client's start to its end (2^31 calls for 0 to
// INT_MAX, hours of a frozen window), and EditableText.InsertText pads the
// inserted text to the client's length before the field can refuse it
// (gigabytes for a huge length); other calls crash it (Properties.GetAll
// of an interface the object lacks, EditableText.CutText with a negative
// end on the application's root). No text interface can mend that from
// inside, so the guard takes over the bridge's object path and denies by
// default (qt-window/AtSpiCallCheck.h): only a declared call that the
// object can take, with its arguments within the object's bounds, goes on
// to the bridge exactly as it came; the two costly calls it answers
// itself, within the text.

namespace vekkar {

// Puts the guard in front of the bridge once the bridge is on the bus
// (when an assistive tool turns accessibility on); main() calls it. Where
// the bridge cannot be found (another Qt), the program goes on as it is
// and says so once on standard error.
void InstallAtSpiGuard();

}  // namespace vekkar
