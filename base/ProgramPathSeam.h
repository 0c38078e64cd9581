// SPDX-License-Identifier: MIT
#pragma once
// The seam of the program's path: what each system's side (linux/,
// win32/) implements for it, and nothing else.
//
// The running program file's full path, which names both the settings
// file and the application title. UTF-8 on every system.

#include <string>

namespace vekkar {

// Worked out once, at the first call (the program makes it at start, so
// an update that replaces the file later changes nothing): on POSIX from
// /proc/self/exe, on Windows from GetModuleFileNameW. Empty when the
// system does not tell, or when the path it tells no longer names the
// running program file.
const std::string& RunningProgramPath();

}  // namespace vekkar
