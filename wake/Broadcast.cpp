// SPDX-License-Identifier: MIT
#include "wake/Broadcast.h"

#include <exception>

namespace vekkar {

namespace {

// Why a routed send that `link` took reaches no one; empty where it may.
std::string WhereItGoesNowhere(const NetworkLink& link) {
    const std::string taken = "sendto: taken by " + link.name + ", which ";
    if (!link.up) return taken + "is down";
    if (!link.carrier) return taken + "has no carrier";
    if (link.noIpv4) return taken + "has no IPv4 address";
    if (link.noArp) return taken + "has no link-layer addresses (NOARP)";
    return taken + "cannot broadcast";
}

}  // namespace

BroadcastReport Broadcast(BroadcastSystem& system) {
    BroadcastReport report;
    std::optional<NetworkLink> route;
    try {
        route = system.RouteLink();
    } catch (const std::exception& failure) {
        report.routeUnknown = failure.what();
    }
    const SendAnswer routed = system.SendRouted();
    if (routed.kind == SendAnswer::Kind::NoRoute) report.noRoute = routed.why;
    if (routed.kind == SendAnswer::Kind::Refused) report.refused.push_back({route ? route->name : "", routed.why});
    // A kill switch's refusal of the broadcast, with no route it would name,
    // is respected.
    if (routed.kind == SendAnswer::Kind::Refused && !route) return report;

    std::vector<NetworkLink> links;
    bool listed = true;
    try {
        links = system.Links();
    } catch (const std::exception& failure) {
        listed = false;
        report.refused.push_back({{}, failure.what()});
    }
    const std::vector<NetworkLink> lans = LanLinksForBroadcast(links);
    // The LAN that the routed send reaches, whether it took it or refused
    // it: a copy of its own there would be its second, or refused again.
    const unsigned routedLan = route ? LanCopyReachedThrough(links, lans, *route) : 0;
    if (routed.kind == SendAnswer::Kind::Taken) {
        if (!route || routedLan != 0 || route->loopback || IsLanLink(*route) || LeadsToAFarEnd(*route)) {
            report.taken = true;
        } else {
            report.routedNowhere = WhereItGoesNowhere(*route);
        }
    }
    for (const NetworkLink& link : lans) {
        if (link.index == routedLan) continue;
        const SendAnswer answer = system.SendOnLink(link);
        if (answer.kind == SendAnswer::Kind::Taken) {
            report.taken = true;
        } else {
            report.refused.push_back({link.name, answer.why});
        }
    }
    // Said only where the other links were what the wake-up needed.
    const bool neededLinks = routed.kind == SendAnswer::Kind::NoRoute || !report.routedNowhere.empty();
    report.noLanLink = !report.taken && listed && lans.empty() && neededLinks;
    return report;
}

std::string FailureReason(const BroadcastReport& report) {
    std::string reason = report.noRoute.empty() ? report.routedNowhere : report.noRoute;
    for (const Refusal& refusal : report.refused) {
        if (!reason.empty()) reason += "; ";
        if (!refusal.link.empty()) reason += "on " + refusal.link + ": ";
        reason += refusal.why;
    }
    if (report.noLanLink) {
        reason += report.routedNowhere.empty() ? ", and no link carries a broadcast"
                                               : ", and no other link carries a broadcast";
    }
    if (!report.routeUnknown.empty()) reason += (reason.empty() ? "" : "; ") + report.routeUnknown;
    return reason;
}

SendAnswer RoutedSendAnswer(const std::function<SentBytes()>& send, std::size_t size, const SendErrorNumbers& numbers,
                            const std::function<std::string(int)>& describe) {
    SentBytes sent = send();
    // An interrupted send is tried once more, as a write would be.
    if (sent.count < 0 && sent.error == numbers.interrupted) sent = send();
    if (sent.count >= 0) {
        if (static_cast<unsigned long long>(sent.count) == size) return {};
        return {SendAnswer::Kind::Refused, "sendto: short send: " + describe(numbers.tooLong)};
    }
    return {sent.error == numbers.unreachable ? SendAnswer::Kind::NoRoute : SendAnswer::Kind::Refused,
            "sendto: " + describe(sent.error)};
}

}  // namespace vekkar
