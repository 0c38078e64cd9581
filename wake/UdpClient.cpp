#include "wake/UdpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wake/Ipv4Text.h"

namespace vekkar {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw UdpError(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

UdpClient::~UdpClient() {
    if (socket_ >= 0) ::close(socket_);  // a failed close is not reported
}

void UdpClient::SetBroadcastEnabled(bool enabled) {
    broadcastEnabled_ = enabled;
    if (socket_ >= 0) ApplyBroadcast();
}

void UdpClient::MakeSocket() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket_ < 0) ThrowSystemError("socket");
    if (broadcastEnabled_) ApplyBroadcast();
}

void UdpClient::ApplyBroadcast() const {
    // All bits set; the option is on for any non-zero value.
    const int value = broadcastEnabled_ ? -1 : 0;
    if (::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) != 0) {
        ThrowSystemError("setsockopt(SO_BROADCAST)");
    }
}

void UdpClient::SendBuffer(std::span<const std::uint8_t> buffer) {
    const auto address = ParseIpv4Text(host_);
    if (!address) throw UdpError("not an IPv4 address: " + host_);

    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port_);
    destination.sin_addr.s_addr = htonl(*address);

    if (socket_ < 0) MakeSocket();
    const ssize_t sent = ::sendto(socket_, buffer.data(), buffer.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    if (sent < 0) ThrowSystemError("sendto");
    if (static_cast<std::size_t>(sent) != buffer.size()) throw UdpError("sendto: short send");
}

}  // namespace vekkar
