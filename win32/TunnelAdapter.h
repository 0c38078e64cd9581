// SPDX-License-Identifier: MIT
#pragma once
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// and before the IP helper's API.
#include <iphlpapi.h>
#include <netioapi.h>

#include <string>
#include <string_view>
#include <vector>

namespace vekkar {

// An adapter that reaches a far end, never a LAN of this machine's, though
// it may say it can broadcast, by what the system says of its driver: the
// system's own tunnels (Teredo, 6to4, IP-HTTPS: a tunnel type), an adapter
// with no link layer (Wintun, OpenVPN's data-channel offload: the IP
// medium), and a TAP driver (TAP-Windows V8 and V9 under any vendor's
// name, ZeroTier's), which shows as an Ethernet card in type, medium,
// physical medium, access type and connector, and is told only by its
// component id ("tap0901", "root\tap0901", "tapoas", "zttap300"). A Hyper-V
// virtual switch's adapter, which does reach the LAN, has no connector
// either, so that is no sign of a tunnel.
bool IsTunnelAdapter(const MIB_IF_ROW2& row, std::wstring_view componentId) noexcept;

// An interface GUID as the registry writes it, lower-cased:
// "{4d36e972-e325-11ce-bfc1-08002be10318}".
std::wstring GuidText(const GUID& guid);

// The component id of each network adapter's driver, by the adapter's
// interface GUID (GuidText), from the network class's keys in the
// registry (NetCfgInstanceId, ComponentId), lower-cased. Empty where they
// cannot be read: an adapter not listed is no TAP.
struct AdapterComponent {
    std::wstring guid, componentId;
};
std::vector<AdapterComponent> AdapterComponentIds();

// The component id of the adapter of `guid` in `components`; empty where
// it is not listed.
std::wstring_view ComponentIdOf(const std::vector<AdapterComponent>& components, const GUID& guid);

}  // namespace vekkar
