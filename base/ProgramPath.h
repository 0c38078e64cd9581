#pragma once
// The running program file's full path, which names both the settings
// file and the application title.

#include <string>

namespace vekkar {

// Worked out once, at the first call (the program makes it at start, so
// an update that replaces the file later changes nothing), from
// /proc/self/exe. Empty when the system does not tell, or when the path
// it tells no longer names the running program file.
const std::string& RunningProgramPath();

// `reported` when it names the file that this process runs, otherwise the
// empty text: "/opt/vekkar (deleted)" after an update, or another file.
std::string ProgramPathIfCurrent(const std::string& reported);

}  // namespace vekkar
