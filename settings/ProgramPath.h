#pragma once
// The running program file's full path, as the system reports it.

#include <string>

namespace vekkar {

// Read from /proc/self/exe; the one place a port to another system changes.
// Gives the empty text if the system does not tell.
std::string RunningProgramPath();

}  // namespace vekkar
