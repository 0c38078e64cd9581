// SPDX-License-Identifier: MIT
#include "command-line/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/DiagnosticLine.h"
#include "wake/FailureLine.h"

namespace vekkar {
namespace {

// A CommandLine with only its action set; every other field keeps its default.
CommandLine Of(CommandLine::Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

// The usage error's line; each parser returns it at the first fault it finds, so only one error is
// ever reported.
CommandLine Usage(std::string error) {
    CommandLine line = Of(CommandLine::Action::UsageError);
    line.usageError = std::move(error);
    return line;
}

CommandLine UnknownOption(std::string_view option) { return Usage("unknown option '" + Shortened(option, 80) + "'"); }

// --version and --help answer first, wherever they stand (before "--").
std::optional<CommandLine> AskedToAnswer(std::span<const std::string_view> arguments) {
    // The scan stops at the first "--". After it, "--help" is plain text, so `vekkar-wake --
    // --help` takes "--help" as its MAC, while `vekkar --wake --help` is Help.
    for (const std::string_view argument : arguments) {
        if (argument == "--") break;
        if (argument == "--version") return Of(CommandLine::Action::Version);
        // As a Windows user types it, and the short form.
        if (argument == "--help" || argument == "-h" || argument == "/?") return Of(CommandLine::Action::Help);
    }
    return std::nullopt;
}

// What both programs say of their wake-up: the statuses and the lines.
std::string ExitStatusText(std::string_view command) {
    return "Exit status of " + std::string(command) + ": 0 sent, 1 failed (\"" + std::string(kFailureMessage) +
           "\" on\n"
           "standard output, the reason on standard error) or the settings file\n"
           "could not be read, 2 a usage error or no saved MAC address.\n";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    if (auto answer = AskedToAnswer(arguments)) return *answer;
    CommandLine line;
    std::vector<std::string_view> plain;
    for (const std::string_view argument : arguments) {
        // Computed before the checks, so that "--wake" and "--wake=TEXT" share the branch that
        // rejects a second --wake.
        const bool wakeWithText = argument.starts_with("--wake=");
        if (argument == "--box") {
            line.box = true;
        } else if (argument == "--wake" || wakeWithText) {
            // Any two of "--wake" and "--wake=TEXT" together are an error, in either order.
            if (line.action == CommandLine::Action::Wake) return Usage("--wake given twice");
            line.action = CommandLine::Action::Wake;
            if (wakeWithText) {
                // Everything after the '=' is the MAC, so "--wake=-x" gives the MAC "-x".
                line.mac = std::string(argument.substr(std::string_view("--wake=").size()));
                if (line.mac->empty()) return Usage("--wake was given an empty MAC address");
            }
        } else if (argument.starts_with("-")) {
            // This also catches "-" alone and "--", which this parser gives no meaning.
            return UnknownOption(argument);
        } else {
            // Plain arguments are kept until the end because --wake may come after them, as in
            // `vekkar AA:BB:CC:DD:EE:FF --wake`.
            plain.push_back(argument);
        }
    }
    // Without --wake a plain argument is ignored, as the window ignores it;
    // with it, wherever it stands, it is the MAC, and there is one MAC.
    if (line.action != CommandLine::Action::Wake) {
        // Plain arguments are dropped here, but --box alone is an error.
        if (line.box) return Usage("--box goes with --wake");
        return line;
    }
    for (const std::string_view mac : plain) {
        // A plain argument after "--wake=TEXT" already has a MAC and is a second one.
        if (line.mac) return Usage("more than one MAC address was given");
        if (mac.empty()) return Usage("--wake was given an empty MAC address");
        line.mac = std::string(mac);
    }
    return line;
}

namespace {

// A whole number of seconds from 1 to a day; nothing for any other text.
std::optional<int> Seconds(std::string_view text) {
    // At most five digits keep `value` at or below 99999, so the int cannot overflow. A sign, a
    // blank or "0" is rejected; "86400" passes and "86401" does not.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 86400) return std::nullopt;
    return value;
}

// "--name=VALUE": VALUE, where `argument` is that option.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
    // The '=' must come right after the name, so "--waiting=5" does not count as --wait. "--wait="
    // gives an empty value, which Seconds rejects.
    if (!argument.starts_with(name) || argument.size() <= name.size() || argument[name.size()] != '=') {
        return std::nullopt;
    }
    return argument.substr(name.size() + 1);
}

// The options that take seconds, as "--name=SECONDS"; --wait alone too.
using SecondsField = std::optional<int> CommandLine::*;
// `into` picks the CommandLine field the value goes to. An empty `alone` means the option is not
// accepted without a value.
struct SecondsOption {
    std::string_view name;
    SecondsField into;
    std::optional<int> alone;  // the value of the option given alone, if it may be
};
// Only --wait may stand alone, and then it means 120 seconds. A bare "--again" or "--for" matches
// no entry and ends as an unknown option.
constexpr SecondsOption kSecondsOptions[] = {
    {"--wait", &CommandLine::waitSeconds, kDefaultWaitSeconds},
    {"--again", &CommandLine::againSeconds, std::nullopt},
    {"--for", &CommandLine::forSeconds, std::nullopt},
};

}  // namespace

CommandLine ParseWakeCommandLine(std::span<const std::string_view> arguments) {
    if (auto answer = AskedToAnswer(arguments)) return *answer;
    CommandLine line = Of(CommandLine::Action::Wake);
    // Set to false by the first "--"; from then on every argument, even "--wait" or a second "--",
    // is taken as the MAC.
    bool options = true;
    bool listen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.starts_with("-")) {
            const auto timed =
                std::find_if(std::begin(kSecondsOptions), std::end(kSecondsOptions), [&](const SecondsOption& option) {
                    return (argument == option.name && option.alone) || ValueOf(argument, option.name);
                });
            if (timed != std::end(kSecondsOptions)) {
                const auto value = ValueOf(argument, timed->name);
                // Through the member pointer, a repeated option overwrites its field, so the last
                // one given wins.
                std::optional<int>& seconds = line.*(timed->into);
                // For example, "--wait" gives 120, "--wait=30" gives 30, and "--wait=abc" gives
                // nothing, which is the usage error below.
                seconds = value ? Seconds(*value) : timed->alone;
                if (!seconds) {
                    return Usage(std::string(timed->name) + " takes a whole number of seconds from 1 to 86400");
                }
            } else if (argument == "--listen") {
                listen = true;
            } else if (argument == "--ip" || ValueOf(argument, "--ip")) {
                // The spaced form takes the next argument whatever it is, even "--" or one that
                // begins with '-', and moves past it.
                if (argument == "--ip" && i + 1 == arguments.size()) return Usage("--ip needs an address");
                line.ip = std::string(argument == "--ip" ? arguments[++i] : *ValueOf(argument, "--ip"));
            } else {
                return UnknownOption(argument);
            }
            continue;
        }
        // A second plain argument makes two MACs.
        if (line.mac) return Usage("more than one MAC address was given");
        if (argument.empty()) return Usage("an empty MAC address was given");
        line.mac = std::string(argument);
    }
    // These checks come after the loop, so the order does not matter: "--ip X --wait" is accepted.
    if ((line.ip || line.againSeconds) && !line.waitSeconds) return Usage("--ip and --again go with --wait");
    if (line.forSeconds && !listen) return Usage("--for goes with --listen");
    // Together with the check above, a Listen line can carry only forSeconds: --ip and --again
    // need --wait, and --wait is refused here.
    if (listen) {
        if (line.mac || line.waitSeconds) return Usage("--listen sends nothing: it takes no MAC address and no --wait");
        line.action = CommandLine::Action::Listen;
    }
    return line;
}

std::string VersionText(std::string_view version) {
    return std::string(ProgramName()) + " " + std::string(version) + "\n";
}

// The `manual` text is spliced into the middle of the paragraph, and the exit statuses shared with
// vekkar-wake's help end it.
std::string HelpText(std::string_view manual) {
    return "Usage: vekkar [--wake [MAC] [--box] | --version | --help]\n"
           "Wakes a computer over the local network: type its network-card (MAC)\n"
           "address and press WakeOnLan to broadcast the wake-up datagram.\n"
           "The window remembers its two fields in vekkar.ini;\n" +
           std::string(manual) +
           " says where.\n"
           "\n"
           "  --wake MAC  send the wake-up for MAC and exit, with no window\n"
           "  --wake=TEXT the same for any text, one that begins with '-' too\n"
           "  --wake      the same for the MAC address the window has saved\n"
           "  --box       with --wake: show a failure in the window's error box too\n"
           "  --version   print the version and exit\n"
           "  --help      print this text and exit\n"
           "\n"
           "For scripts, vekkar-wake does the same as --wake and needs no desktop.\n" +
           ExitStatusText("--wake");
}

std::string WakeHelpText(std::string_view manual) {
    return "Usage: vekkar-wake [MAC | -- TEXT | --version | --help]\n"
           "Wakes a computer over the local network: broadcasts the wake-up\n"
           "datagram for its network-card (MAC) address, as Vekkar's window does,\n"
           "and exits. It never opens a window and needs no desktop.\n"
           "\n"
           "  MAC         send the wake-up for MAC\n"
           "  -- TEXT     the same for any text, one that begins with '-' too\n"
           "  (none)      the same for the MAC address Vekkar's window has saved\n"
           "              in vekkar.ini; " +
           std::string(manual) +
           " says where\n"
           "  --wait[=SECONDS]  after the wake-up, wait until the machine answers,\n"
           "              for at most SECONDS (120): a TCP connection accepted or\n"
           "              refused on port 22, 445, 3389 or 80, or a ping's reply\n"
           "  --ip ADDRESS  with --wait: the address to watch, else the IP address\n"
           "              that Vekkar's window has saved\n"
           "  --again=SECONDS  with --wait: the wake-up again at most this often\n"
           "  --listen    send nothing: show each wake frame this machine hears on\n"
           "              UDP ports 2050, 9 and 7, until Ctrl+C\n"
           "  --for=SECONDS  with --listen: for at most SECONDS\n"
           "  --version   print the version and exit\n"
           "  --help      print this text and exit\n"
           "\n" +
           ExitStatusText("vekkar-wake") +
           "With --wait: 0 once the machine answered, 3 when it did not in time,\n"
           "130 on Ctrl+C. For example: vekkar-wake --wait && ssh nas\n";
}

std::string UsageErrorText(std::string_view error) {
    return ProgramLine(error) + "Try '" + std::string(ProgramName()) + " --help'.\n";
}

}  // namespace vekkar
