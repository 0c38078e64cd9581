// SPDX-License-Identifier: MIT
#pragma once
// Canned replies of the kernel's routing socket, laid out byte by byte as
// the kernel lays them out (headers, 4-byte padding, nested attributes),
// for the reader's tables. Linux only.

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vekkar::test_support {

using Bytes = std::vector<std::byte>;

template <typename T>
Bytes Raw(const T& value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline void Pad(Bytes& bytes) { bytes.resize((bytes.size() + 3) & ~std::size_t{3}); }

// One attribute: its header, its payload (which may be attributes of its
// own), and the padding after it.
inline Bytes Attribute(unsigned short type, const Bytes& payload) {
    rtattr header{};
    header.rta_len = static_cast<unsigned short>(RTA_LENGTH(payload.size()));
    header.rta_type = type;
    Bytes bytes = Concat({Raw(header), payload});
    Pad(bytes);
    return bytes;
}
inline Bytes U32(std::uint32_t value) { return Raw(value); }
inline Bytes Text(std::string_view text) {
    Bytes bytes(text.size() + 1);
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// One message of sequence `sequence`: its header, then `body` padded.
inline Bytes Message(unsigned short type, std::uint32_t sequence, const Bytes& body) {
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(body.size()));
    header.nlmsg_type = type;
    header.nlmsg_seq = sequence;
    Bytes bytes = Concat({Raw(header), body});
    Pad(bytes);
    return bytes;
}

inline Bytes LinkMessage(std::uint32_t sequence, int index, unsigned flags, const Bytes& attributes) {
    ifinfomsg info{};
    info.ifi_index = index;
    info.ifi_flags = flags;
    return Message(RTM_NEWLINK, sequence, Concat({Raw(info), attributes}));
}

inline Bytes RouteMessage(std::uint32_t sequence, const Bytes& attributes) {
    rtmsg route{};
    route.rtm_family = 2;  // AF_INET
    route.rtm_dst_len = 32;
    return Message(RTM_NEWROUTE, sequence, Concat({Raw(route), attributes}));
}

inline Bytes ErrorMessage(std::uint32_t sequence, int error) {
    nlmsgerr body{};
    body.error = -error;
    return Message(NLMSG_ERROR, sequence, Raw(body));
}

inline Bytes DoneMessage(std::uint32_t sequence) { return Message(NLMSG_DONE, sequence, Raw(0)); }

}  // namespace vekkar::test_support
