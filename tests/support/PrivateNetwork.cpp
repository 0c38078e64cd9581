// SPDX-License-Identifier: MIT
#include "tests/support/PrivateNetwork.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/Unshare.h"

#include "tests/support/ErrnoText.h"

namespace vekkar::test_support {
namespace {

ino_t NamespaceInode(int fd) {
    struct stat st = {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

bool BringLoopbackUp(std::string& why) {
    const FileDescriptor s(socket(AF_INET, SOCK_DGRAM, 0));
    if (!s.valid()) return why = ErrnoText("socket"), false;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(s.get(), SIOCGIFFLAGS, &ifr) == 0;
    ifr.ifr_flags |= IFF_UP;
    ok = ok && ioctl(s.get(), SIOCSIFFLAGS, &ifr) == 0;
    if (!ok) why = ErrnoText("loopback up");
    return ok;
}

bool AddDefaultRouteThroughLoopback(std::string& why) {
    const FileDescriptor s(socket(AF_INET, SOCK_DGRAM, 0));
    if (!s.valid()) return why = ErrnoText("socket"), false;
    rtentry route{};
    auto* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
    auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
    dst->sin_family = AF_INET;
    mask->sin_family = AF_INET;
    char device[] = "lo";
    route.rt_dev = device;
    route.rt_flags = RTF_UP;
    const bool ok = ioctl(s.get(), SIOCADDRT, &route) == 0;
    if (!ok) why = ErrnoText("default route");
    return ok;
}

bool OnlyLoopback(std::string& why) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return why = ErrnoText("getifaddrs"), false;
    bool only = true;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (std::strcmp(i->ifa_name, "lo") != 0) {
            only = false;
            why = std::string("interface besides loopback: ") + i->ifa_name;
        }
    }
    freeifaddrs(list);
    return only;
}

}  // namespace

PrivateNetwork::PrivateNetwork(WithRoute route) {
    previous_.reset(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC));
    const ino_t before = NamespaceInode(previous_.get());
    if (!UnshareNamespaces(CLONE_NEWNET)) {
        why_ = ErrnoText("unshare");
        return;
    }
    const FileDescriptor now(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC));
    const bool fresh = now.valid() && before != 0 && NamespaceInode(now.get()) != before;
    if (!fresh) {
        why_ = "network namespace did not change";
        return;
    }
    if (!BringLoopbackUp(why_)) return;
    if (route == WithRoute::Yes && !AddDefaultRouteThroughLoopback(why_)) return;
    isolated_ = OnlyLoopback(why_);
}

PrivateNetwork::~PrivateNetwork() {
    if (previous_.valid()) setns(previous_.get(), CLONE_NEWNET);  // may be refused in a user namespace; then we stay
}

}  // namespace vekkar::test_support
