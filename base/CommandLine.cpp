// SPDX-License-Identifier: MIT
#include "base/CommandLine.h"

#include "base/DiagnosticLine.h"

namespace vekkar {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--version") return {CommandLine::Action::Version, {}, {}, false};
        if (argument == "--help") return {CommandLine::Action::Help, {}, {}, false};
    }
    CommandLine line;
    const auto usage = [](std::string error) {
        return CommandLine{CommandLine::Action::UsageError, {}, std::move(error), false};
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool wake = argument == "--wake";
        const bool wakeWithText = argument.starts_with("--wake=");
        if (argument == "--box") {
            line.box = true;
            continue;
        }
        if (!wake && !wakeWithText) {
            if (argument.starts_with("-")) return usage("unknown option '" + Shortened(argument, 80) + "'");
            continue;  // a plain argument is ignored, as the window ignores it
        }
        if (line.action == CommandLine::Action::Wake) return usage("--wake given twice");
        line.action = CommandLine::Action::Wake;
        if (wakeWithText) {
            line.mac = std::string(argument.substr(std::string_view("--wake=").size()));
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
            line.mac = std::string(arguments[++i]);
        }
        if (line.mac && line.mac->empty()) return usage("--wake was given an empty MAC address");
    }
    if (line.box && line.action != CommandLine::Action::Wake) return usage("--box goes with --wake");
    return line;
}

std::string VersionText(std::string_view version) { return "vekkar " + std::string(version) + "\n"; }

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
           "Exit status of --wake: 0 sent, 1 failed (\"There was an error\" on\n"
           "standard output, the reason on standard error) or the settings file\n"
           "could not be read, 2 a usage error or no saved MAC address.\n";
}

std::string UsageErrorText(std::string_view error) {
    std::string text = "vekkar: ";
    AppendEscaped(text, error);
    return text + "\nTry 'vekkar --help'.\n";
}

}  // namespace vekkar
