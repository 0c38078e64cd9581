// BuildWakeFrame alone, and SendWakeFrame against the bare system calls
// that any sender must make. The sending benchmarks run inside a private
// network namespace and refuse to run outside one.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/PrivateNetwork.h"
#include "wake/SendWakeFrame.h"
#include "wake/WakeFrame.h"

namespace {

void BM_BuildWakeFrame(benchmark::State& state) {
    const std::string mac = "001A2B3C4D5E";
    for (auto _ : state) {
        benchmark::DoNotOptimize(mac.data());
        auto frame = vekkar::BuildWakeFrame(mac);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_BuildWakeFrame);

void BM_SendWakeFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (vekkar::SendWakeFrame("001A2B3C4D5E") != vekkar::WakeOutcome::Sent) {
            state.SkipWithError("send failed");
            break;
        }
    }
}
BENCHMARK(BM_SendWakeFrame);

// The least a sender can do: the same four calls, written out by hand.
void BM_BareSocketSequence(benchmark::State& state) {
    const auto frame = vekkar::BuildWakeFrame("001A2B3C4D5E");
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(2050);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    for (auto _ : state) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = -1;
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        const ssize_t n = sendto(s, frame.bytes.data(), frame.bytes.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
        close(s);
        if (n != static_cast<ssize_t>(frame.bytes.size())) {
            state.SkipWithError("send failed");
            break;
        }
    }
}
BENCHMARK(BM_BareSocketSequence);

}  // namespace

int main(int argc, char** argv) {
    // Made before anything else, while the process has one thread.
    vekkar::testing::PrivateNetwork net(vekkar::testing::WithRoute::Yes);
    if (!net.Isolated()) {
        std::fprintf(stderr, "refusing to send outside a private network namespace: %s\n", net.Why().c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
