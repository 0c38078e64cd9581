// SPDX-License-Identifier: MIT
// What a save keeps of the file on POSIX: its permission bits, its ACL and
// extended attributes, a symbolic link, and the umask for a new file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "settings/RememberedTexts.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::EntriesIn;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

class WriteSettings : public ::testing::Test {
protected:
    test_support::TempDir dir_;
    std::string path_ = dir_.File("vekkar.ini");
};

TEST_F(WriteSettings, PermissionBitsAndLinksStay) {
    const std::string target = dir_.File("real.ini");
    WriteFileBytes(target, "[basic]\nIPAdress=old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("real.ini", path_);

    SaveRememberedTexts(path_, {"new", "m"});
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadFileBytes(target), "[basic]\nIPAdress=new\nMACAdress=m\n");
    struct stat st = {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir_.Path()), 2u) << "no temporary left";
}

// The kernel applies the umask to a new file; an existing file keeps its bits.
TEST_F(WriteSettings, NewFileFollowsTheUmaskAndAnOldOneKeepsItsBits) {
    const mode_t previous = umask(027);
    SaveRememberedTexts(path_, {"1.2.3.4", "m"});
    const std::string other = dir_.File("other.ini");
    WriteFileBytes(other, "[basic]\n");
    chmod(other.c_str(), 0600);
    SaveRememberedTexts(other, {"1.2.3.4", "m"});
    umask(previous);
    struct stat st = {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A POSIX ACL, as the kernel stores it in system.posix_acl_access:
// user::rw- user:1001:rw- group::--- mask::rw- other::---.
std::string AclGivingUser1001ReadAndWrite() {
    std::string acl;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the format's version
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 6, 1001}, {0x04, 0, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    for (const auto& e : entries) put(e.tag, 2), put(e.permissions, 2), put(e.id, 4);
    return acl;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

// The ACL and every other extended attribute survive a save byte for byte,
// so that the group gets no more than it had and user 1001 keeps its rights.
TEST_F(WriteSettings, AclAndExtendedAttributesStay) {
    const std::string acl = AclGivingUser1001ReadAndWrite();
    WriteFileBytes(path_, "[basic]\nIPAdress=old\n");
    ASSERT_EQ(setxattr(path_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(setxattr(path_.c_str(), "user.tag", "blue", 4, 0), 0);
    struct stat before = {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);

    SaveRememberedTexts(path_, {"new", "m"});
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nIPAdress=new\nMACAdress=m\n");
    struct stat after = {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten";
    EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), acl);
    EXPECT_EQ(Attribute(path_, "user.tag"), "blue");
    EXPECT_EQ(after.st_mode & 07777, 0660u) << "the group bits are the ACL's mask";

    // A folder whose default ACL the old file did not take: the new file does not take it either.
    const std::string folder = dir_.File("defaults");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
    const std::string plain = folder + "/plain.ini";
    WriteFileBytes(plain, "[basic]\n");
    ASSERT_EQ(removexattr(plain.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(chmod(plain.c_str(), 0600), 0);
    SaveRememberedTexts(plain, {"new", "m"});
    EXPECT_EQ(Attribute(plain, "system.posix_acl_access"), "(none)");
    ASSERT_EQ(stat(plain.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace vekkar
