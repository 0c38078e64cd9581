// SPDX-License-Identifier: MIT
#include "linux/SymbolicLinks.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "linux/FolderOf.h"

namespace vekkar {

std::optional<FileFailure> LinkRefusal(const std::string& path, const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid() || link.st_uid == folder.st_uid) return std::nullopt;
    return FileFailure{FileFailure::Kind::NotTheUsers, path + " is a symbolic link of another user's", 0};
}

std::optional<FileFailure> LinkRefusal(const std::string& path, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return std::nullopt;
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0) return FileFailure{FileFailure::Kind::Failed, "stat", errno};
    return LinkRefusal(path, link, folder);
}

std::optional<FileFailure> FollowLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
        if (auto refusal = LinkRefusal(path, st)) return refusal;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        std::string next(target.data(), static_cast<std::size_t>(n));
        path = (!next.empty() && next[0] == '/') ? next : FolderOf(path) + "/" + next;
    }
    return std::nullopt;
}

}  // namespace vekkar
