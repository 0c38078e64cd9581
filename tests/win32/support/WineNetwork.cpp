// SPDX-License-Identifier: MIT
#include "tests/win32/support/WineNetwork.h"

#include <cstdlib>
#include <cstring>

#include "wake/NetworkLinksSeam.h"

namespace vekkar::test_support {

bool InPrivateWineNetwork(std::string& why) {
    const char* named = std::getenv("VEKKAR_WINE_PRIVATE_NET");
    if (!named || !*named) {
        why = "not run by scripts/test-windows.sh in a private network namespace";
        return false;
    }
    try {
        // The script's own virtual Ethernet links, whose far ends it made.
        const char* testLinks = std::getenv("VEKKAR_WINE_TEST_LINKS");
        const std::string allowed = std::string(" ") + (testLinks ? testLinks : "") + " ";
        for (const NetworkLink& link : ListNetworkLinks()) {
            if (!link.loopback && allowed.find(" " + link.name + " ") == std::string::npos) {
                why = "an adapter that is not loopback: " + link.name;
                return false;
            }
        }
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

}  // namespace vekkar::test_support
