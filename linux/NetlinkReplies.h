// SPDX-License-Identifier: MIT
#pragma once
// The kernel's routing replies read from their bytes: which messages of a
// reply datagram answer our question, and what a link or a route message
// says. Pure functions with no system call, so that every kind of link is
// tested from canned messages, also where this kernel cannot make it.
// Linux only.

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "wake/NetworkLinks.h"

namespace vekkar {

struct ReplyRead {
    enum class Kind {
        More,  // the answer goes on in the next datagram
        Done,  // the last message of the answer was read
        Cut,   // a message is cut short or malformed
    };
    Kind kind = Kind::More;
    int error = 0;  // Done: 0, or the errno of the kernel's NLMSG_ERROR
};

// Reads one reply datagram of the question numbered `sequence`. Messages
// of another number (answers to an earlier question) are passed over;
// each other message that is no NLMSG_DONE or NLMSG_ERROR goes to `each`,
// which gives false where it is too short for what it reads (Cut). A
// dump ends at NLMSG_DONE or an error; any other question at its first
// message. An error message too short for its header, or bytes left over
// that make no whole message, are Cut.
ReplyRead ReadReplyDatagram(std::span<const std::byte> datagram, std::uint32_t sequence, bool dump,
                            const std::function<bool(const nlmsghdr&)>& each);

// A link as an RTM_NEWLINK message tells it, with what the rule needs
// beyond NetworkLink: its kind ("bridge", "vrf", "" for a plain card) and,
// for an HSR or PRP ring, its two ports, which the kernel does not mark
// with a master.
struct KernelLink {
    NetworkLink link;
    std::string kind;
    std::vector<unsigned> ringPorts;
};

// Nothing where the message is no RTM_NEWLINK or too short for its
// header. By the kind the kernel reports:
//   aggregate  bridge, bond, team, hsr
//   tunnel     tun (OpenVPN's "dev tap" is one), vxlan, geneve, gretap,
//              ip6gretap, erspan, ip6erspan
//   sameLanAs  macvlan, macvtap, ipvlan, ipvtap, macsec: their IFLA_LINK,
//              unless that link is in another namespace
std::optional<KernelLink> LinkFromMessage(const nlmsghdr& message);

// The links of a dump, with each ring's ports given their ring as master.
std::vector<NetworkLink> LinksOfDump(std::vector<KernelLink> links);

// The link (RTA_OIF) that an RTM_NEWROUTE message names; 0 for none.
// Nothing where the message is no RTM_NEWROUTE or too short.
std::optional<std::uint32_t> RouteLinkFromMessage(const nlmsghdr& message);

// What an error answer to RTM_GETROUTE for the broadcast means: empty for
// "no route" (ENETUNREACH), which the send itself reports; otherwise the
// route's kind where the error tells it (a blackhole, unreachable or
// prohibit route, as a VPN's kill switch sets), and the kernel's words.
std::string RouteErrorReason(int error);

}  // namespace vekkar
