// SPDX-License-Identifier: MIT
#include "settings/SettingsFileSeam.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "base/ProgramPathSeam.h"
#include "linux/AccessAcl.h"
#include "linux/FileDescriptor.h"
#include "linux/FolderOf.h"
#include "linux/ProgramFile.h"
#include "linux/ScopedSignalBlock.h"
#include "linux/SymbolicLinks.h"
#include "linux/SystemDefaults.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

FileFailure Failure(Kind kind, const char* call, int error = errno) { return {kind, call, error}; }

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A file as the calls here reach it: `name` in the folder `folder`
// (AT_FDCWD for a plain path; an absolute name is its own).
struct At {
    int folder = AT_FDCWD;
    std::string name;
};

At Where(const FileAt& file) {
    if (file.folder) return {file.folder->Descriptor(), file.name};
    return {AT_FDCWD, file.path};
}

// The same place as a FileAt again, once links took `name` elsewhere:
// still by name in the held folder while they stay relative to it.
FileAt Reached(const FileAt& from, const At& at, const std::string& shown) {
    if (!from.folder || (!at.name.empty() && at.name[0] == '/')) return FileAt(at.name);
    return FileAt(shown, from.folder, at.name);
}

// True when this user may not make or replace files in the folder that
// holds `at`.
bool FolderRefusesUser(const At& at) {
    return ::faccessat(at.folder, FolderOf(at.name).c_str(), W_OK, 0) != 0 && IsPermissionError(errno);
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

// An append-only folder takes new names but takes none away: a temporary
// there could never be renamed over the file, nor removed again.
bool IsAppendOnly(const FileDescriptor& folder) {
    int flags = 0;
    return folder.valid() && ::ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}

// A temporary file in `folder` that has no name yet where the file system
// allows it (O_TMPFILE), so that a kill leaves nothing behind; elsewhere a
// new file under `named`, made with O_EXCL. The umask applies to 0666.
FileDescriptor OpenTemporary(int folder, const std::string& named, bool& hasName) {
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    hasName = false;
    if (fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    hasName = true;
    return FileDescriptor(::openat(folder, named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
}

// ".vekkar.ini.<writer's process id>.<random>.tmp", beside the file `base`.
std::string TemporaryName(const std::string& base) {
    std::random_device random;
    return "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(random()) + ".tmp";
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
    // ".<base>.", compared piece by piece: no text is built for it.
    if (name.size() < base.size() + 2 || name[0] != '.' || name.substr(1, base.size()) != base ||
        name[base.size() + 1] != '.') {
        return std::nullopt;
    }
    std::string_view rest = name.substr(base.size() + 2);
    const std::string_view pid = digits(rest);
    if (pid.empty() || pid.size() > 9 || rest.empty() || rest.front() != '.') return std::nullopt;
    rest.remove_prefix(1);
    if (digits(rest).empty() || rest != ".tmp") return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A save killed after its temporary file got its name leaves it behind;
// the next save removes such files of this user's, once no running save
// can own them: their writer is gone, or they are older than a day.
void RemoveStaleTemporaries(int held, const std::string& base) {
    const int readable = ::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(readable), ::closedir);
    if (!listing) {
        ::close(readable);
        return;
    }
    const int folder = ::dirfd(listing.get());
    const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(listing.get())) {
        const auto writer = TemporaryWriter(entry->d_name, base);
        struct stat st = {};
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

// Gives the new file every extended attribute of the old one (its POSIX
// ACL and its security label among them), so that the replace takes no
// right away from anyone and gives none. False when one cannot be copied:
// then the old file must keep its own.
bool CopyExtendedAttributes(int fromFolder, const std::string& fromName, int to) {
    // The old file itself, which the save has just read.
    const FileDescriptor from(
        ::openat(fromFolder, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!from.valid()) return false;
    std::vector<char> names;
    if (!ReadAttributeList(names, [&](char* b, std::size_t n) { return ::flistxattr(from.get(), b, n); })) {
        return errno == ENOTSUP;  // a file system without them: nothing to keep
    }
    bool hadAcl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        std::vector<char> value;
        if (!ReadAttributeList(value, [&](char* b, std::size_t n) { return ::fgetxattr(from.get(), name, b, n); }))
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

}  // namespace

std::string SystemErrorText(int error) { return std::strerror(error); }

std::string_view NewFileLineEnd() { return "\n"; }

// The portable build's answer; a distribution's build links the program
// with a definition of its own (linux/SystemDefaults.cpp).
[[gnu::weak]] std::optional<std::string> SystemDefaultsFile() { return std::nullopt; }

std::optional<std::string> SettingsFilePath() {
    // A distribution's build: the system-wide defaults, beside which each
    // user keeps a file of their own (see SettingsPlacesFor).
    if (auto defaults = SystemDefaultsFile()) return defaults;
    return SettingsFileName(RunningProgramPath(), PathStyle::Posix);
}

SettingsFileText ReadSettingsFile(const FileAt& settings) {
    using State = SettingsFileText::State;
    SettingsFileText file;
    At at = Where(settings);
    std::string shown = settings.path;
    if (auto refusal = FollowLinks(at.folder, at.name, shown)) {
        file.state = State::Unreadable;
        file.failure = std::move(*refusal);
        return file;
    }
    const FileDescriptor fd(::openat(at.folder, at.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid()) {
        if (errno == ENOENT) return file;
        file.state = State::Unreadable;
        const bool refused = IsPermissionError(errno) && FolderRefusesUser(at);
        file.failure = Failure(refused ? Kind::Refused : Kind::Failed, "open");
        return file;
    }
    file.state = State::Unreadable;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0) {
        file.failure = Failure(Kind::Failed, "fstat");
        return file;
    }
    if (!S_ISREG(st.st_mode) || IsProgramFile(st)) {
        file.failure = NotASettingsFile();
        return file;
    }
    const auto read = [&](char* buffer, std::size_t size) -> long {
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, size);
            if (n >= 0 || errno != EINTR) return static_cast<long>(n);
        }
    };
    return ReadBounded(static_cast<std::uintmax_t>(st.st_size), read, [] { return Failure(Kind::Failed, "read"); });
}

ReplaceTarget LookAtReplaceTarget(const FileAt& file) {
    ReplaceTarget target;
    target.path = file.path;
    At at = Where(file);
    const std::optional<FileFailure> refusal = FollowLinks(at.folder, at.name, target.path);
    target.file = Reached(file, at, target.path);
    if (refusal) {
        target.failure = refusal;
        return target;
    }
    struct stat existing = {};
    target.exists = ::fstatat(at.folder, at.name.c_str(), &existing, 0) == 0;
    // A file that is there but cannot be looked at must not be taken for a new one.
    if (!target.exists) {
        if (errno != ENOENT) target.failure = Failure(Kind::Failed, "stat");
        return target;
    }
    target.settingsFile = S_ISREG(existing.st_mode) && !IsProgramFile(existing);
    target.owner = existing.st_uid;
    target.group = existing.st_gid;
    target.mode = existing.st_mode & 07777;
    // A rename would replace a file whatever its own permission says.
    if (target.settingsFile && ::faccessat(at.folder, at.name.c_str(), W_OK, 0) != 0) {
        const int error = errno;
        target.failure = Failure(FolderRefusesUser(at) ? Kind::Refused : Kind::ReadOnlyFile, "access", error);
    }
    return target;
}

namespace {

// The new file beside the target until it is renamed over it; a failure
// takes its name away again.
struct Temporary {
    FileDescriptor fd;
    int folder = AT_FDCWD;  // the held folder it is made in, and the file is in
    std::string name;
    bool linked = false;  // it has its name in the folder (O_TMPFILE gives none at first)

    FileFailure Fail(const char* call) const {
        const FileFailure failure = Failure(Kind::Failed, call);
        if (linked) ::unlinkat(folder, name.c_str(), 0);
        return failure;
    }
};

TemporaryReplaceFailure Failed(FileFailure failure, bool rewriteMayServe = false) {
    return TemporaryReplaceFailure{std::move(failure), rewriteMayServe};
}

// Gives the new file what the target `base` had: its owner (best effort:
// only root may give a file away; before the attributes, which a change of
// owner may clear), its extended attributes and, last, its mode (with an
// ACL, the group bits are its mask, as they were).
std::optional<TemporaryReplaceFailure> CarryOver(const ReplaceTarget& target, const std::string& base,
                                                 const Temporary& file) {
    if (!target.exists) return std::nullopt;
    if (::fchown(file.fd.get(), target.owner, target.group) != 0) errno = 0;
    if (!CopyExtendedAttributes(file.folder, base, file.fd.get())) return Failed(file.Fail("fsetxattr"), true);
    if (::fchmod(file.fd.get(), target.mode) != 0) return Failed(file.Fail("fchmod"));
    return std::nullopt;
}

// Writes `text` into the new file, flushes it, gives it its name and
// renames it over the target `base`, in the same folder.
std::optional<TemporaryReplaceFailure> PutInPlace(const std::string& base, Temporary& file, std::string_view text) {
    if (!WriteWhole(file.fd.get(), text, 0)) return Failed(file.Fail("write"));
    if (::fsync(file.fd.get()) != 0) return Failed(file.Fail("fsync"));
    if (!file.linked) {
        // An O_TMPFILE file gets its name through its own descriptor.
        const std::string self = "/proc/self/fd/" + std::to_string(file.fd.get());
        if (::linkat(AT_FDCWD, self.c_str(), file.folder, file.name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            return Failed(file.Fail("linkat"));
        }
        file.linked = true;
    }
    if (!file.fd.close()) return Failed(file.Fail("close"));
    if (::renameat(file.folder, file.name.c_str(), file.folder, base.c_str()) != 0) {
        // A mount point (EBUSY) or another owner's file in a sticky folder
        // (EPERM, EACCES) cannot be renamed over, but may still be written.
        const int error = errno;
        return Failed(file.Fail("rename"), error == EBUSY || error == EPERM || error == EACCES);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TemporaryReplaceFailure> ReplaceThroughTemporary(const ReplaceTarget& target, std::string_view text) {
    // Under a file-size limit a write fails with EFBIG instead of ending us.
    const ScopedSignalBlock noFileSizeSignal(SIGXFSZ);

    // The file's folder, held for every call below: by its name in the
    // store's held folder, or by its path.
    const At at = Where(target.file);
    const std::string base = BaseName(at.name);
    const FileDescriptor held(::openat(at.folder, FolderOf(at.name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!held.valid()) {
        if (!IsPermissionError(errno)) return Failed(Failure(Kind::Failed, "open"));  // no folder
        return Failed(Failure(Kind::Refused, "open"), true);
    }
    // Also what makes the rename durable at the end.
    const FileDescriptor folder(::openat(held.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (IsAppendOnly(folder)) {
        return Failed({Kind::Refused, "the folder is append-only: nothing in it can be renamed", 0}, true);
    }
    RemoveStaleTemporaries(held.get(), base);
    Temporary file;
    file.folder = held.get();
    file.name = TemporaryName(base);
    file.fd = OpenTemporary(held.get(), file.name, file.linked);
    if (!file.fd.valid()) {
        if (!IsPermissionError(errno)) return Failed(Failure(Kind::Failed, "open"));  // no space, no inodes
        return Failed(Failure(Kind::Refused, "open"), true);
    }
    if (auto failure = CarryOver(target, base, file)) return failure;
    if (auto failure = PutInPlace(base, file, text)) return failure;
    // Make the rename itself durable; the new content is already in place.
    if (folder.valid()) ::fsync(folder.get());
    return std::nullopt;
}

// A kill between the write and the truncate leaves the new settings
// followed by blank lines. Once the data is flushed the save has
// succeeded, whatever the close says.
namespace {

// Far past any text (the largest offset a lock may take), so that the
// lock keeps rewrites apart and no reader meets it.
constexpr off_t kRewriteLockByte = std::numeric_limits<off_t>::max() - 1;

class PosixInPlaceFile final : public InPlaceFile {
public:
    explicit PosixInPlaceFile(FileDescriptor fd) : fd_(std::move(fd)) {}

    std::optional<FileFailure> LockForRewrite() override {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kRewriteLockByte;
        lock.l_len = 1;
        while (::fcntl(fd_.get(), F_OFD_SETLKW, &lock) != 0) {
            if (errno != EINTR) return Failure(Kind::Failed, "fcntl(F_OFD_SETLKW)");
        }
        return std::nullopt;
    }
    std::optional<FileFailure> Reserve(std::size_t size) override { return vekkar::Reserve(fd_.get(), size); }
    std::optional<FileFailure> Write(std::string_view bytes) override {
        if (WriteWhole(fd_.get(), bytes, 0)) return std::nullopt;
        return Failure(Kind::Failed, "write");
    }
    std::optional<FileFailure> CutAt(std::size_t size) override {
        if (::ftruncate(fd_.get(), static_cast<off_t>(size)) == 0) return std::nullopt;
        return Failure(Kind::Failed, "ftruncate");
    }
    std::optional<FileFailure> Flush() override {
        if (::fsync(fd_.get()) == 0) return std::nullopt;
        return Failure(Kind::Failed, "fsync");
    }

private:
    // Under a file-size limit a write fails with EFBIG instead of ending us.
    ScopedSignalBlock noFileSizeSignal_{SIGXFSZ};
    FileDescriptor fd_;
};

}  // namespace

std::variant<std::unique_ptr<InPlaceFile>, FileFailure> OpenInPlace(const FileAt& file) {
    const At at = Where(file);
    FileDescriptor fd(::openat(at.folder, at.name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return Failure(IsPermissionError(errno) ? Kind::Refused : Kind::Failed, "open");
    return std::make_unique<PosixInPlaceFile>(std::move(fd));
}

}  // namespace vekkar
