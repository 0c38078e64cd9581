// SPDX-License-Identifier: MIT
// Vekkar: wakes a computer over the local network (the Windows program).

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DiagnosticLine.h"
#include "base/ProgramPathSeam.h"
#include "command-line/CommandLine.h"
#include "command-line/CommandLineAnswers.h"
#include "win32-window/Desktop.h"
#include "win32-window/MainWindow.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // --version, --help and --wake answer on standard output and error,
    // where there are some.
    // The C runtime's own split of the command line (the shell's
    // CommandLineToArgvW would load the shell at every start).
    std::vector<std::string> owned;
    for (int i = 1; __wargv && i < __argc; ++i) owned.push_back(vekkar::Narrow(__wargv[i]));
    const std::vector<std::string_view> arguments(owned.begin(), owned.end());
    // Once, at start: an update that replaces the program file later must
    // not move its settings file.
    vekkar::RunningProgramPath();
    // A failed wake-up whose lines have nowhere to go (a shortcut, Task
    // Scheduler) is shown in the window's own box.
    const auto showBox = [](const vekkar::WakeCommandOutcome& outcome) {
        vekkar::ShowErrorBox(nullptr, vekkar::ProgramTitle(), vekkar::ErrorBoxText(outcome.message, outcome.detail));
    };
    const vekkar::CommandLine line = vekkar::ParseCommandLine(arguments);
    if (const auto status = vekkar::AnswerCommandLine(line, VEKKAR_VERSION, vekkar::HelpText("the README"), showBox)) {
        return *status;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    // A window that cannot be made ends the program with its reason, rather
    // than waiting for messages that no window will ever get.
    std::optional<vekkar::MainWindow> window;
    try {
        window.emplace();
    } catch (const std::exception& failure) {
        vekkar::WriteDiagnosticLine("cannot open the window", failure.what());
        vekkar::ShowErrorBox(nullptr, vekkar::ProgramTitle(), vekkar::ErrorBoxText(failure.what(), {}));
        return vekkar::kExitFailed;
    }
    ShowWindow(window->Window(), show == SW_SHOWDEFAULT ? SW_SHOWNORMAL : show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
