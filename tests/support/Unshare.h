// SPDX-License-Identifier: MIT
#pragma once
// Gives the calling process new namespaces of the given kinds (CLONE_NEWNET,
// CLONE_NEWNS, ...). Root gets them directly; an ordinary user gets them
// inside a user namespace of its own, where it is mapped to root. That last
// step needs a single-threaded process. Gives false, with errno set, when
// the system refuses.

#include <string>

namespace vekkar::test_support {

bool UnshareNamespaces(int flags);

// A mount namespace of the process's own whose mounts never reach the rest
// of the system (everything made private). False, with `why` set, where
// the system refuses.
bool EnterPrivateMountNamespace(std::string& why);

// True when VEKKAR_TEST_DENY_NAMESPACES is set: every namespace is then
// refused, as on a system without them, so that a run can show that the
// tests which would send stop before they make any socket.
bool NamespacesDenied();

// True when tests that need a namespace must run rather than be skipped (on CI).
bool NamespacesRequired();

}  // namespace vekkar::test_support

// Skips the test when `ok` is false, except on CI, where that is a failure.
#define VEKKAR_REQUIRE_NAMESPACE(ok, why)                                      \
    do {                                                                       \
        if (!(ok)) {                                                           \
            if (::vekkar::test_support::NamespacesRequired()) FAIL() << (why); \
            GTEST_SKIP() << (why);                                             \
        }                                                                      \
    } while (0)
