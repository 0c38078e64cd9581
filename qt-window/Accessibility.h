// SPDX-License-Identifier: MIT
#pragma once
// What assistive tools (AT-SPI, and so Orca) are told beyond Qt's own
// defaults: the window is a dialog, and the link label a link whose press
// action does what a click does.

namespace vekkar {

// Installs the window's accessibility factory: main() does, before the
// window exists. Once is enough, more is harmless.
void InstallAccessibility();

}  // namespace vekkar
