// SPDX-License-Identifier: MIT
// BuildWakeFrame alone, and SendWakeFrame against the bare system calls
// that any sender must make, on a network with a route for the broadcast
// and on one without (two virtual links). The frame benchmark runs
// anywhere; the sending ones are registered only inside a private network
// namespace with its stand-in LAN, and refuse to run otherwise.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "posix/SendOnLink.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/VirtualLan.h"
#include "wake/BroadcastDatagramSeam.h"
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

// With a route (through loopback, where nothing listens), the broadcast
// takes it; without, it goes out of each link.
bool SetRoute(bool on) {
    std::string why;
    if (on) return VirtualLan::Ip({"route", "replace", "default", "dev", "lo"}, why);
    VirtualLan::Ip({"route", "del", "default"}, why);  // absent already is fine
    return true;
}

void SendWakeFrame(benchmark::State& state, bool route) {
    if (!SetRoute(route)) return state.SkipWithError("route");
    for (auto _ : state) {
        if (vekkar::SendWakeFrame(kMac) != vekkar::WakeOutcome::Sent) return state.SkipWithError("send failed");
    }
}

// The least a sender can do on each path, written out by hand: with a
// route, socket, setsockopt, sendto and close; without, the same with the
// refused sendto followed by one sendmsg per link (SendOnLink, the one
// call), whose indexes are known.
void BareCalls(benchmark::State& state, bool route) {
    if (!SetRoute(route)) return state.SkipWithError("route");
    const auto frame = vekkar::BuildWakeFrame(kMac);
    const unsigned links[] = {if_nametoindex("lan0"), if_nametoindex("lan1")};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(vekkar::kWakePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    for (auto _ : state) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = -1;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        const ssize_t sent =
            sendto(s, frame.bytes.data(), frame.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // Without a route the sendto is refused, and each link must take the frame.
        bool ok = route ? sent == static_cast<ssize_t>(frame.bytes.size()) : sent < 0;
        if (!route) {
            for (const unsigned link : links) ok = vekkar::SendOnLink(s, frame.bytes, to, link) && ok;
        }
        close(s);
        if (!ok) return state.SkipWithError("send failed");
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
