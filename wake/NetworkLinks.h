// SPDX-License-Identifier: MIT
#pragma once
// The machine's network links, as far as a wake-up needs them: which of
// them reach a LAN, where a sleeping card can hear a broadcast. The list
// itself is the system's (wake/NetworkLinksSeam.h).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vekkar {

struct NetworkLink {
    std::string name;
    std::array<std::uint8_t, 6> address{};  // its Ethernet address, where hasAddress
    bool hasAddress = false;
    unsigned index = 0;  // the system's interface index (IPv4)
    bool up = false;
    bool carrier = false;    // running: a cable or a radio link is there
    bool broadcast = false;  // the link can carry a broadcast
    bool pointToPoint = false;
    bool noArp = false;  // no link-layer addresses: a broadcast reaches no card
    bool loopback = false;
    // IPv4 is not bound to it, so nothing of ours can leave through it
    // (Windows: a card given over to a virtual switch).
    bool noIpv4 = false;
    unsigned master = 0;     // the bridge, bond, team or HSR ring it is a port of; 0 for none
    bool aggregate = false;  // a bridge, bond, team or HSR ring: it reaches a LAN only through its ports
    // An Ethernet-like tunnel or overlay (a tap, vxlan, geneve, gretap,
    // ip6gretap, erspan): it broadcasts, but what it carries goes to a far
    // end, never onto a LAN of this machine's.
    bool tunnel = false;
    // A macvlan, macvtap, ipvlan or macsec link: the link it stands on,
    // whose LAN it shares; 0 for none (a VLAN is a LAN of its own, and has
    // none).
    unsigned sameLanAs = 0;
};

// A link on which a broadcast reaches a LAN: up, with its carrier, able to
// broadcast, bound to IPv4, and neither point-to-point nor NOARP nor
// loopback nor a tunnel.
bool IsLanLink(const NetworkLink& link) noexcept;

// A link that carries what it is given on to a far end, which may relay
// it: a tunnel or overlay, or a point-to-point link, that is up with its
// carrier.
bool LeadsToAFarEnd(const NetworkLink& link) noexcept;

// The links that each get one copy of a broadcast meant for every LAN, in
// the order given: each LAN link with an index, but an aggregate that has
// no port, a port whose master (or its master, up the chain) gets a copy
// itself, so that a bridged LAN hears one frame, and a link stacked on
// another (sameLanAs) whose LAN that other link's copy already reaches.
std::vector<NetworkLink> LanLinksForBroadcast(std::span<const NetworkLink> links);

// The index of the link among `chosen` (LanLinksForBroadcast of `links`)
// whose copy reaches the LAN that a datagram sent out of `link` reaches:
// the link itself, its master up the chain, or the link it stands on.
// 0 where it reaches none of them.
unsigned LanCopyReachedThrough(std::span<const NetworkLink> links, std::span<const NetworkLink> chosen,
                               const NetworkLink& link);

}  // namespace vekkar
