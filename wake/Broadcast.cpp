// SPDX-License-Identifier: MIT
#include "wake/Broadcast.h"

#include <exception>

namespace vekkar {

BroadcastReport Broadcast(BroadcastSystem& system) {
    BroadcastReport report;
    std::optional<NetworkLink> route;
    try {
        route = system.RouteLink();
    } catch (const std::exception& failure) {
        report.routeUnknown = failure.what();
    }
    const SendAnswer routed = system.SendRouted();
    report.taken = routed.kind == SendAnswer::Kind::Taken;
    const bool noRoute = routed.kind == SendAnswer::Kind::NoRoute;
    if (noRoute) report.noRoute = routed.why;
    if (routed.kind == SendAnswer::Kind::Refused) report.refused.push_back({route ? route->name : "", routed.why});

    const bool routeReachesLan = route && (IsLanLink(*route) || route->loopback);
    // A route the system does not name, or one through a LAN, is the whole
    // wake-up; a kill switch's explicit refusal is respected.
    if (!noRoute && (!route || routeReachesLan)) return report;

    std::vector<NetworkLink> links;
    try {
        links = LanLinksForBroadcast(system.Links());
    } catch (const std::exception& failure) {
        // Once the routed send was taken, the list only adds copies.
        if (!report.taken) throw;
        report.refused.push_back({{}, failure.what()});
        return report;
    }
    if (noRoute && links.empty()) report.noLanLink = true;
    for (const NetworkLink& link : links) {
        if (route && link.index == route->index) continue;
        const SendAnswer answer = system.SendOnLink(link);
        if (answer.kind == SendAnswer::Kind::Taken) {
            report.taken = true;
        } else {
            report.refused.push_back({link.name, answer.why});
        }
    }
    return report;
}

std::string FailureReason(const BroadcastReport& report) {
    std::string reason = report.noRoute;
    for (const Refusal& refusal : report.refused) {
        if (!reason.empty()) reason += "; ";
        if (!refusal.link.empty()) reason += "on " + refusal.link + ": ";
        reason += refusal.why;
    }
    if (report.noLanLink) reason += ", and no link carries a broadcast";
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
