// SPDX-License-Identifier: MIT
#include "tests/support/BindMount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "tests/support/Unshare.h"

namespace vekkar::test_support {

BindMount::BindMount(const std::string& source, const std::string& target) : target_(target) {
    if (!EnterPrivateMountNamespace(why_)) return;
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = std::string("mount: ") + std::strerror(errno);
        return;
    }
    ok_ = true;
}

BindMount::~BindMount() {
    if (ok_) umount2(target_.c_str(), MNT_DETACH);
}

}  // namespace vekkar::test_support
