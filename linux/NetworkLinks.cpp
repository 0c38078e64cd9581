// SPDX-License-Identifier: MIT
#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "linux/Netlink.h"
#include "linux/NetlinkReplies.h"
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

}  // namespace

std::vector<NetworkLink> ListNetworkLinks() {
    Netlink netlink;
    auto request = MakeRequest<ifinfomsg>(RTM_GETLINK, NLM_F_DUMP);
    request.body.ifi_family = AF_UNSPEC;
    SkipStatistics(request);
    std::vector<KernelLink> links;
    const int error = netlink.Ask("RTM_GETLINK", request.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWLINK) return true;
        std::optional<KernelLink> link = LinkFromMessage(m);
        if (link) links.push_back(std::move(*link));
        return link.has_value();
    });
    if (error != 0) throw std::system_error(error, std::generic_category(), "RTM_GETLINK");
    return LinksOfDump(std::move(links));
}

namespace {

// The index of the link that the route for the broadcast leaves through,
// as `ip route get 255.255.255.255 ipproto udp dport PORT uid UID [oif
// LINK]` asks it: with what the send carries, so that policy rules answer
// as for it. 0 where there is no route; an error answer that is no "no
// route" throws, named.
std::uint32_t RouteLinkIndex(Netlink& netlink, std::uint16_t port, std::uint32_t throughLink) {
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
    if (throughLink != 0) AddAttribute(route.header, sizeof route, RTA_OIF, &throughLink, sizeof throughLink);
    std::uint32_t index = 0;
    const int error = netlink.Ask("RTM_GETROUTE", route.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWROUTE) return true;
        const std::optional<std::uint32_t> link = RouteLinkFromMessage(m);
        if (link) index = *link;
        return link.has_value();
    });
    if (error != 0) {
        const std::string reason = RouteErrorReason(error);
        if (!reason.empty()) throw std::runtime_error(reason);
    }
    return index;
}

// The link of `index`, where the system has it.
KernelLink LinkOfIndex(Netlink& netlink, std::uint32_t index) {
    auto request = MakeRequest<ifinfomsg>(RTM_GETLINK, 0);
    request.body.ifi_family = AF_UNSPEC;
    request.body.ifi_index = static_cast<int>(index);
    SkipStatistics(request);
    std::optional<KernelLink> link;
    const int error = netlink.Ask("RTM_GETLINK", request.header, [&](const nlmsghdr& m) {
        if (m.nlmsg_type != RTM_NEWLINK) return true;
        link = LinkFromMessage(m);
        return link.has_value();
    });
    // Gone since the route was asked for, as a link can go at any time.
    if (error != 0) throw std::system_error(error, std::generic_category(), "RTM_GETLINK");
    if (!link) throw std::runtime_error("RTM_GETLINK: the reply holds no link");
    return *link;
}

}  // namespace

std::optional<NetworkLink> BroadcastRouteLink(std::uint16_t port) {
    Netlink netlink;
    const std::uint32_t index = RouteLinkIndex(netlink, port, 0);
    if (index == 0) return std::nullopt;
    KernelLink link = LinkOfIndex(netlink, index);
    if (link.kind == "vrf") {
        // A VRF device sends what it gets out of the port that its own
        // table's route names, as the same question asked through it tells.
        const std::uint32_t vrfPort = RouteLinkIndex(netlink, port, index);
        if (vrfPort != 0 && vrfPort != index) link = LinkOfIndex(netlink, vrfPort);
    }
    return link.link;
}

}  // namespace vekkar
