// SPDX-License-Identifier: MIT
// The yardstick of the command line's wake-up: a bare C program that makes
// the same calls as vekkar-wake's send (the broadcast socket and its
// option, the route question and the link's over netlink, sendto, close)
// with a fixed frame, and exits. Run only inside bench/wake-command.sh's
// private network.
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

// One netlink request and its answer, read whole.
static int Ask(int route, struct nlmsghdr* request, char* answer, size_t size) {
    struct sockaddr_nl kernel = {.nl_family = AF_NETLINK};
    if (sendto(route, request, request->nlmsg_len, 0, (struct sockaddr*)&kernel, sizeof kernel) < 0) return -1;
    return (int)recv(route, answer, size, 0);
}

int main(void) {
    unsigned char frame[116] = {0};
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = -1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    const int route = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    static char answer[32768];
    struct {
        struct nlmsghdr header;
        struct rtmsg message;
        struct rtattr destinationAttribute;
        unsigned destination;
    } routeRequest;
    memset(&routeRequest, 0, sizeof routeRequest);
    routeRequest.header.nlmsg_len = sizeof routeRequest;
    routeRequest.header.nlmsg_type = RTM_GETROUTE;
    routeRequest.header.nlmsg_flags = NLM_F_REQUEST;
    routeRequest.header.nlmsg_seq = 1;
    routeRequest.message.rtm_family = AF_INET;
    routeRequest.message.rtm_dst_len = 32;
    routeRequest.destinationAttribute.rta_len = RTA_LENGTH(sizeof(unsigned));
    routeRequest.destinationAttribute.rta_type = RTA_DST;
    routeRequest.destination = 0xffffffffu;
    Ask(route, &routeRequest.header, answer, sizeof answer);

    struct {
        struct nlmsghdr header;
        struct ifinfomsg message;
    } linkRequest;
    memset(&linkRequest, 0, sizeof linkRequest);
    linkRequest.header.nlmsg_len = sizeof linkRequest;
    linkRequest.header.nlmsg_type = RTM_GETLINK;
    linkRequest.header.nlmsg_flags = NLM_F_REQUEST;
    linkRequest.header.nlmsg_seq = 2;
    linkRequest.message.ifi_index = 1;  // loopback, the one link of the private network
    Ask(route, &linkRequest.header, answer, sizeof answer);
    close(route);

    struct sockaddr_in to = {
        .sin_family = AF_INET, .sin_port = htons(2050), .sin_addr.s_addr = htonl(INADDR_BROADCAST)};
    const int sent = sendto(s, frame, sizeof frame, 0, (const struct sockaddr*)&to, sizeof to) == (ssize_t)sizeof frame;
    close(s);
    return sent ? 0 : 1;
}
