// SPDX-License-Identifier: MIT
#pragma once
// Whether a file is the program file this process runs. POSIX only.

#include <sys/stat.h>

#include <string>

namespace vekkar {

// True when `st` describes the running program file (/proc/self/exe).
bool IsProgramFile(const struct stat& st);

// `reported` when it names the file that this process runs, otherwise the
// empty text: "/opt/vekkar (deleted)" after an update, or another file.
std::string ProgramPathIfCurrent(const std::string& reported);

}  // namespace vekkar
