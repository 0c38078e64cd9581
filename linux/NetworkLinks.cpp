// SPDX-License-Identifier: MIT
#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <system_error>

#include "linux/Netlink.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {
namespace {

template <typename Body>
struct Request {
    nlmsghdr header;
    Body body;
    alignas(NLMSG_ALIGNTO) unsigned char attributes[64];
};

template <typename Body>
Request<Body> MakeRequest(unsigned short type, unsigned short flags) {
    Request<Body> request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = static_cast<unsigned short>(NLM_F_REQUEST | flags);
    return request;
}

// Leaves out the counters of a link's virtual functions (SR-IOV), which
// can be large; a link's own counters (IFLA_STATS, IFLA_STATS64) come all
// the same, as no filter of RTM_GETLINK drops them.
template <typename Body>
void SkipStatistics(Request<Body>& request) {
    const std::uint32_t mask = RTEXT_FILTER_SKIP_STATS;
    AddAttribute(request.header, sizeof request, IFLA_EXT_MASK, &mask, sizeof mask);
}

NetworkLink LinkFrom(const nlmsghdr& message) {
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
    const unsigned flags = info->ifi_flags;
    NetworkLink link;
    link.index = static_cast<unsigned>(info->ifi_index);
    link.up = (flags & IFF_UP) != 0;
    link.carrier = (flags & IFF_RUNNING) != 0;
    link.broadcast = (flags & IFF_BROADCAST) != 0;
    link.pointToPoint = (flags & IFF_POINTOPOINT) != 0;
    link.noArp = (flags & IFF_NOARP) != 0;
    link.loopback = (flags & IFF_LOOPBACK) != 0;
    std::string kind;
    std::uint32_t lower = 0;
    bool lowerElsewhere = false;
    int length = static_cast<int>(IFLA_PAYLOAD(&message));
    for (auto* a = IFLA_RTA(info); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        const auto* data = static_cast<const char*>(RTA_DATA(a));
        const std::size_t size = RTA_PAYLOAD(a);
        if (a->rta_type == IFLA_IFNAME) {
            link.name.assign(data, strnlen(data, size));
        } else if (a->rta_type == IFLA_MASTER && size >= sizeof(std::uint32_t)) {
            std::uint32_t master = 0;
            std::memcpy(&master, data, sizeof master);
            link.master = master;
        } else if (a->rta_type == IFLA_LINK && size >= sizeof(std::uint32_t)) {
            std::memcpy(&lower, data, sizeof lower);
        } else if (a->rta_type == IFLA_LINK_NETNSID) {
            lowerElsewhere = true;  // the link it stands on is in another namespace
        } else if (a->rta_type == IFLA_LINKINFO) {
            int nested = static_cast<int>(size);
            for (auto* k = static_cast<const rtattr*>(RTA_DATA(a)); RTA_OK(k, nested); k = RTA_NEXT(k, nested)) {
                if (k->rta_type != IFLA_INFO_KIND) continue;
                const auto* name = static_cast<const char*>(RTA_DATA(k));
                kind.assign(name, strnlen(name, RTA_PAYLOAD(k)));
            }
        }
    }
    link.aggregate = kind == "bridge" || kind == "bond" || kind == "team";
    // By the kind the kernel reports. A tun device is a tap too (an
    // OpenVPN "dev tap"), or else point-to-point already.
    link.tunnel = kind == "tun" || kind == "vxlan" || kind == "geneve" || kind == "gretap" || kind == "ip6gretap" ||
                  kind == "erspan" || kind == "ip6erspan";
    const bool stacked = kind == "macvlan" || kind == "macvtap" || kind == "ipvlan" || kind == "ipvtap";
    if (stacked && !lowerElsewhere) link.sameLanAs = lower;
    return link;
}

}  // namespace

std::vector<NetworkLink> ListNetworkLinks() {
    Netlink netlink;
    auto request = MakeRequest<ifinfomsg>(RTM_GETLINK, NLM_F_DUMP);
    request.body.ifi_family = AF_UNSPEC;
    SkipStatistics(request);
    std::vector<NetworkLink> links;
    const int error = netlink.Ask("RTM_GETLINK", request.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWLINK) return true;
        if (m.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return false;
        links.push_back(LinkFrom(m));
        return true;
    });
    if (error != 0) throw std::system_error(error, std::generic_category(), "RTM_GETLINK");
    return links;
}

namespace {

// The index of the link that the route for the broadcast leaves through,
// as `ip route get 255.255.255.255 ipproto udp dport PORT uid UID` asks it:
// with what the send carries, so that policy rules answer as for it. 0
// where there is no route.
std::uint32_t RouteLinkIndex(Netlink& netlink, std::uint16_t port) {
    auto route = MakeRequest<rtmsg>(RTM_GETROUTE, 0);
    route.body.rtm_family = AF_INET;
    route.body.rtm_dst_len = 32;
    const std::uint32_t destination = htonl(INADDR_BROADCAST);
    const std::uint8_t protocol = IPPROTO_UDP;
    const std::uint16_t destinationPort = htons(port);
    const std::uint32_t user = ::geteuid();
    AddAttribute(route.header, sizeof route, RTA_DST, &destination, sizeof destination);
    AddAttribute(route.header, sizeof route, RTA_IP_PROTO, &protocol, sizeof protocol);
    AddAttribute(route.header, sizeof route, RTA_DPORT, &destinationPort, sizeof destinationPort);
    AddAttribute(route.header, sizeof route, RTA_UID, &user, sizeof user);
    std::uint32_t index = 0;
    const int error = netlink.Ask("RTM_GETROUTE", route.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWROUTE) return true;
        if (m.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return false;
        int length = static_cast<int>(RTM_PAYLOAD(&m));
        for (auto* a = RTM_RTA(static_cast<const rtmsg*>(NLMSG_DATA(&m))); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == RTA_OIF && RTA_PAYLOAD(a) >= sizeof index)
                std::memcpy(&index, RTA_DATA(a), sizeof index);
        }
        return true;
    });
    return error == 0 ? index : 0;
}

// The link of `index`, where the system has it.
std::optional<NetworkLink> LinkOfIndex(Netlink& netlink, std::uint32_t index) {
    auto request = MakeRequest<ifinfomsg>(RTM_GETLINK, 0);
    request.body.ifi_family = AF_UNSPEC;
    request.body.ifi_index = static_cast<int>(index);
    SkipStatistics(request);
    std::optional<NetworkLink> link;
    const int error = netlink.Ask("RTM_GETLINK", request.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWLINK) return true;
        if (m.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return false;
        link = LinkFrom(m);
        return true;
    });
    if (error != 0) return std::nullopt;
    return link;
}

}  // namespace

std::optional<NetworkLink> BroadcastRouteLink(std::uint16_t port) {
    Netlink netlink;
    const std::uint32_t index = RouteLinkIndex(netlink, port);
    if (index == 0) return std::nullopt;
    return LinkOfIndex(netlink, index);
}

}  // namespace vekkar
