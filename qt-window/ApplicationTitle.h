// SPDX-License-Identifier: MIT
#pragma once
// The application title, formed from the program file's name. It captions
// every error box; the window's own caption is "Vekkar".

#include <QString>

namespace vekkar {

// The name without its folder and without everything from its first dot
// on, every character after the first in lower case:
//   /opt/tools/WAKE.EXE -> Wake,  /opt/wake.tool.exe -> wake
QString ApplicationTitle(const QString& programPath);

}  // namespace vekkar
