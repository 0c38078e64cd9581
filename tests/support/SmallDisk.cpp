// SPDX-License-Identifier: MIT
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/FileDescriptor.h"
#include "tests/support/Unshare.h"

namespace vekkar::test_support {

SmallDisk::SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
    if (!UnshareNamespaces(CLONE_NEWNS)) {
        why_ = std::string("unshare: ") + std::strerror(errno);
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = std::string("mount tmpfs: ") + std::strerror(errno);
        return;
    }
    ok_ = true;
}

SmallDisk::~SmallDisk() {
    if (ok_) umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
    const FileDescriptor fd(open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const std::string block(4096, 'f');
    while (write(fd.get(), block.data(), block.size()) > 0) {
    }
    while (write(fd.get(), block.data(), 1) > 0) {
    }
}

}  // namespace vekkar::test_support
