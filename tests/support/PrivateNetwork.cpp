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

namespace vekkar::test_support {
namespace {

ino_t NamespaceInode(int fd) {
    struct stat st{};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool BringLoopbackUp(std::string& why) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return why = Errno("socket"), false;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(s, SIOCGIFFLAGS, &ifr) == 0;
    ifr.ifr_flags |= IFF_UP;
    ok = ok && ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
    if (!ok) why = Errno("loopback up");
    close(s);
    return ok;
}

bool AddDefaultRouteThroughLoopback(std::string& why) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return why = Errno("socket"), false;
    rtentry route{};
    auto* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
    auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
    dst->sin_family = AF_INET;
    mask->sin_family = AF_INET;
    char device[] = "lo";
    route.rt_dev = device;
    route.rt_flags = RTF_UP;
    const bool ok = ioctl(s, SIOCADDRT, &route) == 0;
    if (!ok) why = Errno("default route");
    close(s);
    return ok;
}

bool OnlyLoopback(std::string& why) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return why = Errno("getifaddrs"), false;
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
    previous_ = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const ino_t before = NamespaceInode(previous_);
    if (!UnshareNamespaces(CLONE_NEWNET)) {
        why_ = Errno("unshare");
        return;
    }
    const int now = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const bool fresh = now >= 0 && before != 0 && NamespaceInode(now) != before;
    if (now >= 0) close(now);
    if (!fresh) {
        why_ = "network namespace did not change";
        return;
    }
    if (!BringLoopbackUp(why_)) return;
    if (route == WithRoute::Yes && !AddDefaultRouteThroughLoopback(why_)) return;
    isolated_ = OnlyLoopback(why_);
}

PrivateNetwork::~PrivateNetwork() {
    if (previous_ < 0) return;
    setns(previous_, CLONE_NEWNET);  // may be refused in a user namespace; then we stay
    close(previous_);
}


}  // namespace vekkar::test_support
