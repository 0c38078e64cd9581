// SPDX-License-Identifier: MIT
#include "command-line/CommandLine.h"

#include <vector>

#include "base/DiagnosticLine.h"
#include "wake/FailureLine.h"

namespace vekkar {
namespace {

CommandLine Usage(std::string error) { return {CommandLine::Action::UsageError, {}, std::move(error), false}; }

CommandLine UnknownOption(std::string_view option) { return Usage("unknown option '" + Shortened(option, 80) + "'"); }

// --version and --help answer first, wherever they stand (before "--").
std::optional<CommandLine> AskedToAnswer(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--") break;
        if (argument == "--version") return CommandLine{CommandLine::Action::Version, {}, {}, false};
        if (argument == "--help") return CommandLine{CommandLine::Action::Help, {}, {}, false};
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
        const bool wakeWithText = argument.starts_with("--wake=");
        if (argument == "--box") {
            line.box = true;
        } else if (argument == "--wake" || wakeWithText) {
            if (line.action == CommandLine::Action::Wake) return Usage("--wake given twice");
            line.action = CommandLine::Action::Wake;
            if (wakeWithText) {
                line.mac = std::string(argument.substr(std::string_view("--wake=").size()));
                if (line.mac->empty()) return Usage("--wake was given an empty MAC address");
            }
        } else if (argument.starts_with("-")) {
            return UnknownOption(argument);
        } else {
            plain.push_back(argument);
        }
    }
    // Without --wake a plain argument is ignored, as the window ignores it;
    // with it, wherever it stands, it is the MAC, and there is one MAC.
    if (line.action != CommandLine::Action::Wake) {
        if (line.box) return Usage("--box goes with --wake");
        return line;
    }
    for (const std::string_view mac : plain) {
        if (line.mac) return Usage("more than one MAC address was given");
        if (mac.empty()) return Usage("--wake was given an empty MAC address");
        line.mac = std::string(mac);
    }
    return line;
}

CommandLine ParseWakeCommandLine(std::span<const std::string_view> arguments) {
    if (auto answer = AskedToAnswer(arguments)) return *answer;
    CommandLine line{CommandLine::Action::Wake, {}, {}, false};
    bool options = true;
    for (const std::string_view argument : arguments) {
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.starts_with("-")) return UnknownOption(argument);
        if (line.mac) return Usage("more than one MAC address was given");
        if (argument.empty()) return Usage("an empty MAC address was given");
        line.mac = std::string(argument);
    }
    return line;
}

std::string VersionText(std::string_view version) {
    return std::string(ProgramName()) + " " + std::string(version) + "\n";
}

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
           "  --version   print the version and exit\n"
           "  --help      print this text and exit\n"
           "\n" +
           ExitStatusText("vekkar-wake");
}

std::string UsageErrorText(std::string_view error) {
    return ProgramLine(error) + "Try '" + std::string(ProgramName()) + " --help'.\n";
}

}  // namespace vekkar
