// SPDX-License-Identifier: MIT
#include "linux/SymbolicLinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "linux/FolderOf.h"

namespace vekkar {

std::optional<FileFailure> LinkRefusal(const std::string& path, const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid() || link.st_uid == folder.st_uid) return std::nullopt;
    return FileFailure{FileFailure::Kind::NotTheUsers, path + " is a symbolic link of another user's", 0};
}

std::optional<FileFailure> FollowLinks(int folder, std::string& name, std::string& shown) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
        if (st.st_uid != ::geteuid()) {
            struct stat linkFolder = {};
            if (::fstatat(folder, FolderOf(name).c_str(), &linkFolder, 0) != 0) {
                return FileFailure{FileFailure::Kind::Failed, "stat", errno};
            }
            if (auto refusal = LinkRefusal(shown, st, linkFolder)) return refusal;
        }
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        const std::string next(target.data(), static_cast<std::size_t>(n));
        const bool absolute = !next.empty() && next[0] == '/';
        name = absolute ? next : FolderOf(name) + "/" + next;
        shown = absolute ? next : FolderOf(shown) + "/" + next;
    }
    return std::nullopt;
}

}  // namespace vekkar
