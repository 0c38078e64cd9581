// SPDX-License-Identifier: MIT
#pragma once
// The per-link send of the broadcast where the system has no route for
// it, shared with the benchmark of that path. POSIX only.

#include <netinet/in.h>

#include <cstdint>
#include <span>

namespace vekkar {

// One sendmsg of the payload on socket `fd` to `to`, out of the link with
// interface index `index` (IP_PKTINFO). True when the link took it whole;
// otherwise errno says why not.
bool SendOnLink(int fd, std::span<const std::uint8_t> payload, const sockaddr_in& to, unsigned index);

}  // namespace vekkar
