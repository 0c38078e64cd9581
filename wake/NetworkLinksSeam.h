// SPDX-License-Identifier: MIT
#pragma once
// The seam of the network links: what each system's side (posix/,
// win32/) implements for them, and nothing else.

#include <vector>

#include "wake/NetworkLinks.h"

namespace vekkar {

// Every interface once, with or without an IPv4 address: on POSIX from
// getifaddrs, on Windows from GetAdaptersAddresses. Throws
// std::system_error naming that call when the system does not tell.
std::vector<NetworkLink> ListNetworkLinks();

}  // namespace vekkar
