#pragma once
// The settings file: where it lies, and reading and replacing it whole.
//
// It lies beside the program file and is named after it (SettingsFileName).
// A load reads it once and a save reads it once and replaces it once, so
// that a kill at any moment of a save leaves the old file or the new one.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vekkar {

// Far above any real settings file; a larger file is not read, and a save
// does not replace it.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{4} << 20;  // 4 MiB

// A save that did not reach the file: "Unable to write to <full path>",
// or "Unable to write to the settings file" where no path can be named.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::optional<std::string>& path);
};

// Replaces the last extension of the program file's own name with ".ini",
// or adds ".ini" when the name has none. '/' is the only folder separator.
// A dot in a folder's name is never an extension, and neither is the dot
// that starts a hidden name:
//   /opt/tools/wake.exe      -> /opt/tools/wake.ini
//   /opt/tools/wake.old.exe  -> /opt/tools/wake.old.ini
//   /opt/my.tools/wake       -> /opt/my.tools/wake.ini
//   /opt/.vekkar             -> /opt/.vekkar.ini
// Gives nothing for an empty path (the system did not tell) and for a
// program whose own name is its settings file's (/opt/wake.ini).
std::optional<std::string> SettingsFileName(std::string_view programPath);

// The settings file of the running program (see RunningProgramPath).
std::optional<std::string> SettingsFilePath();

struct SettingsFileText {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string text;  // the whole file, when Read
};

// Reads the file whole, once. Unreadable: anything but a regular file (a
// folder, a FIFO, which is never waited on), the program file itself, a
// file larger than kMaxSettingsFileSize, or a failed read.
SettingsFileText ReadSettingsFile(const std::string& path);

// Replaces the file with `text`, given `old` as just read. The new text
// goes to a temporary file in the same folder, is flushed and renamed
// over the file, which keeps its permission bits (a new file gets 0666
// less the umask); a symbolic link stays a link and its target is
// replaced. Where the folder refuses new files (permission, read-only)
// but the file can be written, it is rewritten in place instead, with the
// space reserved first and the old bytes put back if the write fails.
// A file that the user may not write, and the program file, are refused.
// Gives false, with nothing changed, when the file could not be replaced.
bool ReplaceSettingsFile(const std::string& path, const SettingsFileText& old, std::string_view text);

}  // namespace vekkar
