// SPDX-License-Identifier: MIT
// vekkar-wake: the wake-up of Vekkar's window for scripts, timers and
// ssh. It links no toolkit and never waits on a person; on Windows it is
// a console program, so that cmd and PowerShell wait for its status.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/DiagnosticLine.h"
#include "base/ProgramPathSeam.h"
#include "base/StandardStreamsSeam.h"
#include "command-line/CommandLineAnswers.h"
#include "command-line/WaitCommand.h"
#include "settings/SettingsFileSeam.h"

#ifdef _WIN32
#include "win32/WideText.h"
#endif

namespace {

#ifdef _WIN32
constexpr std::string_view kManual = "the README";
#else
constexpr std::string_view kManual = "the manual, vekkar-wake(1),";
#endif

int Run(const std::vector<std::string_view>& arguments) {
    vekkar::NameTheProgram("vekkar-wake");
    // Once, at start: an update that replaces the program file later must
    // not move its settings file.
    vekkar::RunningProgramPath();
    const vekkar::CommandLine line = vekkar::ParseWakeCommandLine(arguments);
    if (line.action == vekkar::CommandLine::Action::Listen) return vekkar::RunListenCommand(line);
    if (line.action == vekkar::CommandLine::Action::Wake && line.waitSeconds) {
        return vekkar::RunWaitCommand(line, vekkar::SettingsFilePath());
    }
    return *vekkar::AnswerCommandLine(line, VEKKAR_VERSION, vekkar::WakeHelpText(kManual));
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> owned;
    for (int i = 1; i < argc; ++i) owned.push_back(vekkar::Narrow(argv[i]));
    return Run(std::vector<std::string_view>(owned.begin(), owned.end()));
}
#else
int main(int argc, char** argv) {
    // Before anything opens a file: no socket may become fd 1 or 2.
    vekkar::OpenClosedStandardDescriptors();
    return Run(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
}
#endif
