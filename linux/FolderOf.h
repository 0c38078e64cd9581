// SPDX-License-Identifier: MIT
#pragma once
// The folder that holds a path: "/a/b" -> "/a", "/a" -> "/", "b" -> ".".

#include <string>

namespace vekkar {

inline std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vekkar
