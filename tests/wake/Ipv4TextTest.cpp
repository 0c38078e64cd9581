#include "wake/Ipv4Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vekkar {
namespace {

TEST(ParseIpv4Text, DottedDecimalOnly) {
    const struct { std::string text; std::optional<std::uint32_t> address; } cases[] = {
        {"255.255.255.255", 0xFFFFFFFFu},
        {"0.0.0.0", 0u},
        {"192.168.1.10", 0xC0A8010Au},
        {"010.000.000.001", 0x0A000001u},  // leading zeros are decimal
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"0x1.2.3.4", std::nullopt},
        {"localhost", std::nullopt},  // no name lookup
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIpv4Text(c.text), c.address) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vekkar
