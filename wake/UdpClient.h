#pragma once
// A one-shot UDP sender over POSIX sockets.
//
// The socket is made at the first send: AF_INET, SOCK_DGRAM, protocol 0,
// blocking and never bound, so the system picks the local address and
// port. Broadcast permission is applied to it before anything is sent.
// The destructor closes the socket, if one was made, and reports nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace vekkar {

class UdpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UdpClient {
public:
    UdpClient() = default;
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    void SetBroadcastEnabled(bool enabled);
    // Dotted decimal IPv4 text only ("255.255.255.255"); no name lookup.
    void SetHost(std::string host) { host_ = std::move(host); }
    void SetPort(std::uint16_t port) { port_ = port; }

    // Sends the whole buffer as one datagram to Host and Port.
    // Throws UdpError when the host is no IPv4 address, when the socket or
    // its broadcast option is refused, or when the system refuses the send
    // or takes fewer bytes than given.
    void SendBuffer(std::span<const std::uint8_t> buffer);

private:
    void MakeSocket();
    void ApplyBroadcast() const;

    bool broadcastEnabled_ = false;
    std::string host_;
    std::uint16_t port_ = 0;
    int socket_ = -1;
};

}  // namespace vekkar
