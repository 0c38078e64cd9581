#pragma once
// Where the settings file lies: beside the program file, named after it.

#include <string>
#include <string_view>

namespace vekkar {

// Replaces the last extension of the program file's own name with ".ini",
// or adds ".ini" when the name has none. '/' is the only folder separator.
// A dot in a folder's name is never an extension, and neither is the dot
// that starts a hidden name:
//   /opt/tools/wake.exe      -> /opt/tools/wake.ini
//   /opt/tools/wake.old.exe  -> /opt/tools/wake.old.ini
//   /opt/my.tools/wake       -> /opt/my.tools/wake.ini
//   /opt/.vekkar             -> /opt/.vekkar.ini
std::string SettingsFileName(std::string_view programPath);

}  // namespace vekkar
