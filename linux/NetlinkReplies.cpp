// SPDX-License-Identifier: MIT
#include "linux/NetlinkReplies.h"

#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <cerrno>
#include <cstring>

namespace vekkar {

ReplyRead ReadReplyDatagram(std::span<const std::byte> datagram, std::uint32_t sequence, bool dump,
                            const std::function<bool(const nlmsghdr&)>& each) {
    auto length = static_cast<unsigned>(datagram.size());
    const auto* m = reinterpret_cast<const nlmsghdr*>(datagram.data());
    for (; NLMSG_OK(m, length); m = NLMSG_NEXT(m, length)) {
        if (m->nlmsg_seq != sequence) continue;
        if (m->nlmsg_type == NLMSG_DONE) return {ReplyRead::Kind::Done, 0};
        if (m->nlmsg_type == NLMSG_ERROR) {
            if (m->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) return {ReplyRead::Kind::Cut, 0};
            nlmsgerr error{};
            std::memcpy(&error, NLMSG_DATA(m), sizeof error);
            // A dump's acknowledgement (error 0) is no answer yet.
            if (error.error != 0 || !dump) return {ReplyRead::Kind::Done, -error.error};
            continue;
        }
        if (!each(*m)) return {ReplyRead::Kind::Cut, 0};
        if (!dump) return {ReplyRead::Kind::Done, 0};
    }
    return {length == 0 ? ReplyRead::Kind::More : ReplyRead::Kind::Cut, 0};
}

namespace {

std::uint32_t U32(const rtattr* a) {
    std::uint32_t value = 0;
    if (RTA_PAYLOAD(a) >= sizeof value) std::memcpy(&value, RTA_DATA(a), sizeof value);
    return value;
}

std::string Text(const rtattr* a) {
    const auto* data = static_cast<const char*>(RTA_DATA(a));
    return {data, strnlen(data, RTA_PAYLOAD(a))};
}

// IFLA_LINKINFO: the kind, and an HSR ring's ports from its data.
void ReadLinkInfo(const rtattr* info, KernelLink& into) {
    const rtattr* data = nullptr;
    int nested = static_cast<int>(RTA_PAYLOAD(info));
    for (auto* k = static_cast<const rtattr*>(RTA_DATA(info)); RTA_OK(k, nested); k = RTA_NEXT(k, nested)) {
        if (k->rta_type == IFLA_INFO_KIND) into.kind = Text(k);
        if (k->rta_type == IFLA_INFO_DATA) data = k;
    }
    if (into.kind != "hsr" || !data) return;
    nested = static_cast<int>(RTA_PAYLOAD(data));
    for (auto* d = static_cast<const rtattr*>(RTA_DATA(data)); RTA_OK(d, nested); d = RTA_NEXT(d, nested)) {
        if ((d->rta_type == IFLA_HSR_SLAVE1 || d->rta_type == IFLA_HSR_SLAVE2) && U32(d) != 0)
            into.ringPorts.push_back(U32(d));
    }
}

}  // namespace

std::optional<KernelLink> LinkFromMessage(const nlmsghdr& message) {
    if (message.nlmsg_type != RTM_NEWLINK || message.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return {};
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
    const unsigned flags = info->ifi_flags;
    KernelLink parsed;
    NetworkLink& link = parsed.link;
    link.index = static_cast<unsigned>(info->ifi_index);
    link.up = (flags & IFF_UP) != 0;
    link.carrier = (flags & IFF_RUNNING) != 0;
    link.broadcast = (flags & IFF_BROADCAST) != 0;
    link.pointToPoint = (flags & IFF_POINTOPOINT) != 0;
    link.noArp = (flags & IFF_NOARP) != 0;
    link.loopback = (flags & IFF_LOOPBACK) != 0;
    std::uint32_t lower = 0;
    bool lowerElsewhere = false;
    int length = static_cast<int>(IFLA_PAYLOAD(&message));
    for (auto* a = IFLA_RTA(info); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        switch (a->rta_type) {
            case IFLA_IFNAME: link.name = Text(a); break;
            case IFLA_MASTER: link.master = U32(a); break;
            case IFLA_LINK: lower = U32(a); break;
            case IFLA_ADDRESS:
                if (RTA_PAYLOAD(a) == link.address.size()) {
                    std::memcpy(link.address.data(), RTA_DATA(a), link.address.size());
                    link.hasAddress = true;
                }
                break;
            case IFLA_LINK_NETNSID: lowerElsewhere = true; break;  // the link it stands on is in another namespace
            case IFLA_LINKINFO: ReadLinkInfo(a, parsed); break;
            default: break;
        }
    }
    const std::string& kind = parsed.kind;
    link.aggregate = kind == "bridge" || kind == "bond" || kind == "team" || kind == "hsr";
    // A tun device is a tap too (an OpenVPN "dev tap"), or else
    // point-to-point already.
    link.tunnel = kind == "tun" || kind == "vxlan" || kind == "geneve" || kind == "gretap" || kind == "ip6gretap" ||
                  kind == "erspan" || kind == "ip6erspan";
    const bool stacked =
        kind == "macvlan" || kind == "macvtap" || kind == "ipvlan" || kind == "ipvtap" || kind == "macsec";
    if (stacked && !lowerElsewhere) link.sameLanAs = lower;
    return parsed;
}

std::vector<NetworkLink> LinksOfDump(std::vector<KernelLink> links) {
    std::vector<NetworkLink> plain;
    plain.reserve(links.size());
    for (KernelLink& link : links) plain.push_back(std::move(link.link));
    for (const KernelLink& ring : links) {
        for (const unsigned port : ring.ringPorts) {
            for (NetworkLink& link : plain) {
                if (link.index == port && link.master == 0) link.master = ring.link.index;
            }
        }
    }
    return plain;
}

std::optional<std::uint32_t> RouteLinkFromMessage(const nlmsghdr& message) {
    if (message.nlmsg_type != RTM_NEWROUTE || message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) return {};
    std::uint32_t index = 0;
    int length = static_cast<int>(RTM_PAYLOAD(&message));
    for (auto* a = RTM_RTA(static_cast<const rtmsg*>(NLMSG_DATA(&message))); RTA_OK(a, length);
         a = RTA_NEXT(a, length)) {
        if (a->rta_type == RTA_OIF) index = U32(a);
    }
    return index;
}

std::string RouteErrorReason(int error) {
    if (error == ENETUNREACH) return {};
    const std::string words = std::string("RTM_GETROUTE: ") + std::strerror(error);
    // The errors that the kernel gives for each kind of refusing route.
    switch (error) {
        case EINVAL: return "the broadcast's route is a blackhole (" + words + ")";
        case EHOSTUNREACH: return "the broadcast's route is unreachable (" + words + ")";
        case EACCES: return "the broadcast's route is prohibited (" + words + ")";
        default: return words;
    }
}

}  // namespace vekkar
