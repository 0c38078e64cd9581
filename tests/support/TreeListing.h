// SPDX-License-Identifier: MIT
#pragma once
// What a folder tree holds, as one text to compare before and after.

#include <string>

namespace vekkar::test_support {

// Every name under `root` with its owner and mode, and each file's bytes:
// two listings differ where anything under `root` was made or changed.
std::string TreeListing(const std::string& root);

}  // namespace vekkar::test_support
