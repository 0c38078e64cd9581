// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "base/ProgramPath.h"
#include "posix/FileDescriptor.h"
#include "posix/FolderOf.h"
#include "posix/ProgramFile.h"
#include "posix/ScopedSignalBlock.h"
#include "posix/SymbolicLinks.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

FileFailure Failure(Kind kind, const char* call, int error = errno) { return {kind, call, error}; }

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// True when this user may not make or replace files in `folder`.
bool FolderRefusesUser(const std::string& folder) {
    return ::access(folder.c_str(), W_OK) != 0 && IsPermissionError(errno);
}

// One write at `offset`, retried only where the system was interrupted.
bool WriteWhole(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// A temporary file in `folder` that has no name yet where the file system
// allows it (O_TMPFILE), so that a kill leaves nothing behind; elsewhere a
// new file under `named`, made with O_EXCL. The umask applies to 0666.
FileDescriptor OpenTemporary(const std::string& folder, const std::string& named, bool& hasName) {
    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    hasName = false;
    if (fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    hasName = true;
    return FileDescriptor(::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
}

// ".vekkar.ini.<writer's process id>.<random>.tmp", beside the file.
std::string TemporaryName(const std::string& target) {
    std::random_device random;
    return FolderOf(target) + "/." + BaseName(target) + "." + std::to_string(::getpid()) + "." +
           std::to_string(random()) + ".tmp";
}

// The writer's process id in a temporary file's name, where `name` is one
// of the temporaries of `base`.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view base) {
    const auto digits = [](std::string_view& rest) {
        std::size_t n = 0;
        while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
        const std::string_view taken = rest.substr(0, n);
        rest.remove_prefix(n);
        return taken;
    };
    const std::string prefix = "." + std::string(base) + ".";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    const std::string_view pid = digits(rest);
    if (pid.empty() || pid.size() > 9 || rest.empty() || rest.front() != '.') return std::nullopt;
    rest.remove_prefix(1);
    if (digits(rest).empty() || rest != ".tmp") return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A save killed after its temporary file got its name leaves it behind;
// the next save removes such files of this user's, once no running save
// can own them: their writer is gone, or they are older than a day.
void RemoveStaleTemporaries(const std::string& target) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(FolderOf(target).c_str()), ::closedir);
    if (!listing) return;
    const int folder = ::dirfd(listing.get());
    const std::string base = BaseName(target);
    const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(listing.get())) {
        const auto writer = TemporaryWriter(entry->d_name, base);
        struct stat st {};
        if (!writer || ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const bool writerGone = *writer == ::getpid() || (::kill(*writer, 0) != 0 && errno == ESRCH);
        if (writerGone || st.st_mtime < dayAgo) ::unlinkat(folder, entry->d_name, 0);
    }
    errno = 0;
}

// The names (or a value) that a *xattr call gives, asked again while the
// buffer is too small for what the file has now.
template <class Call>
bool ReadAttributeList(std::vector<char>& out, Call call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : call(out.data(), out.size());
        if (n >= 0) {
            out.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Gives the new file every extended attribute of the old one (its POSIX
// ACL and its security label among them), so that the replace takes no
// right away from anyone and gives none. False when one cannot be copied:
// then the old file must keep its own.
bool CopyExtendedAttributes(const std::string& from, int to) {
    std::vector<char> names;
    if (!ReadAttributeList(names, [&](char* b, std::size_t n) { return ::llistxattr(from.c_str(), b, n); })) {
        return errno == ENOTSUP;  // a file system without them: nothing to keep
    }
    bool hadAcl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        std::vector<char> value;
        if (!ReadAttributeList(value, [&](char* b, std::size_t n) { return ::lgetxattr(from.c_str(), name, b, n); }))
            return false;
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
        hadAcl = hadAcl || std::strcmp(name, kAccessAcl) == 0;
    }
    // Nor an ACL that the folder's default would give the new file alone.
    return hadAcl || ::fremovexattr(to, kAccessAcl) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// Reserves the blocks for `size` bytes without changing the file's size,
// so that a kill before the write leaves the old text exactly. A file
// system that cannot reserve this way gets no reservation: an emulated
// one would write zeros past the old text.
std::optional<FileFailure> Reserve(int fd, std::size_t size) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return std::nullopt;
    if (errno == EOPNOTSUPP || errno == ENOSYS) return std::nullopt;
    return Failure(Kind::Failed, "fallocate");
}

// For a file that cannot be replaced by a rename: the file's own bytes
// are rewritten. The whole text goes in one write; a text shorter than
// the old one is padded with blank lines, which read as nothing, until
// the truncate, so that a kill in between leaves the new settings. A
// failed write puts the old bytes back. Once the data is flushed the save
// has succeeded, whatever the close says.
std::optional<FileFailure> RewriteInPlace(const std::string& target, const std::string& old, std::string_view text) {
    FileDescriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return Failure(IsPermissionError(errno) ? Kind::Refused : Kind::Failed, "open");
    std::string padded(text);
    if (padded.size() < old.size()) padded.append(old.size() - padded.size(), '\n');
    const auto restore = [&](const char* call) {
        const FileFailure failure = Failure(Kind::Failed, call);
        // Best effort: the failure to report is the one above.
        if (!WriteWhole(fd.get(), old, 0) || ::ftruncate(fd.get(), static_cast<off_t>(old.size())) != 0 ||
            ::fsync(fd.get()) != 0) {
            errno = 0;
        }
        return failure;
    };
    if (auto refused = Reserve(fd.get(), padded.size())) return refused;
    if (!WriteWhole(fd.get(), padded, 0)) return restore("write");
    if (padded.size() != text.size() && ::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0) {
        return restore("ftruncate");
    }
    if (::fsync(fd.get()) != 0) return restore("fsync");
    (void)fd.close();
    return std::nullopt;
}

}  // namespace

std::string FileFailure::Reason() const {
    if (error == 0) return call;
    return call + ": " + std::strerror(error);
}

std::string_view NewFileLineEnd() { return "\n"; }

std::optional<std::string> SettingsFilePath() {
#ifdef VEKKAR_SYSTEM_SETTINGS_FILE
    // A distribution's build: the system-wide defaults, beside which each
    // user keeps a file of their own (see SettingsPlacesFor).
    return VEKKAR_SYSTEM_SETTINGS_FILE;
#else
    return SettingsFileName(RunningProgramPath(), PathStyle::Posix);
#endif
}

SettingsFileText ReadSettingsFile(const std::string& path) {
    using State = SettingsFileText::State;
    SettingsFileText file;
    std::string target = path;
    if (auto refusal = FollowLinks(target)) {
        file.state = State::Unreadable;
        file.failure = std::move(*refusal);
        return file;
    }
    const FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid()) {
        if (errno == ENOENT) return file;
        file.state = State::Unreadable;
        const bool refused = IsPermissionError(errno) && FolderRefusesUser(FolderOf(target));
        file.failure = Failure(refused ? Kind::Refused : Kind::Failed, "open");
        return file;
    }
    file.state = State::Unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        file.failure = Failure(Kind::Failed, "fstat");
        return file;
    }
    if (!S_ISREG(st.st_mode) || IsProgramFile(st)) {
        file.failure = Failure(Kind::NotAFile, "not a regular settings file", 0);
        return file;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsFileSize) {
        file.failure = Failure(Kind::TooLarge, "the file is larger than 4 MiB", 0);
        return file;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.failure = Failure(Kind::Failed, "read");
            return file;
        }
        // A file that grows while it is read is held to the same bound.
        if (text.size() + static_cast<std::size_t>(n) > kMaxSettingsFileSize) {
            file.failure = Failure(Kind::TooLarge, "the file is larger than 4 MiB", 0);
            return file;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    file.state = State::Read;
    file.text = std::move(text);
    return file;
}

std::optional<FileFailure> ReplaceSettingsFile(const std::string& path, const SettingsFileText& old,
                                               std::string_view text) {
    if (old.state == SettingsFileText::State::Unreadable) return old.failure;
    // The next start would not read a larger file.
    if (text.size() > kMaxSettingsFileSize) return Failure(Kind::TooLarge, "the new text is larger than 4 MiB", 0);
    std::string target = path;
    if (auto refusal = FollowLinks(target)) return refusal;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A file that is there but cannot be looked at must not be taken for a new one.
    if (!exists && errno != ENOENT) return Failure(Kind::Failed, "stat");
    if (exists && (!S_ISREG(existing.st_mode) || IsProgramFile(existing))) {
        return Failure(Kind::NotAFile, "not a regular settings file", 0);
    }
    // A rename would replace a file whatever its own permission says.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        const int error = errno;
        return Failure(FolderRefusesUser(FolderOf(target)) ? Kind::Refused : Kind::ReadOnlyFile, "access", error);
    }
    const bool inPlaceAllowed = exists && old.state == SettingsFileText::State::Read;
    // Under a file-size limit a write fails with EFBIG instead of ending us.
    const ScopedSignalBlock noFileSizeSignal(SIGXFSZ);

    RemoveStaleTemporaries(target);
    const std::string named = TemporaryName(target);
    bool hasName = false;
    FileDescriptor fd = OpenTemporary(FolderOf(target), named, hasName);
    if (!fd.valid()) {
        if (!IsPermissionError(errno)) return Failure(Kind::Failed, "open");  // no space, no inodes, no folder
        if (inPlaceAllowed) return RewriteInPlace(target, old.text, text);
        return Failure(Kind::Refused, "open");
    }
    bool linked = hasName;
    const auto cleanUp = [&](const char* call) {
        const FileFailure failure = Failure(Kind::Failed, call);
        if (linked) ::unlink(named.c_str());
        return failure;
    };
    if (exists) {
        // Best effort: only root may give a file away. Before the attributes,
        // which a change of owner may clear.
        if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) errno = 0;
        if (!CopyExtendedAttributes(target, fd.get())) {
            const FileFailure failure = cleanUp("fsetxattr");
            if (inPlaceAllowed) return RewriteInPlace(target, old.text, text);
            return failure;
        }
        // Last: with an ACL, the group bits are its mask, as they were.
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) return cleanUp("fchmod");
    }
    if (!WriteWhole(fd.get(), text, 0)) return cleanUp("write");
    if (::fsync(fd.get()) != 0) return cleanUp("fsync");
    if (!hasName) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            return cleanUp("linkat");
        }
        linked = true;
    }
    if (!fd.close()) return cleanUp("close");
    if (::rename(named.c_str(), target.c_str()) != 0) {
        // A mount point (EBUSY) or another owner's file in a sticky folder
        // (EPERM, EACCES) cannot be renamed over, but may still be written.
        const int error = errno;
        const FileFailure failure = cleanUp("rename");  // the rename's errno, taken before the unlink
        if ((error == EBUSY || error == EPERM || error == EACCES) && inPlaceAllowed) {
            return RewriteInPlace(target, old.text, text);
        }
        return failure;
    }

    // Make the rename itself durable; the new content is already in place.
    const FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return std::nullopt;
}

}  // namespace vekkar
