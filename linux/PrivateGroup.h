// SPDX-License-Identifier: MIT
#pragma once
// The user-private group rule, from what the user database says: a group
// that only the user may be in. Linux only.

#include <sys/types.h>

#include <set>
#include <span>
#include <string>
#include <string_view>

namespace vekkar {

// True for a group that is `user`'s, with no other member: the user is in
// it (as its primary group or listed), no one else is listed, and it is no
// other user's primary group.
bool IsUsersPrivateGroup(gid_t group, std::string_view user, gid_t usersPrimary, std::span<const std::string> listed,
                         const std::set<gid_t>& othersPrimary);

}  // namespace vekkar
