#pragma once
// Gives the calling process new namespaces of the given kinds (CLONE_NEWNET,
// CLONE_NEWNS, ...). Root gets them directly; an ordinary user gets them
// inside a user namespace of its own, where it is mapped to root. That last
// step needs a single-threaded process. Gives false, with errno set, when
// the system refuses.

namespace vekkar::testing {

bool UnshareNamespaces(int flags);

}  // namespace vekkar::testing
