// SPDX-License-Identifier: MIT
#include "tests/support/ReadOnlyFolder.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "tests/support/Unshare.h"

namespace vekkar::test_support {

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder, const std::string& writableFile)
    : folder_(folder), file_(writableFile) {
    if (!EnterPrivateMountNamespace(why_)) return;
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = std::string("mount: ") + std::strerror(errno);
        return;
    }
    bound_ = true;
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = std::string("remount read-only: ") + std::strerror(errno);
        return;
    }
    if (!file_.empty()) {
        // The file bound over itself, then made writable again.
        if (mount(file_.c_str(), file_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = std::string("bind file: ") + std::strerror(errno);
            return;
        }
        fileBound_ = true;
        if (mount(nullptr, file_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0) {
            why_ = std::string("remount file writable: ") + std::strerror(errno);
            return;
        }
    }
    ok_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (fileBound_) umount2(file_.c_str(), MNT_DETACH);
    if (bound_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace vekkar::test_support
