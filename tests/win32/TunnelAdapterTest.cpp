// SPDX-License-Identifier: MIT
// Which adapters are tunnels, by what the system says of each driver
// (type, medium, access type, tunnel type, component id), which LANs get
// a copy by the rows GetIfEntry2 gives, and where component ids are read.
#include "win32/TunnelAdapter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "win32/SocketErrorText.h"

namespace vekkar {
namespace {

struct Adapter {
    const char* what;
    const wchar_t* description;
    const wchar_t* componentId;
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
        {"an Ethernet card", L"Intel(R) Ethernet Connection I219-V", L"pci\\ven_8086&dev_15bc", kEthernet,
         NdisMedium802_3, NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, true, false},
        {"a Wi-Fi card", L"Intel(R) Wi-Fi 6 AX201 160MHz", L"pci\\ven_8086&dev_a0f0", IF_TYPE_IEEE80211,
         NdisMedium802_3, NdisPhysicalMediumNative802_11, kBroadcast, TUNNEL_TYPE_NONE, true, false},
        {"a Hyper-V virtual switch's adapter", L"Hyper-V Virtual Ethernet Adapter", L"vms_mp", kEthernet,
         NdisMedium802_3, NdisPhysicalMediumUnspecified, kBroadcast, TUNNEL_TYPE_NONE, false, false},
        {"TAP-Windows V9", L"TAP-Windows Adapter V9", L"tap0901", kEthernet, NdisMedium802_3, NdisPhysicalMedium802_3,
         kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"TAP-Windows installed at the root", L"TAP-Windows Adapter V9 #2", L"root\\tap0901", kEthernet,
         NdisMedium802_3, NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"TAP-Win32 V8, an older name", L"TAP-Win32 Adapter V9", L"tap0801", kEthernet, NdisMedium802_3,
         NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"a vendor's TAP", L"TAP-NordVPN Windows Adapter V9", L"tapnordvpn", kEthernet, NdisMedium802_3,
         NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"OpenVPN Connect's TAP", L"TAP-Windows Adapter V9 for OpenVPN Connect", L"tapoas", kEthernet, NdisMedium802_3,
         NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"ZeroTier's virtual port", L"ZeroTier Virtual Port", L"zttap300", kEthernet, NdisMedium802_3,
         NdisPhysicalMediumUnspecified, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"a TAP's description on a card that is none", L"TAP-Windows Adapter V9", L"pci\\ven_10ec&dev_8168", kEthernet,
         NdisMedium802_3, NdisPhysicalMedium802_3, kBroadcast, TUNNEL_TYPE_NONE, true, false},
        {"Wintun", L"WireGuard Tunnel", L"wintun", IF_TYPE_PROP_VIRTUAL, NdisMediumIP, NdisPhysicalMediumUnspecified,
         NET_IF_ACCESS_POINT_TO_POINT, TUNNEL_TYPE_NONE, false, true},
        {"OpenVPN's data-channel offload", L"OpenVPN Data Channel Offload", L"ovpn-dco", IF_TYPE_PROP_VIRTUAL,
         NdisMediumIP, NdisPhysicalMediumUnspecified, kBroadcast, TUNNEL_TYPE_NONE, false, true},
        {"Teredo", L"Teredo Tunneling Pseudo-Interface", L"", IF_TYPE_TUNNEL, NdisMediumTunnel,
         NdisPhysicalMediumUnspecified, NET_IF_ACCESS_POINT_TO_MULTI_POINT, TUNNEL_TYPE_TEREDO, false, true},
    };
    for (const Adapter& a : adapters) EXPECT_EQ(IsTunnelAdapter(RowOf(a), a.componentId), a.tunnel) << a.what;
}

// The registry's adapters, as a TAP's installer leaves them: found by the
// interface GUID, whatever its case.
TEST(TunnelAdapter, ComponentIdsFromTheRegistry) {
    const wchar_t* kKey = L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}\\9876";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring instance = L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    const std::wstring component = L"Root\\TAP0901";
    RegSetValueExW(key, L"NetCfgInstanceId", 0, REG_SZ, reinterpret_cast<const BYTE*>(instance.c_str()),
                   static_cast<DWORD>((instance.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"ComponentId", 0, REG_SZ, reinterpret_cast<const BYTE*>(component.c_str()),
                   static_cast<DWORD>((component.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    const GUID guid{0x0a1b2c3d, 0x4e5f, 0x6071, {0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9}};
    EXPECT_EQ(GuidText(guid), L"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
    const auto ids = AdapterComponentIds();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
    EXPECT_EQ(ComponentIdOf(ids, guid), L"root\\tap0901");
}

TEST(SocketErrorText, TheSystemsWordsAndTheNumber) {
    // Wine has no words for Winsock's numbers, Windows its own: either
    // way words, then the number.
    const std::string unreachable = SocketErrorText(WSAENETUNREACH);
    EXPECT_NE(unreachable.rfind(" (10051)"), std::string::npos) << unreachable;
    EXPECT_GT(unreachable.size(), std::string(" (10051)").size()) << unreachable;
    EXPECT_EQ(unreachable.find("error 10051"), std::string::npos) << unreachable;
    EXPECT_NE(SocketErrorText(10099).find("10099"), std::string::npos);
}

}  // namespace
}  // namespace vekkar
