// SPDX-License-Identifier: MIT
// Vekkar: wakes a computer over the local network.

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/CommandLine.h"
#include "base/DiagnosticLine.h"
#include "base/ProgramPathSeam.h"
#include "base/StandardStreamsSeam.h"
#include "qt-window/Accessibility.h"
#include "qt-window/AtSpiGuard.h"
#include "qt-window/Glyphs.h"
#include "qt-window/MainWindow.h"
#include "qt-window/OpenDisplay.h"

int main(int argc, char** argv) {
    // Before Qt opens anything: no display connection may become fd 1 or 2.
    vekkar::OpenClosedStandardDescriptors();
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    if (const auto answer = vekkar::AnswerCommandLine(arguments, VEKKAR_VERSION)) {
        const std::string why = vekkar::WriteAnswer(*answer);
        if (why.empty()) return 0;
        vekkar::WriteDiagnosticLine("write error", why);
        return 1;
    }
    // Once, at start: an update that replaces the program file later must
    // not move its settings file.
    vekkar::RunningProgramPath();

    // Otherwise the program reads no command line: Qt is given only the program's name.
    int qtArgc = 1;
    char fallbackName[] = "vekkar";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    const auto application = vekkar::OpenDisplay(qtArgc, qtArgv);
    QApplication::setWindowIcon(vekkar::ProgramIcon());
    // Matches the installed desktop entry, for the Wayland app id and the X11 hints.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEKKAR_APP_ID));

    vekkar::InstallAccessibility();
    vekkar::InstallAtSpiGuard();
    vekkar::MainWindow window;
    window.show();
    return QApplication::exec();
}
