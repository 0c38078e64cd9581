// SPDX-License-Identifier: MIT
// Vekkar: wakes a computer over the local network (the Windows program).

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandLine.h"
#include "base/DiagnosticLine.h"
#include "base/ProgramPathSeam.h"
#include "win32-window/MainWindow.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // --version and --help answer on standard output, where there is one.
    // The C runtime's own split of the command line (the shell's
    // CommandLineToArgvW would load the shell at every start).
    std::vector<std::string> owned;
    for (int i = 1; __wargv && i < __argc; ++i) owned.push_back(vekkar::Narrow(__wargv[i]));
    const std::vector<std::string_view> arguments(owned.begin(), owned.end());
    if (const auto answer = vekkar::AnswerCommandLine(arguments, VEKKAR_VERSION)) {
        const std::string why = vekkar::WriteAnswer(*answer);
        if (why.empty()) return 0;
        vekkar::WriteDiagnosticLine("write error", why);
        return 1;
    }

    // Once, at start: an update that replaces the program file later must
    // not move its settings file. The program reads no command line.
    vekkar::RunningProgramPath();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vekkar::MainWindow window;
    ShowWindow(window.Window(), show == SW_SHOWDEFAULT ? SW_SHOWNORMAL : show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
