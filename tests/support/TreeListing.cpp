// SPDX-License-Identifier: MIT
#include "tests/support/TreeListing.h"

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace vekkar::test_support {

std::string TreeListing(const std::string& root) {
    std::string listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat st = {};
        lstat(entry.path().c_str(), &st);
        listing += entry.path().string() + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + "\n";
        if (S_ISREG(st.st_mode)) listing += ReadFileBytes(entry.path().string()) + "\n";
    }
    return listing;
}

}  // namespace vekkar::test_support
