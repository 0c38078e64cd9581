// SPDX-License-Identifier: MIT
#pragma once
// Which links a wake-up's broadcast goes out of, what counts as sent, and
// what is told of each refusal: one rule for every system, over the few
// things a system gives it (BroadcastSystem).
//
// Every LAN link (LanLinksForBroadcast) hears exactly one copy. The routed
// send goes first, as every program's broadcast would; where the route's
// link is known and reaches a LAN (LanCopyReachedThrough), that send is
// the copy of that LAN, and every other LAN link gets one copy of its own.
// Where the system refuses the broadcast outright and names no route (a
// kill switch's unreachable, prohibit or blackhole default), nothing more
// goes out.
// The wake-up counts as sent when a LAN took a copy, or the routed send was
// taken by loopback, by a link that leads to a far end (a VPN, which may
// relay it), or by a link the system did not name. A routed send that a
// link without its carrier, a NOARP link or a discard device took reaches
// no one, and is named where nothing else was taken.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wake/NetworkLinks.h"

namespace vekkar {

struct SendAnswer {
    enum class Kind { Taken, NoRoute, Refused };
    Kind kind = Kind::Taken;
    std::string why;  // otherwise: the call and the system's reason, "sendmsg: Operation not permitted"
};

// What a system gives the rule. RouteLink() and Links() throw
// std::exception, naming the call, when the system does not tell; nothing
// else throws.
class BroadcastSystem {
public:
    virtual ~BroadcastSystem() = default;
    // The link the routed send would leave through, where the system tells;
    // nothing where there is no route. Throws std::exception, naming the
    // call, where its answer was an error, cut, malformed or late: the
    // route's link is then unknown.
    virtual std::optional<NetworkLink> RouteLink() = 0;
    virtual std::vector<NetworkLink> Links() = 0;
    // The datagram as the system routes it; NoRoute where it has no route.
    virtual SendAnswer SendRouted() = 0;
    // The datagram out of `link` alone, whatever the routes say.
    virtual SendAnswer SendOnLink(const NetworkLink& link) = 0;
};

// What one send call gave: the bytes the system took, or a negative count
// and the system's error number.
struct SentBytes {
    long long count = 0;
    int error = 0;
};

// The system's error numbers that the routed send's rule reads.
struct SendErrorNumbers {
    int interrupted;  // EINTR, WSAEINTR
    int unreachable;  // ENETUNREACH, WSAENETUNREACH: no route
    int tooLong;      // EMSGSIZE, WSAEMSGSIZE: named for a short send
};

// The routed send, by the one rule of every system: `send` once, and once
// more where it was interrupted. All `size` bytes taken is Taken; a short
// send is Refused ("sendto: short send: <tooLong's words>"); unreachable is
// NoRoute; any other error Refused ("sendto: <its words>"). `describe`
// gives the system's words for an error number.
SendAnswer RoutedSendAnswer(const std::function<SentBytes()>& send, std::size_t size, const SendErrorNumbers& numbers,
                            const std::function<std::string(int)>& describe);

struct Refusal {
    std::string link;  // empty for the routed send where its link is not known
    std::string why;
};

struct BroadcastReport {
    bool taken = false;
    std::string noRoute;           // where the routed send found no route: its call and reason
    std::string routedNowhere;     // where the routed send was taken by a link that reaches no one: why
    std::vector<Refusal> refused;  // every other send that was refused, and a list that failed, in order
    bool noLanLink = false;        // nothing was taken, and there was no (other) LAN link to try
    std::string routeUnknown;      // the question of the route's link that failed: its call and reason
};

BroadcastReport Broadcast(BroadcastSystem& system);

// The reason of a broadcast that nothing took, naming each send, each
// question that failed, and the route's question last:
// "sendto: Network is unreachable; on lan0: sendmsg: Operation not permitted",
// "sendto: Network is unreachable, and no link carries a broadcast",
// "sendto: taken by lan0, which has no carrier, and no other link carries a broadcast".
std::string FailureReason(const BroadcastReport& report);

}  // namespace vekkar
