// SPDX-License-Identifier: MIT
// BuildWakeFrame alone, and SendWakeFrame against the bare system calls
// that make the same decision, on a network with a route for the broadcast
// and on one without (two virtual links), and with a route through one LAN
// where a second is beside it or down; and the bare four calls of a
// sender that asks nothing (socket, setsockopt, sendto, close). The frame benchmark runs
// anywhere; the sending ones are registered only inside a private network
// namespace with its stand-in LAN, and refuse to run otherwise.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "linux/SendOnLink.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/VirtualLan.h"
#include "wake/SendWakeFrame.h"
#include "wake/WakeFrame.h"

namespace {

using vekkar::test_support::VirtualLan;

const std::string kMac = "001A2B3C4D5E";

void BM_BuildWakeFrame(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kMac.data());
        auto frame = vekkar::BuildWakeFrame(kMac);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_BuildWakeFrame);

// With a route (through lan0), the broadcast takes it and lan1 gets its
// own copy; without, it goes out of each link.
bool SetRoute(bool on) {
    std::string why;
    if (on) return VirtualLan::Ip({"route", "replace", "default", "via", "192.0.2.2", "dev", "lan0"}, why);
    VirtualLan::Ip({"route", "del", "default"}, why);  // absent already is fine
    return true;
}

// Takes lan1 off the LAN (down) or puts it back, its carrier awaited.
bool SetSecondLan(bool up) {
    std::string why;
    return VirtualLan::Ip({"link", "set", "lan1", up ? "up" : "down"}, why) &&
           (!up || VirtualLan::AwaitCarrier("lan1", true));
}

void SendWakeFrame(benchmark::State& state, bool route) {
    if (!SetRoute(route)) return state.SkipWithError("route");
    for (auto _ : state) {
        std::string shown;  // the reason, as a window would show it
        if (vekkar::SendWakeFrame(kMac, shown) != vekkar::WakeOutcome::Sent) return state.SkipWithError("send failed");
    }
}

// A route through lan0 with lan1 down: the one LAN that BM_SendWakeFrame/route
// has a second beside.
void SendWakeFrameLans(benchmark::State& state, bool secondLan) {
    if (!SetRoute(true) || !SetSecondLan(secondLan)) return state.SkipWithError("links");
    for (auto _ : state) {
        std::string shown;  // the reason, as a window would show it
        if (vekkar::SendWakeFrame(kMac, shown) != vekkar::WakeOutcome::Sent) return state.SkipWithError("send failed");
    }
    if (!SetSecondLan(true)) state.SkipWithError("lan1 back up");
}

sockaddr_in BroadcastAddress() {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(vekkar::kWakePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return to;
}

// One netlink request and its replies up to the last, by hand: true when
// the kernel answered without an error. Each reply waited for with a bound
// (poll) and read whole (its size asked first), as a sender must that can
// never hang on the kernel nor read a reply cut short.
bool Ask(int netlink, void* request, std::size_t length, bool dump, std::vector<char>& reply, unsigned& oif,
         unsigned& flags) {
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(netlink, request, length, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0)
        return false;
    for (;;) {
        pollfd ready{netlink, POLLIN, 0};
        if (poll(&ready, 1, 2000) != 1) return false;
        const ssize_t size = recv(netlink, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (size < 0) return false;
        if (static_cast<std::size_t>(size) > reply.size()) reply.resize(static_cast<std::size_t>(size));
        const ssize_t got = recv(netlink, reply.data(), reply.size(), 0);
        if (got < 0) return false;
        auto left = static_cast<unsigned>(got);
        for (auto* m = reinterpret_cast<nlmsghdr*>(reply.data()); NLMSG_OK(m, left); m = NLMSG_NEXT(m, left)) {
            if (m->nlmsg_type == NLMSG_DONE) return true;
            if (m->nlmsg_type == NLMSG_ERROR) return static_cast<nlmsgerr*>(NLMSG_DATA(m))->error == 0;
            if (m->nlmsg_type == RTM_NEWLINK) flags = static_cast<ifinfomsg*>(NLMSG_DATA(m))->ifi_flags;
            if (m->nlmsg_type == RTM_NEWROUTE) {
                int size = static_cast<int>(RTM_PAYLOAD(m));
                for (auto* a = RTM_RTA(static_cast<rtmsg*>(NLMSG_DATA(m))); RTA_OK(a, size); a = RTA_NEXT(a, size)) {
                    if (a->rta_type == RTA_OIF) std::memcpy(&oif, RTA_DATA(a), sizeof oif);
                }
            }
            if (!dump) return true;
        }
    }
}

// The least a sender can do that knows where its broadcast goes, written
// out by hand. With a route: socket, two setsockopt, the route's request and
// reply (UDP, the port, the user), the link's request and reply, sendto,
// one link dump, one sendmsg on the other LAN, close. Without: socket,
// two setsockopt, the refused sendto, one link dump, one sendmsg per link
// (SendOnLink, the one call), close.
void BareCalls(benchmark::State& state, bool route) {
    if (!SetRoute(route)) return state.SkipWithError("route");
    const auto frame = vekkar::BuildWakeFrame(kMac);
    const unsigned links[] = {if_nametoindex("lan0"), if_nametoindex("lan1")};
    const sockaddr_in to = BroadcastAddress();
    std::vector<char> reply(32 * 1024);
    struct {
        nlmsghdr header;
        rtmsg body;
        char attributes[64];
    } routeRequest{};
    struct {
        nlmsghdr header;
        ifinfomsg body;
    } linkRequest{};
    for (auto _ : state) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = -1, discover = IP_PMTUDISC_DO;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        setsockopt(s, IPPROTO_IP, IP_MTU_DISCOVER, &discover, sizeof discover);
        const int netlink = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        bool ok = netlink >= 0;
        if (route) {
            routeRequest = {};
            routeRequest.header.nlmsg_type = RTM_GETROUTE;
            routeRequest.header.nlmsg_flags = NLM_F_REQUEST;
            routeRequest.header.nlmsg_seq = 1;
            routeRequest.body.rtm_family = AF_INET;
            routeRequest.body.rtm_dst_len = 32;
            std::size_t at = NLMSG_LENGTH(sizeof(rtmsg));
            const auto add = [&](unsigned short type, const void* data, std::size_t size) {
                auto* a = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&routeRequest) + NLMSG_ALIGN(at));
                a->rta_type = type;
                a->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
                std::memcpy(RTA_DATA(a), data, size);
                at = NLMSG_ALIGN(at) + RTA_SPACE(size);
            };
            const std::uint32_t destination = htonl(INADDR_BROADCAST), user = geteuid();
            const std::uint8_t protocol = IPPROTO_UDP;
            const std::uint16_t port = htons(vekkar::kWakePort);
            add(RTA_DST, &destination, 4);
            add(RTA_IP_PROTO, &protocol, 1);
            add(RTA_DPORT, &port, 2);
            add(RTA_UID, &user, 4);
            routeRequest.header.nlmsg_len = static_cast<std::uint32_t>(at);
            unsigned oif = 0, flags = 0;
            ok = ok && Ask(netlink, &routeRequest, at, false, reply, oif, flags);
            linkRequest = {};
            linkRequest.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
            linkRequest.header.nlmsg_type = RTM_GETLINK;
            linkRequest.header.nlmsg_flags = NLM_F_REQUEST;
            linkRequest.header.nlmsg_seq = 2;
            linkRequest.body.ifi_index = static_cast<int>(oif);
            ok = ok && Ask(netlink, &linkRequest, linkRequest.header.nlmsg_len, false, reply, oif, flags);
            ok = ok && (flags & IFF_UP) != 0;
            ok = ok && sendto(s, frame.bytes.data(), frame.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                              sizeof to) == static_cast<ssize_t>(frame.bytes.size());
            linkRequest = {};
            linkRequest.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
            linkRequest.header.nlmsg_type = RTM_GETLINK;
            linkRequest.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
            linkRequest.header.nlmsg_seq = 3;
            ok = ok && Ask(netlink, &linkRequest, linkRequest.header.nlmsg_len, true, reply, oif, flags);
            ok = vekkar::SendOnLink(s, frame.bytes, to, links[1]) && ok;
        } else {
            // Refused for want of a route; then each link must take the frame.
            ok = ok && sendto(s, frame.bytes.data(), frame.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                              sizeof to) < 0;
            linkRequest = {};
            linkRequest.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
            linkRequest.header.nlmsg_type = RTM_GETLINK;
            linkRequest.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
            linkRequest.header.nlmsg_seq = 3;
            unsigned oif = 0, flags = 0;
            ok = ok && Ask(netlink, &linkRequest, linkRequest.header.nlmsg_len, true, reply, oif, flags);
            for (const unsigned link : links) ok = vekkar::SendOnLink(s, frame.bytes, to, link) && ok;
        }
        if (netlink >= 0) close(netlink);
        close(s);
        if (!ok) return state.SkipWithError("send failed");
    }
}

// The four calls of a sender that asks the system nothing.
void BareFourCalls(benchmark::State& state) {
    if (!SetRoute(true)) return state.SkipWithError("route");
    const auto frame = vekkar::BuildWakeFrame(kMac);
    const sockaddr_in to = BroadcastAddress();
    for (auto _ : state) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = -1;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        const ssize_t sent =
            sendto(s, frame.bytes.data(), frame.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        close(s);
        if (sent != static_cast<ssize_t>(frame.bytes.size())) return state.SkipWithError("send failed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Made before anything else, while the process has one thread.
    vekkar::test_support::PrivateNetwork net(vekkar::test_support::WithRoute::No);
    std::unique_ptr<VirtualLan> lan;
    if (net.Isolated()) {
        lan = std::make_unique<VirtualLan>(vekkar::kWakePort, std::initializer_list<vekkar::test_support::LinkSpec>{
                                                                  {"lan0", "192.0.2.1/24", "192.0.2.2/24"},
                                                                  {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    }
    if (lan && lan->Ok()) {
        benchmark::RegisterBenchmark("BM_SendWakeFrame/route", SendWakeFrame, true);
        benchmark::RegisterBenchmark("BM_BareCalls/route", BareCalls, true);
        benchmark::RegisterBenchmark("BM_BareFourCalls/route", BareFourCalls);
        benchmark::RegisterBenchmark("BM_SendWakeFrame/route_one_lan", SendWakeFrameLans, false);
        benchmark::RegisterBenchmark("BM_SendWakeFrame/no_route_two_links", SendWakeFrame, false);
        benchmark::RegisterBenchmark("BM_BareCalls/no_route_two_links", BareCalls, false);
    } else {
        std::fprintf(stderr, "refusing to send outside a private network namespace: %s\n",
                     lan ? lan->Why().c_str() : net.Why().c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
