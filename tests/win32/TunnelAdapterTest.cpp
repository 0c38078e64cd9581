// SPDX-License-Identifier: MIT
// Which adapters are tunnels, by what GetIfEntry2 shows of each as its
// driver sets it up (type, medium, physical medium, access type, connector).
#include "win32/TunnelAdapter.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace vekkar {
namespace {

struct Adapter {
    const char* what;
    const wchar_t* description;
    IFTYPE type;
    NDIS_MEDIUM medium;
    NDIS_PHYSICAL_MEDIUM physical;
    NET_IF_ACCESS_TYPE access;
    TUNNEL_TYPE tunnelType;
    bool connector;
    bool tunnel;
};

MIB_IF_ROW2 RowOf(const Adapter& a) {
    MIB_IF_ROW2 row{};
    std::wcsncpy(row.Description, a.description, IF_MAX_STRING_SIZE);
    row.Type = a.type;
    row.MediaType = a.medium;
    row.PhysicalMediumType = a.physical;
    row.AccessType = a.access;
    row.TunnelType = a.tunnelType;
    row.InterfaceAndOperStatusFlags.ConnectorPresent = a.connector;
    row.InterfaceAndOperStatusFlags.HardwareInterface = a.connector;
    return row;
}

TEST(TunnelAdapter, ByWhatEachDriverShows) {
    constexpr auto kEthernet = IF_TYPE_ETHERNET_CSMACD;
    constexpr auto kBroadcast = NET_IF_ACCESS_BROADCAST;
    const Adapter adapters[] = {
        {"an Ethernet card", L"Intel(R) Ethernet Connection I219-V", kEthernet, NdisMedium802_3,
         NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, true, false},
        {"a Wi-Fi card", L"Intel(R) Wi-Fi 6 AX201 160MHz", IF_TYPE_IEEE80211, NdisMedium802_3,
         NdisPhysicalMediumNative802_11, kBroadcast, TUNNEL_TYPE_NONE, true, false},
        {"a Hyper-V virtual switch's adapter", L"Hyper-V Virtual Ethernet Adapter", kEthernet, NdisMedium802_3,
         NdisPhysicalMediumUnspecified, kBroadcast, TUNNEL_TYPE_NONE, false, false},
        {"TAP-Windows", L"TAP-Windows Adapter V9", kEthernet, NdisMedium802_3, NdisPhysicalMedium802_3, kBroadcast,
         TUNNEL_TYPE_NONE, false, true},
        {"TAP-Windows of OpenVPN Connect", L"TAP-Windows Adapter V9 for OpenVPN Connect", kEthernet, NdisMedium802_3,
         NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"Wintun", L"WireGuard Tunnel", IF_TYPE_PROP_VIRTUAL, NdisMediumIP, NdisPhysicalMediumUnspecified,
         NET_IF_ACCESS_POINT_TO_POINT, TUNNEL_TYPE_NONE, false, true},
        {"OpenVPN's data-channel offload", L"OpenVPN Data Channel Offload", IF_TYPE_PROP_VIRTUAL, NdisMediumIP,
         NdisPhysicalMediumUnspecified, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"Teredo", L"Teredo Tunneling Pseudo-Interface", IF_TYPE_TUNNEL, NdisMediumTunnel,
         NdisPhysicalMediumUnspecified, NET_IF_ACCESS_POINT_TO_MULTI_POINT, TUNNEL_TYPE_TEREDO, false, true},
    };
    for (const Adapter& a : adapters) EXPECT_EQ(IsTunnelAdapter(RowOf(a)), a.tunnel) << a.what;
}

}  // namespace
}  // namespace vekkar
