// SPDX-License-Identifier: MIT
// Which display Qt would connect to, and whether it answers: stand-in
// display servers on Unix sockets in the test's own folder, one that
// accepts and never answers, one that answers its first request.
#include "qt-window/DisplayProbe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "linux/FileDescriptor.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::ScopedEnvironment;
using test_support::TempDir;

// A display server's socket at `path` that takes connections (the kernel
// completes them) and never reads or writes.
FileDescriptor Listening(const std::string& path) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    EXPECT_EQ(::listen(socket.get(), 4), 0);
    return socket;
}

// Answers the first request of one connection with a byte, as any server
// answers a set-up or a sync.
std::thread AnswerOnce(int listening) {
    return std::thread([listening] {
        const FileDescriptor client(::accept(listening, nullptr, nullptr));
        char request[12];
        if (::read(client.get(), request, sizeof request) > 0) (void)!::write(client.get(), "\1", 1);
    });
}

constexpr int kBound = 300;  // short, as nothing will come

TEST(DisplayProbe, ADisplayThatNeverAnswersIsNamed) {
    TempDir dir;
    const std::string x11 = dir.File("X0"), wayland = dir.File("wayland-0");
    const FileDescriptor silentX11 = Listening(x11), silentWayland = Listening(wayland);
    using Kind = DisplayToAsk::Kind;
    EXPECT_EQ(UnansweredDisplay({Kind::X11, x11 + ":0"}, kBound),
              "DISPLAY=\"" + x11 + ":0\" did not answer within 300 ms");
    EXPECT_EQ(UnansweredDisplay({Kind::Wayland, wayland}, kBound),
              "WAYLAND_DISPLAY=\"" + wayland + "\" did not answer within 300 ms");
    // Relative to XDG_RUNTIME_DIR, as Wayland names it.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir.Path().string());
    EXPECT_EQ(UnansweredDisplay({Kind::Wayland, "wayland-0"}, kBound),
              "WAYLAND_DISPLAY=\"wayland-0\" did not answer within 300 ms");
}

TEST(DisplayProbe, ADisplayThatAnswersOrIsNotThereIsLeftToQt) {
    TempDir dir;
    using Kind = DisplayToAsk::Kind;
    for (const Kind kind : {Kind::X11, Kind::Wayland}) {
        const std::string path = dir.File(kind == Kind::X11 ? "X1" : "wayland-1");
        const std::string name = kind == Kind::X11 ? path + ":1" : path;
        const FileDescriptor server = Listening(path);
        std::thread answering = AnswerOnce(server.get());
        // Its bound is long: the answer comes in microseconds, and the test
        // ends with it.
        EXPECT_EQ(UnansweredDisplay({kind, name}, 60000), std::nullopt) << name;
        answering.join();
        // Nothing listens there any more: Qt fails at once and says so.
        ::unlink(path.c_str());
        EXPECT_EQ(UnansweredDisplay({kind, name}, kBound), std::nullopt) << name;
    }
    EXPECT_EQ(UnansweredDisplay({Kind::None, ""}, kBound), std::nullopt);
}

TEST(DisplayProbe, TheDisplayQtWouldUse) {
    using Kind = DisplayToAsk::Kind;
    struct Case {
        std::optional<std::string> platform, session, x11, wayland;
        Kind kind;
        std::string name;
    } cases[] = {
        {std::nullopt, std::nullopt, ":0", std::nullopt, Kind::X11, ":0"},
        {std::nullopt, "wayland", ":0", "wayland-0", Kind::Wayland, "wayland-0"},
        {std::nullopt, "x11", ":0", "wayland-0", Kind::X11, ":0"},
        {std::nullopt, std::nullopt, std::nullopt, "wayland-1", Kind::Wayland, "wayland-1"},
        {"xcb", "wayland", ":3", "wayland-0", Kind::X11, ":3"},
        {"wayland;xcb", std::nullopt, ":3", "wayland-2", Kind::Wayland, "wayland-2"},
        {"wayland", std::nullopt, std::nullopt, std::nullopt, Kind::Wayland, "wayland-0"},
        {"offscreen", std::nullopt, ":0", "wayland-0", Kind::None, ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, Kind::None, ""},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment platform("QT_QPA_PLATFORM", c.platform), session("XDG_SESSION_TYPE", c.session),
            x11("DISPLAY", c.x11), wayland("WAYLAND_DISPLAY", c.wayland);
        const DisplayToAsk asked = DisplayQtWouldUse();
        EXPECT_EQ(asked.kind, c.kind) << c.platform.value_or("-") << " " << c.session.value_or("-");
        EXPECT_EQ(asked.name, c.name) << c.platform.value_or("-") << " " << c.session.value_or("-");
    }
}

}  // namespace
}  // namespace vekkar
