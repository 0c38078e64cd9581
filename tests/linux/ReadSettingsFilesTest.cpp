// SPDX-License-Identifier: MIT
// Reading settings files that are huge, sparse, folders or missing on
// POSIX, without a descriptor left open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/RememberedTexts.h"
#include "settings/SettingsFile.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::TempDir;
using test_support::WriteFileBytes;

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(ReadSettings, HugeLinesFoldersAndHugeFiles) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    const std::size_t before = OpenDescriptors();
    WriteFileBytes(path, "[basic]\nMACAdress=" + std::string(3 << 20, 'x'));  // under the bound
    EXPECT_EQ(LoadRememberedTexts(path).mac, std::string(2047, 'x'));
    WriteFileBytes(path, std::string(3 << 20, '['));
    EXPECT_EQ(LoadRememberedTexts(path).ip, "000.000.000.000");
    EXPECT_EQ(LoadRememberedTexts(dir.Path().string()).ip, "000.000.000.000");  // a folder, not a file

    // Past the bound a file loads as the defaults, like an unreadable one.
    WriteFileBytes(path, "[basic]\nMACAdress=m\n" + std::string(kMaxSettingsFileSize, '\n'));
    EXPECT_EQ(LoadRememberedTexts(path).mac, "");
    // A sparse terabyte is never read, nor allocated for.
    WriteFileBytes(path, "[basic]\nMACAdress=m\n");
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);
    EXPECT_EQ(LoadRememberedTexts(path).mac, "");
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(ReadSettings, NoSettingsPathReadsNothingAnywhere) {
    TempDir dir;
    WriteFileBytes(dir.File(".ini"), "[basic]\nMACAdress=from the current folder\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const RememberedTexts texts = LoadRememberedTexts(std::nullopt);
    std::filesystem::current_path(previous);
    EXPECT_EQ(texts.ip, "000.000.000.000");
    EXPECT_EQ(texts.mac, "");
}

}  // namespace
}  // namespace vekkar
