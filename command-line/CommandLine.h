// SPDX-License-Identifier: MIT
#pragma once
// What each program's command line asks for.
//
// `vekkar`, the window's program, reads no command line but these
// options, answered before anything else starts (no window, no display
// connection):
//   --version      the version
//   --help         a short usage
//   --wake [MAC]   the wake-up for MAC, or for the MAC the window would
//                  load, and the program's exit; --wake=MAC takes any text
//   --box          with --wake: a failure is shown in the window's error
//                  box as well (a launcher's action, a shortcut); without
//                  it nothing ever waits on a person
// Any other argument that begins with "-" is a usage error; a plain one
// is ignored.
//
// `vekkar-wake`, the scripts' program, wakes, and may wait or listen:
//   vekkar-wake [MAC]      the wake-up for MAC, or for the saved one
//   vekkar-wake -- TEXT    the same for any text, one that begins with "-"
//   --wait[=SECONDS]       then watch the woken machine's address until it
//                          answers, or SECONDS (120) pass
//   --ip ADDRESS, --ip=ADDRESS   the address to watch (else the saved IP)
//   --again=SECONDS        with --wait: the wake-up again at most this often
//   --listen [--for=SECONDS]   no wake-up: show the wake frames this machine
//                          hears, until Ctrl+C or SECONDS pass
//   --version, --help      as above
// An option other than these, a second MAC, a number that is no whole
// number of seconds from 1 to 86400, --ip or --again without --wait, or
// --listen with a MAC or --wait, is a usage error.
//
// In both, --version and --help (also -h and /?) answer first, wherever
// they stand.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vekkar {

struct CommandLine {
    enum class Action { Window, Version, Help, Wake, Listen, UsageError };
    Action action = Action::Window;
    std::optional<std::string> mac;   // Wake: the MAC given; none for the saved one
    std::string usageError;           // UsageError: what was wrong, in one line
    bool box = false;                 // Wake: show a failure in the error box too
    std::optional<int> waitSeconds;   // Wake (vekkar-wake): then wait for an answer this long
    std::optional<std::string> ip;    // the address to wait for, as given
    std::optional<int> againSeconds;  // the wake-up again at most this often while waiting
    std::optional<int> forSeconds;    // Listen: for this long; none for until Ctrl+C
};

inline constexpr int kDefaultWaitSeconds = 120;

// Reads `arguments` (without the program's name) as `vekkar` reads them.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// Reads `arguments` (without the program's name) as `vekkar-wake` reads
// them: the action is Wake, Listen, Version, Help or UsageError.
CommandLine ParseWakeCommandLine(std::span<const std::string_view> arguments);

// "<program> <version>\n", with ProgramName().
std::string VersionText(std::string_view version);

// The usage that `vekkar --help` prints; `manual` names where more is
// said ("the manual, vekkar(1)," on Linux, "the README" on Windows).
std::string HelpText(std::string_view manual);

// The usage that `vekkar-wake --help` prints; `manual` as above.
std::string WakeHelpText(std::string_view manual);

// The lines of a usage error, for standard error, with ProgramName():
// "<program>: <error>\nTry '<program> --help'.\n".
std::string UsageErrorText(std::string_view error);

// The exit statuses of the programs' commands.
inline constexpr int kExitSent = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace vekkar
