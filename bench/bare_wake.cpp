// SPDX-License-Identifier: MIT
// The yardstick of `vekkar --wake`: a bare program that makes the four
// calls of a broadcast (socket, setsockopt, sendto, close) with a fixed
// frame and exits. Run only inside bench/wake-command.sh's private network.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int main() {
    unsigned char frame[116] = {};
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = -1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(2050);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const bool sent = sendto(s, frame, sizeof frame, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
                      static_cast<ssize_t>(sizeof frame);
    close(s);
    return sent ? 0 : 1;
}
