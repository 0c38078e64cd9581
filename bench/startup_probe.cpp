// SPDX-License-Identifier: MIT
// Starts a program on the X display and reports, for each run, the time
// from the start to its first top-level window being mapped and the peak
// resident memory of the process shortly after.
//
//   startup_probe RUNS SETTLE_MS PROGRAM [ARGS...]
// Prints one line per run: "<milliseconds to shown> <peak KiB>". A program
// that shows no window within kLimit is killed, and the probe fails.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr std::chrono::seconds kLimit{20};

// Waits for the next X event until `deadline`; false when time ran out.
bool NextEvent(Display* display, XEvent& event, std::chrono::steady_clock::time_point deadline) {
    while (!XPending(display)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[3], argv + 3);
            _exit(127);
        }
        double shownMs = -1;
        for (;;) {
            XEvent event;
            if (!NextEvent(display, event, start + kLimit)) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                std::fprintf(stderr, "%s showed no window within %lld s\n", argv[3],
                             static_cast<long long>(kLimit.count()));
                return 1;
            }
            if (event.type == MapNotify) {
                shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        const long peak = PeakKiB(child);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        std::printf("%.1f %ld\n", shownMs, peak);
        std::fflush(stdout);
        XSync(display, True);  // drop the events of this run
    }
    XCloseDisplay(display);
    return 0;
}
