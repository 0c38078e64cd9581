// SPDX-License-Identifier: MIT
#pragma once
// The two parts of a path: the folder that holds it ("/a/b" -> "/a",
// "/a" -> "/", "b" -> ".") and its own name ("/a/b" -> "b").

#include <string>

namespace vekkar {

inline std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace vekkar
