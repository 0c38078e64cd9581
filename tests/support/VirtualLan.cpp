// SPDX-License-Identifier: MIT
#include "tests/support/VirtualLan.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/ErrnoText.h"

namespace vekkar::test_support {
namespace {}  // namespace

namespace {

bool Run(std::string program, const char* package, const std::vector<std::string>& arguments, std::string& why) {
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return why = ErrnoText("fork"), false;
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = program;
    for (const std::string& a : arguments) why += " " + a;
    why += WIFEXITED(status) && WEXITSTATUS(status) == 127 ? std::string(": not found (Debian package ") + package + ")"
                                                           : ": failed";
    return false;
}

}  // namespace

bool VirtualLan::Ip(const std::vector<std::string>& arguments, std::string& why) {
    return Run("ip", "iproute2", arguments, why);
}

bool VirtualLan::Nft(const std::vector<std::string>& arguments, std::string& why) {
    return Run("nft", "nftables", arguments, why);
}

VirtualLan::VirtualLan(std::uint16_t port, std::initializer_list<LinkSpec> links)
    : home_(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
    if (!home_.valid()) {
        why_ = ErrnoText("open own namespace");
        return;
    }
    for (const LinkSpec& link : links) {
        if (!AddLink(link, port)) return;
    }
    ok_ = true;
}

VirtualLan::~VirtualLan() = default;  // the far namespaces go with their last descriptor

namespace {

bool HasCarrier(const std::string& name) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool running = false;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (name == i->ifa_name && (i->ifa_flags & IFF_RUNNING)) running = true;
    }
    freeifaddrs(list);
    return running;
}

}  // namespace

bool VirtualLan::AddLink(const LinkSpec& link, std::uint16_t port) {
    const std::string farName = link.name + "f";
    // The far namespace, and its listener: a socket stays in the namespace
    // it was made in.
    if (unshare(CLONE_NEWNET) != 0) return why_ = ErrnoText("unshare far end"), false;
    FarEnd far;
    far.name = link.name;
    far.ns.reset(open("/proc/self/ns/net", O_RDONLY));  // inherited by `ip` below
    far.listener = std::make_unique<BroadcastListener>(port);
    const bool listening = far.listener->Ok();
    if (setns(home_.get(), CLONE_NEWNET) != 0) return why_ = ErrnoText("setns home"), false;
    if (!far.ns.valid() || !listening) return why_ = "far end namespace or listener", false;

    const std::string farNs = "/proc/self/fd/" + std::to_string(far.ns.get());
    if (!Ip({"link", "add", link.name, "type", "veth", "peer", "name", farName, "netns", farNs}, why_)) return false;
    if (!link.nearAddress.empty() && !Ip({"addr", "add", link.nearAddress, "dev", link.name}, why_)) return false;
    if (link.up && !Ip({"link", "set", link.name, "up"}, why_)) return false;

    // The far end is set up from inside its own namespace.
    if (setns(far.ns.get(), CLONE_NEWNET) != 0) return why_ = ErrnoText("setns far end"), false;
    bool farOk = link.farAddress.empty() || Ip({"addr", "add", link.farAddress, "dev", farName}, why_);
    farOk = farOk && (!link.up || Ip({"link", "set", farName, "up"}, why_));
    if (setns(home_.get(), CLONE_NEWNET) != 0) return why_ = ErrnoText("setns home"), false;
    if (!farOk) return false;
    far_.push_back(std::move(far));
    // The kernel reports the carrier a moment after both ends are up (up to
    // a second on a busy machine); a wake-up before that would skip the link.
    if (link.up) AwaitCarrier(link.name, true);
    return true;
}

bool VirtualLan::SetFarEnd(std::size_t i, bool up, std::string& why) {
    const FarEnd& far = far_.at(i);
    if (setns(far.ns.get(), CLONE_NEWNET) != 0) return why = ErrnoText("setns far end"), false;
    const bool ok = Ip({"link", "set", far.name + "f", up ? "up" : "down"}, why);
    if (setns(home_.get(), CLONE_NEWNET) != 0) return why = ErrnoText("setns home"), false;
    if (ok && !AwaitCarrier(far.name, up)) return why = far.name + ": the carrier did not follow", false;
    return ok;
}

bool VirtualLan::AwaitCarrier(const std::string& name, bool carrier) {
    for (int tries = 0; tries < 60 && HasCarrier(name) != carrier; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return HasCarrier(name) == carrier;
}

std::vector<ReceivedDatagram> VirtualLan::Received(std::size_t i, std::chrono::milliseconds firstWait) {
    return far_.at(i).listener->ReceiveAll(firstWait);
}

}  // namespace vekkar::test_support
