// SPDX-License-Identifier: MIT
#pragma once
// The settings file: its name, the failures of reading and replacing it,
// and the rules a replace follows on every system. What each system does
// itself is declared in settings/SettingsFileSeam.h.
//
// It lies beside the program file and is named after it (SettingsFileName).
// A load reads it once and a save reads it once and replaces it once, so
// that a kill at any moment of a save leaves the old file or the new one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The failures that every system's reads and replaces give for the same rule.
FileFailure NotASettingsFile();  // a folder, a FIFO or the program file
FileFailure TooLargeFile();      // a file over kMaxSettingsFileSize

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
// The scripts' program, named "<window>-wake", reads the window's file
// beside it:
//   /usr/bin/vekkar-wake     -> /usr/bin/vekkar.ini
//   C:\Tools\Vekkar-Wake.exe -> C:\Tools\Vekkar.ini        (Windows)
// Gives nothing for an empty path (the system did not tell) and for a
// program whose own name is its settings file's (/opt/wake.ini).
std::optional<std::string> SettingsFileName(std::string_view programPath, PathStyle style);

// A folder that the per-user store's check opened and holds (POSIX: its
// descriptor), in which the settings file calls reach a file by its name.
class HeldFolder {
public:
    virtual ~HeldFolder() = default;
    virtual int Descriptor() const = 0;
};

// Where the settings file calls find a file: by its path; or, for the
// per-user copy on POSIX, by its name in a folder that the store's check
// opened and still holds, so that a folder renamed or swapped after the
// check is never followed. `path` names the file in messages either way.
struct FileAt {
    FileAt(std::string plainPath) : path(std::move(plainPath)) {}  // NOLINT(google-explicit-constructor)
    FileAt(const char* plainPath) : path(plainPath) {}             // NOLINT(google-explicit-constructor)
    FileAt(std::string shownPath, std::shared_ptr<const HeldFolder> heldFolder, std::string nameThere)
        : path(std::move(shownPath)), folder(std::move(heldFolder)), name(std::move(nameThere)) {}

    std::string path;
    std::shared_ptr<const HeldFolder> folder;  // none: the file is reached by `path`
    std::string name;                          // with `folder`: the file's name there
};

struct SettingsFileText {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string text;     // the whole file, when Read
    FileFailure failure;  // why not, when Unreadable
};

// The rest of a read once the file is open and known to be a settings
// file of `size` bytes: the size bound, then `read` (which fills a buffer
// and gives how much it put there, 0 at the end, or -1 where it failed,
// as `readFailure` then says) until the end, held to the bound also where
// the file grows meanwhile.
SettingsFileText ReadBounded(std::uintmax_t size, const std::function<long(char*, std::size_t)>& read,
                             const std::function<FileFailure()>& readFailure);

// Replaces the file with `text`, given `old` as just read. An unreadable
// old file is its own failure, and a text over kMaxSettingsFileSize is
// refused, before anything is written; so are anything but a settings
// file at the path, and a file that the user may not write. Otherwise the
// new text goes to a temporary file in the same folder, is flushed and
// put in the file's place, which keeps its owner, permissions and
// attributes (a new file gets 0666 less the umask); a symbolic link stays
// a link and its target is replaced. Where that cannot be (the folder
// refuses new files or the rename: a file that is a mount point, another
// owner's file in a sticky folder; attributes that cannot be carried
// over) but the file was read whole and may be written, it is rewritten
// in place instead (see RewriteInPlace).
// The new text is `edit` of the old one; a rewrite in place applies it
// again to the text the file holds once the rewrite has it to itself, so
// that two copies of the program saving at once each edit a whole save.
// Gives nothing when the file now holds the edited text; otherwise why
// not, with the file as it was.
using SettingsEdit = std::function<std::string(const std::string& old)>;
std::optional<FileFailure> ReplaceSettingsFile(const FileAt& file, const SettingsFileText& old,
                                               const SettingsEdit& edit);

}  // namespace vekkar
