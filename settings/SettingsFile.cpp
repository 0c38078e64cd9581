#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/ProgramPath.h"
#include "base/ScopedSignalBlock.h"

namespace vekkar {
namespace {

bool IsProgramFile(const struct stat& st) {
    struct stat program{};
    return ::stat("/proc/self/exe", &program) == 0 && program.st_dev == st.st_dev && program.st_ino == st.st_ino;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Follows symbolic links to the file that is really written; a link whose
// target does not exist yet gives that target.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        std::string next(target.data(), static_cast<std::size_t>(n));
        path = (!next.empty() && next[0] == '/') ? next : Folder(path) + "/" + next;
    }
    return path;
}

// One write at `offset`, retried only where the system was interrupted.
bool WriteWhole(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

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

std::string TemporaryName(const std::string& target) {
    std::random_device random;
    return Folder(target) + "/." + BaseName(target) + "." + std::to_string(random()) + ".tmp";
}

// For a folder that takes no new file: the file's own bytes are rewritten.
// The space is reserved first and the whole text goes in one write; a text
// shorter than the old one is padded with blank lines, which read as
// nothing, until the truncate, so that a kill in between leaves the new
// settings. A failed write puts the old bytes back.
bool RewriteInPlace(const std::string& target, const std::string& old, std::string_view text) {
    FileDescriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return false;
    std::string padded(text);
    if (padded.size() < old.size()) padded.append(old.size() - padded.size(), '\n');
    const auto restore = [&] {
        WriteWhole(fd.get(), old, 0);
        (void)::ftruncate(fd.get(), static_cast<off_t>(old.size()));
        (void)::fsync(fd.get());
        return false;
    };
    if (::posix_fallocate(fd.get(), 0, static_cast<off_t>(padded.size())) != 0) {
        (void)::ftruncate(fd.get(), static_cast<off_t>(old.size()));  // undo any emulated reservation
        return false;
    }
    if (!WriteWhole(fd.get(), padded, 0)) return restore();
    if (::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0 || ::fsync(fd.get()) != 0) return restore();
    return fd.close();
}

}  // namespace

EIniFileException::EIniFileException(const std::optional<std::string>& path)
    : std::runtime_error("Unable to write to " + path.value_or("the settings file")) {}

std::optional<std::string> SettingsFileName(std::string_view programPath) {
    if (programPath.empty()) return std::nullopt;
    const std::size_t nameStart = programPath.rfind('/') + 1;  // npos + 1 == 0
    const std::size_t dot = programPath.rfind('.');
    std::string name(programPath);
    if (dot != std::string_view::npos && dot > nameStart) name.resize(dot);
    name += ".ini";
    if (name == programPath) return std::nullopt;
    return name;
}

std::optional<std::string> SettingsFilePath() { return SettingsFileName(RunningProgramPath()); }

SettingsFileText ReadSettingsFile(const std::string& path) {
    using State = SettingsFileText::State;
    SettingsFileText file;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        file.state = errno == ENOENT ? State::Missing : State::Unreadable;
        return file;
    }
    file.state = State::Unreadable;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || IsProgramFile(st) ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsFileSize) {
        return file;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        // A file that grows while it is read is held to the same bound.
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxSettingsFileSize) return file;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    file.state = State::Read;
    file.text = std::move(text);
    return file;
}

bool ReplaceSettingsFile(const std::string& path, const SettingsFileText& old, std::string_view text) {
    if (old.state == SettingsFileText::State::Unreadable) return false;
    const std::string target = FollowLinks(path);
    struct stat existing{};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || IsProgramFile(existing))) return false;
    // A rename would replace a file whatever its own permission says.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;
    // Under a file-size limit a write fails with EFBIG instead of ending us.
    const ScopedSignalBlock noFileSizeSignal(SIGXFSZ);

    const std::string named = TemporaryName(target);
    bool hasName = false;
    FileDescriptor fd = OpenTemporary(Folder(target), named, hasName);
    if (!fd.valid()) {
        if (exists && old.state == SettingsFileText::State::Read && FolderRefusesNewFiles(errno)) {
            return RewriteInPlace(target, old.text, text);
        }
        return false;  // no space, no inodes, no folder: a failed save
    }
    bool linked = hasName;
    const auto cleanUp = [&] {
        if (linked) ::unlink(named.c_str());
        return false;
    };
    if (exists) {
        (void)::fchown(fd.get(), existing.st_uid, existing.st_gid);  // best effort: only root may give a file away
        if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) return cleanUp();
    }
    if (!WriteWhole(fd.get(), text, 0) || ::fsync(fd.get()) != 0) return cleanUp();
    if (!hasName) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
        linked = true;
    }
    if (!fd.close() || ::rename(named.c_str(), target.c_str()) != 0) return cleanUp();

    // Make the rename itself durable; the new content is already in place.
    const FileDescriptor folder(::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return true;
}

}  // namespace vekkar
