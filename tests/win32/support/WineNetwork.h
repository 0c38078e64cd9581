// SPDX-License-Identifier: MIT
#pragma once
// The test under Wine may send only inside the private network namespace
// that scripts/test-windows.sh made and started the Wine server in: that
// script names the namespace in VEKKAR_WINE_PRIVATE_NET once it has checked
// the server's, and here every adapter the program can see must be
// loopback, or one of the virtual Ethernet links that the script made and
// named in VEKKAR_WINE_TEST_LINKS. Windows only.

#include <string>

#include "tests/support/OnCi.h"

namespace vekkar::test_support {

// True when both hold; `why` says which did not.
bool InPrivateWineNetwork(std::string& why);

}  // namespace vekkar::test_support

// Skips the test when it may not send, except on CI, where that is a failure.
// Any test that sends must start with this, in its own body.
#define VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK()                                 \
    do {                                                                      \
        std::string why_not_private;                                          \
        if (!::vekkar::test_support::InPrivateWineNetwork(why_not_private)) { \
            if (::vekkar::test_support::OnCi()) FAIL() << why_not_private;    \
            GTEST_SKIP() << why_not_private;                                  \
        }                                                                     \
    } while (0)
