// SPDX-License-Identifier: MIT
#pragma once
// The settings file: where it lies, and reading and replacing it whole.
//
// It lies beside the program file and is named after it (SettingsFileName).
// A load reads it once and a save reads it once and replaces it once, so
// that a kill at any moment of a save leaves the old file or the new one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vekkar {

// Far above any real settings file; a larger file is not read, and a save
// neither replaces it nor writes a text larger than this.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{4} << 20;  // 4 MiB

// Why a file could not be read or replaced.
struct FileFailure {
    enum class Kind {
        Refused,       // this user may not write there: the folder takes no new file and the file cannot be rewritten
        ReadOnlyFile,  // the file may not be written, in a folder that may: its owner's decision
        TooLarge,      // the file, or the text that would replace it, is over kMaxSettingsFileSize
        NotAFile,      // a folder, a FIFO or the program file at the path
        NotTheUsers,   // a folder or file of the per-user store, or a symbolic link, that another user controls
        Failed,        // anything else: a full disk, a failed write or flush, a missing folder
    };
    Kind kind = Kind::Failed;
    std::string call;  // the system call that failed, or what was refused
    int error = 0;     // its errno; 0 where no call failed

    // "rename: Device or resource busy", or just `call` where error is 0.
    std::string Reason() const;
};

// How a system writes paths: POSIX has '/' as its one folder separator;
// Windows takes '\\' and '/' as separators, a colon after a drive letter
// ("C:wake"), and names that differ only in ASCII letter case for the same.
enum class PathStyle { Posix, Windows };

// Replaces the last extension of the program file's own name with ".ini",
// or adds ".ini" when the name has none. A dot in a folder's name is never
// an extension:
//   /opt/tools/wake.exe      -> /opt/tools/wake.ini
//   /opt/tools/wake.old.exe  -> /opt/tools/wake.old.ini
//   /opt/my.tools/wake       -> /opt/my.tools/wake.ini
//   C:\Tools\wake.exe        -> C:\Tools\wake.ini        (Windows)
//   \\server\share\wake      -> \\server\share\wake.ini   (Windows)
// On POSIX the dot that starts a hidden name is no extension either:
//   /opt/.vekkar             -> /opt/.vekkar.ini
// Gives nothing for an empty path (the system did not tell) and for a
// program whose own name is its settings file's (/opt/wake.ini).
std::optional<std::string> SettingsFileName(std::string_view programPath, PathStyle style);

// The line end of a new settings file: the running system's own (LF on
// POSIX, CR LF on Windows, as its profile functions and editors expect).
// An existing file keeps its own.
std::string_view NewFileLineEnd();

// The settings file of the running program (see RunningProgramPath), by
// the running system's path style.
std::optional<std::string> SettingsFilePath();

struct SettingsFileText {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string text;     // the whole file, when Read
    FileFailure failure;  // why not, when Unreadable
};

// Reads the file whole, once. Unreadable: anything but a regular file (a
// folder, a FIFO, which is never waited on), the program file itself, a
// file larger than kMaxSettingsFileSize, or a failed read.
SettingsFileText ReadSettingsFile(const std::string& path);

// Replaces the file with `text`, given `old` as just read. The new text
// goes to a temporary file in the same folder, is flushed and renamed
// over the file, which keeps its permission bits (a new file gets 0666
// less the umask); a symbolic link stays a link and its target is
// replaced. Where the folder refuses new files (permission, read-only),
// or refuses the rename (a file that is a mount point, another owner's
// file in a sticky folder), but the file can be written, it is rewritten
// in place instead, with its space reserved first where the file system
// can, and the old bytes put back if the write fails.
// A file that the user may not write, the program file, and a text over
// kMaxSettingsFileSize are refused.
// Gives nothing when the file now holds `text`; otherwise why not, with
// the file as it was.
std::optional<FileFailure> ReplaceSettingsFile(const std::string& path, const SettingsFileText& old,
                                               std::string_view text);

// The per-user store (see SettingsStore.h).

// Why the copy `file` under the store's root folder `root` is not the
// user's own, or nothing where it is: on POSIX every existing folder from
// `root` down to the file, and the file, must belong to the running user
// and be writable by no one else (by a group only where it is the user's
// own private group, with no other member); where `root` does not exist,
// the nearest folder above it must be the user's or root's, and writable
// by no one else unless it is sticky. A symbolic link on the way is
// followed only where it belongs to the user or to its folder's owner.
// On Windows the store lies in the user's own profile: always nothing.
std::optional<FileFailure> StoreRefusal(const std::string& root, const std::string& file);

// Makes each missing folder from `root` down to `file`'s, with mode 0700
// (less the umask), as a user's own settings folders are, and checks the
// way as StoreRefusal does. `made` gets the folders it made, in order,
// also when it fails.
std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made);

// Removes `folders`, last first, where they are still empty: what a failed
// save made is taken away again.
void RemoveFolders(const std::vector<std::string>& folders) noexcept;

}  // namespace vekkar
