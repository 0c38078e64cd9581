// SPDX-License-Identifier: MIT
#pragma once
// The seam of the settings file: what each system's side (linux/, win32/)
// implements for it, and nothing else.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/SettingsFile.h"

namespace vekkar {

// The system's own words for the error number a file call gave
// (strerror on POSIX, FormatMessage on Windows).
std::string SystemErrorText(int error);

// The line end of a new settings file: the running system's own (LF on
// POSIX, CR LF on Windows, as its profile functions and editors expect).
// An existing file keeps its own.
std::string_view NewFileLineEnd();

// The settings file of the running program (see RunningProgramPath), by
// the running system's path style.
std::optional<std::string> SettingsFilePath();

// Reads the file whole, once. Unreadable: anything but a regular file (a
// folder, a FIFO, which is never waited on), the program file itself, a
// file larger than kMaxSettingsFileSize, or a failed read.
SettingsFileText ReadSettingsFile(const FileAt& file);

// What a save finds at the settings path.
struct ReplaceTarget {
    std::string path;            // the file itself: on POSIX the target of the links at the path
    FileAt file{std::string()};  // how the file calls reach it
    bool exists = false;         // something is there
    bool settingsFile = false;   // a regular file, not the program file
    // It cannot be looked at, or this user may not write it (Refused where
    // the folder refuses the user as well, else ReadOnlyFile).
    std::optional<FileFailure> failure;
    std::uint32_t owner = 0, group = 0, mode = 0;  // POSIX: what the replacement keeps
};
ReplaceTarget LookAtReplaceTarget(const FileAt& file);

// A replace through a temporary file that failed, with the file as it was;
// `rewriteMayServe` where rewriting the file's own bytes may do instead
// (the folder takes no new file or refuses the rename, or what the old
// file carries cannot be given to the new one).
struct TemporaryReplaceFailure {
    FileFailure failure;
    bool rewriteMayServe = false;
};

// The new text goes to a temporary file in the same folder, is flushed and
// put in the file's place, which keeps its owner, permissions and
// attributes (a new file gets 0666 less the umask; on Windows
// ReplaceFileW keeps them). A file held by another program for a moment
// is tried again for about a second.
std::optional<TemporaryReplaceFailure> ReplaceThroughTemporary(const ReplaceTarget& target, std::string_view text);

// The settings file opened to rewrite its own bytes, where a replacement
// through a temporary file cannot serve (RewriteInPlace in
// settings/SettingsFile.cpp has the rule). Each call gives nothing where it
// did its part, or the failure naming the system's call; closing is the
// destructor's.
class InPlaceFile {
public:
    virtual ~InPlaceFile() = default;
    // Waits until no other copy of the program rewrites this file, and
    // holds it so until closed: a lock on one byte far past any text, so
    // that it keeps the program's own rewrites apart and stops no reader.
    virtual std::optional<FileFailure> LockForRewrite() = 0;
    // Space for `size` bytes without changing the file's size, where the
    // file system can reserve it so (elsewhere: nothing, no failure).
    virtual std::optional<FileFailure> Reserve(std::size_t size) = 0;
    // All of `bytes` from the file's start, in one write.
    virtual std::optional<FileFailure> Write(std::string_view bytes) = 0;
    virtual std::optional<FileFailure> CutAt(std::size_t size) = 0;
    // The data on the disk.
    virtual std::optional<FileFailure> Flush() = 0;
};

// Opens `path` to be rewritten (never through a symbolic link on POSIX):
// the file, or why not (Kind::Refused where the user may not write it).
std::variant<std::unique_ptr<InPlaceFile>, FileFailure> OpenInPlace(const FileAt& file);

}  // namespace vekkar
