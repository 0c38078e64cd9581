// SPDX-License-Identifier: MIT
#pragma once
// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace vekkar::test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
// How many names a folder holds.
std::size_t EntriesIn(const std::filesystem::path& folder);
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace vekkar::test_support
