// SPDX-License-Identifier: MIT
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// and before the IP helper's API.
#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "wake/NetworkLinksSeam.h"
#include "win32/LoadLibraryOnce.h"
#include "win32/TunnelAdapter.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

// The interfaces that have an IPv4 unicast address: IPv4 is bound to them.
std::vector<NET_IFINDEX> Ipv4Interfaces() {
    MIB_UNICASTIPADDRESS_TABLE* raw = nullptr;
    const DWORD result = GetUnicastIpAddressTable(AF_INET, &raw);
    if (result != NO_ERROR) throw std::runtime_error("GetUnicastIpAddressTable: " + SystemMessage(result));
    const std::unique_ptr<MIB_UNICASTIPADDRESS_TABLE, decltype(&FreeMibTable)> table(raw, &FreeMibTable);
    std::vector<NET_IFINDEX> bound;
    for (ULONG i = 0; i < table->NumEntries; ++i) bound.push_back(table->Table[i].InterfaceIndex);
    return bound;
}

// What the system says of an interface, by its access type rather than a
// list of types: broadcast access is a LAN's, point-to-point a tunnel's.
NetworkLink LinkFrom(const MIB_IF_ROW2& row, const std::vector<NET_IFINDEX>& ipv4,
                     const std::vector<AdapterComponent>& components) {
    NetworkLink link;
    link.name = Narrow(row.Alias);
    link.index = static_cast<unsigned>(row.InterfaceIndex);
    link.up = row.OperStatus == IfOperStatusUp;
    // Where the driver does not tell (Wine never does), the medium counts
    // as connected: only a known disconnect keeps a link out.
    link.carrier = row.MediaConnectState != MediaConnectStateDisconnected;
    link.broadcast = row.AccessType == NET_IF_ACCESS_BROADCAST;
    link.pointToPoint = row.AccessType == NET_IF_ACCESS_POINT_TO_POINT;
    link.loopback = row.AccessType == NET_IF_ACCESS_LOOPBACK || row.Type == IF_TYPE_SOFTWARE_LOOPBACK;
    link.tunnel = IsTunnelAdapter(row, ComponentIdOf(components, row.InterfaceGuid));
    link.noIpv4 = std::find(ipv4.begin(), ipv4.end(), row.InterfaceIndex) == ipv4.end();
    if (row.PhysicalAddressLength == link.address.size()) {
        std::copy_n(row.PhysicalAddress, link.address.size(), link.address.begin());
        link.hasAddress = true;
    }
    return link;
}

}  // namespace

std::vector<NetworkLink> ListNetworkLinks() {
    LoadLibraryOnce(L"iphlpapi.dll");
    MIB_IF_TABLE2* raw = nullptr;
    const DWORD result = GetIfTable2(&raw);
    if (result != NO_ERROR) throw std::runtime_error("GetIfTable2: " + SystemMessage(result));
    const std::unique_ptr<MIB_IF_TABLE2, decltype(&FreeMibTable)> table(raw, &FreeMibTable);
    const std::vector<NET_IFINDEX> ipv4 = Ipv4Interfaces();
    const std::vector<AdapterComponent> components = AdapterComponentIds();
    std::vector<NetworkLink> links;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        // A filter driver's layer of an adapter is no link of its own.
        if (row.InterfaceAndOperStatusFlags.FilterInterface) continue;
        links.push_back(LinkFrom(row, ipv4, components));
    }
    return links;
}

std::optional<NetworkLink> BroadcastRouteLink(std::uint16_t port) {
    try {
        LoadLibraryOnce(L"iphlpapi.dll");
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        DWORD index = 0;
        if (GetBestInterfaceEx(reinterpret_cast<sockaddr*>(&destination), &index) != NO_ERROR) return std::nullopt;
        MIB_IF_ROW2 row{};
        row.InterfaceIndex = index;
        if (GetIfEntry2(&row) != NO_ERROR) return std::nullopt;
        return LinkFrom(row, Ipv4Interfaces(), AdapterComponentIds());
    } catch (...) {
        return std::nullopt;  // the route is only a hint; the send decides
    }
}

}  // namespace vekkar
