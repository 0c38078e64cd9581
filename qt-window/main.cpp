// SPDX-License-Identifier: MIT
// Vekkar: wakes a computer over the local network.

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/ProgramPathSeam.h"
#include "base/StandardStreamsSeam.h"
#include "command-line/CommandLineAnswers.h"
#include "qt-window/Accessibility.h"
#include "qt-window/AtSpiGuard.h"
#include "qt-window/ErrorBox.h"
#include "qt-window/Glyphs.h"
#include "qt-window/MainWindow.h"
#include "qt-window/OpenDisplay.h"

namespace {

// Qt is given only the program's name: it reads no option of its own.
struct QtArguments {
    explicit QtArguments(char* program) : argv{program ? program : name, nullptr} {}
    int argc = 1;
    char name[7] = "vekkar";
    char* argv[2];
};

bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt opens anything: no display connection may become fd 1 or 2.
    vekkar::OpenClosedStandardDescriptors();
    // Once, at start: an update that replaces the program file later must
    // not move its settings file.
    vekkar::RunningProgramPath();
    QtArguments qt(argc > 0 ? argv[0] : nullptr);

    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    // A failed wake-up from a launcher is shown in the window's own box;
    // a display that cannot be reached leaves the lines alone.
    const auto showBox = [&](const vekkar::WakeCommandOutcome& outcome) {
        if (!HasDisplay()) return;
        const auto application = vekkar::OpenDisplay(qt.argc, qt.argv, outcome.status);
        vekkar::ShowErrorBox(nullptr, QString::fromStdString(outcome.message), QString::fromStdString(outcome.detail));
    };
    const vekkar::CommandLine line = vekkar::ParseCommandLine(arguments);
    if (const auto status =
            vekkar::AnswerCommandLine(line, VEKKAR_VERSION, vekkar::HelpText("the manual, vekkar(1),"), showBox)) {
        return *status;
    }

    const auto application = vekkar::OpenDisplay(qt.argc, qt.argv);
    QApplication::setWindowIcon(vekkar::ProgramIcon());
    // Matches the installed desktop entry, for the Wayland app id and the X11 hints.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEKKAR_APP_ID));

    vekkar::InstallAccessibility();
    vekkar::InstallAtSpiGuard();
    vekkar::MainWindow window;
    window.show();
    return QApplication::exec();
}
