// SPDX-License-Identifier: MIT
#include "base/CommandLine.h"

namespace vekkar {

std::optional<std::string> AnswerCommandLine(std::span<const std::string_view> arguments, std::string_view version) {
    for (const std::string_view argument : arguments) {
        if (argument == "--version") return "vekkar " + std::string(version) + "\n";
        if (argument == "--help") {
            return "Usage: vekkar [--version | --help]\n"
                   "Wakes a computer over the local network: type its network-card (MAC)\n"
                   "address and press WakeOnLan to broadcast the wake-up datagram.\n"
                   "The window remembers its two fields in vekkar.ini; vekkar(1) says where.\n"
                   "\n"
                   "  --version  print the version and exit\n"
                   "  --help     print this text and exit\n";
        }
    }
    return std::nullopt;
}

}  // namespace vekkar
