// SPDX-License-Identifier: MIT
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "linux/FileDescriptor.h"

namespace vekkar::test_support {

bool CanBecomeOtherUser() {
    if (geteuid() != 0) return false;
    // Inside a user namespace only root itself is mapped: chown to
    // another user fails there.
    char name[] = "/tmp/vekkar-owner-XXXXXX";
    const FileDescriptor fd(mkstemp(name));
    if (!fd.valid()) return false;
    unlink(name);
    return fchown(fd.get(), kNobody, kNobody) == 0;
}

std::optional<int> RunAsNobody(const std::function<int()>& body) {
    if (!CanBecomeOtherUser()) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
        int result = 126;
        try {
            result = body();
        } catch (...) {
        }
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

}  // namespace vekkar::test_support
