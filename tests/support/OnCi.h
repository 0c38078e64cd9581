// SPDX-License-Identifier: MIT
#pragma once
// Whether the tests run on CI (CI set, and not to "false" or "0"), where a
// test that cannot make its private network must fail, not skip.

#include <cstdlib>
#include <cstring>

namespace vekkar::test_support {

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

}  // namespace vekkar::test_support
