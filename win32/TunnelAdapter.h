// SPDX-License-Identifier: MIT
#pragma once
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// and before the IP helper's API.
#include <iphlpapi.h>
#include <netioapi.h>

namespace vekkar {

// An adapter that reaches a far end, never a LAN of this machine's, though
// it may say it can broadcast: the system's own tunnels (Teredo, 6to4,
// IP-HTTPS: a tunnel type), an adapter with no link layer (Wintun,
// OpenVPN's data-channel offload: the IP medium), and OpenVPN's
// TAP-Windows, which shows as an Ethernet card in type, medium, physical
// medium, access type and connector, and differs only in its driver's
// description ("TAP-Windows Adapter V9", "... for OpenVPN Connect"). A
// Hyper-V virtual switch's adapter, which does reach the LAN, has no
// connector either, so that is no sign of a tunnel.
bool IsTunnelAdapter(const MIB_IF_ROW2& row) noexcept;

}  // namespace vekkar
