// SPDX-License-Identifier: MIT
#include "tests/support/Unshare.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/OnCi.h"

namespace vekkar::test_support {
namespace {

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

bool NamespacesDenied() {
    const char* denied = std::getenv("VEKKAR_TEST_DENY_NAMESPACES");
    return denied && *denied;
}

bool UnshareNamespaces(int flags) {
    if (NamespacesDenied()) {
        errno = EPERM;
        return false;
    }
    if (unshare(flags) == 0) return true;
    if (errno != EPERM) return false;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | flags) != 0) return false;
    WriteFile("/proc/self/setgroups", "deny");
    return WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
           WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n");
}

bool EnterPrivateMountNamespace(std::string& why) {
    if (!UnshareNamespaces(CLONE_NEWNS)) {
        why = std::string("unshare: ") + std::strerror(errno);
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("mount: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool NamespacesRequired() { return OnCi(); }

}  // namespace vekkar::test_support
