// SPDX-License-Identifier: MIT
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
// and before the adapters' API.
#include <iphlpapi.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "wake/NetworkLinksSeam.h"
#include "win32/LoadLibraryOnce.h"
#include "win32/WideText.h"

namespace vekkar {

std::vector<NetworkLink> ListNetworkLinks() {
    constexpr ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    LoadLibraryOnce(L"iphlpapi.dll");
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 4 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                      &size);
    }
    if (result == ERROR_NO_DATA) return {};
    if (result != NO_ERROR) throw std::runtime_error("GetAdaptersAddresses: " + SystemMessage(result));

    std::vector<NetworkLink> links;
    for (auto* a = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        const bool up = a->OperStatus == IfOperStatusUp;
        const bool loopback = a->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
        // Point-to-point links have no broadcast; Ethernet and Wi-Fi do.
        const bool broadcast = !loopback && a->IfType != IF_TYPE_PPP && a->IfType != IF_TYPE_TUNNEL;
        links.push_back({a->FriendlyName ? Narrow(a->FriendlyName) : std::string(a->AdapterName),
                         static_cast<unsigned>(a->IfIndex), up, up, broadcast, loopback});
    }
    return links;
}

}  // namespace vekkar
