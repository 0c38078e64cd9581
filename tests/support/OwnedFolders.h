// SPDX-License-Identifier: MIT
#pragma once
// Folders as another user, or root, would have made them, for the tests of
// who owns the per-user store (only real root can give folders away).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace vekkar::test_support {

// Makes `path`, owned by `owner` and its group (or `group`), with `mode`
// whatever the umask. Gives `path`.
inline std::string OwnedFolder(const std::string& path, uid_t owner, mode_t mode,
                               std::optional<gid_t> group = std::nullopt) {
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    EXPECT_EQ(chown(path.c_str(), owner, group.value_or(owner)), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
}

// Makes each folder below `base` down to the one that holds `file`, as
// OwnedFolder does.
inline void OwnedFoldersTo(const std::string& base, const std::string& file, uid_t owner, mode_t mode) {
    for (std::size_t slash = file.find('/', base.size() + 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        OwnedFolder(file.substr(0, slash), owner, mode);
    }
}

}  // namespace vekkar::test_support
