#pragma once
// Gives the calling process new namespaces of the given kinds (CLONE_NEWNET,
// CLONE_NEWNS, ...). Root gets them directly; an ordinary user gets them
// inside a user namespace of its own, where it is mapped to root. That last
// step needs a single-threaded process. Gives false, with errno set, when
// the system refuses.

namespace vekkar::testing {

bool UnshareNamespaces(int flags);

// True when tests that need a namespace must run rather than be skipped (on CI).
bool NamespacesRequired();

}  // namespace vekkar::testing

// Skips the test when `ok` is false, except on CI, where that is a failure.
#define VEKKAR_REQUIRE_NAMESPACE(ok, why)                                       \
    do {                                                                        \
        if (!(ok)) {                                                            \
            if (::vekkar::testing::NamespacesRequired()) FAIL() << (why);       \
            GTEST_SKIP() << (why);                                              \
        }                                                                       \
    } while (0)
