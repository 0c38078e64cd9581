// SPDX-License-Identifier: MIT
// What a save keeps of the file on POSIX: its permission bits, a symbolic
// link, and the umask for a new file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    struct stat st {};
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
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace vekkar
