// SPDX-License-Identifier: MIT
#pragma once
// The extended attribute that holds a file's or folder's access ACL: a
// copy carries it over, and a check reads whom it lets in.

namespace vekkar {

inline constexpr const char* kAccessAcl = "system.posix_acl_access";

}  // namespace vekkar
