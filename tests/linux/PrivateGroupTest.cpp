// SPDX-License-Identifier: MIT
// The user-private group rule from the user database's rows, with no
// database: which groups only the user may be in.
#include "linux/PrivateGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vekkar {
namespace {

TEST(PrivateGroup, OnlyTheUsersOwn) {
    const std::set<gid_t> othersPrimary{100, 1001};
    const struct {
        const char* what;
        gid_t group;
        gid_t usersPrimary;
        std::vector<std::string> listed;
        bool privateGroup;
    } cases[] = {
        {"the user's primary group, no one listed", 1000, 1000, {}, true},
        {"the user's primary group, the user listed too", 1000, 1000, {"ann"}, true},
        {"a group where only the user is listed", 4242, 1000, {"ann"}, true},
        {"a group that lists another user too", 4243, 1000, {"ann", "bob"}, false},
        {"a group that lists only another user", 4244, 1000, {"bob"}, false},
        {"another user's primary group, the user listed", 1001, 1000, {"ann"}, false},
        {"another user's primary group, as the user's own too", 100, 100, {}, false},
        {"a group the user is not in", 4245, 1000, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUsersPrivateGroup(c.group, "ann", c.usersPrimary, c.listed, othersPrimary), c.privateGroup)
            << c.what;
    }
}

}  // namespace
}  // namespace vekkar
