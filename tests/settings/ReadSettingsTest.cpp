// Reading the remembered texts from files as users and other programs
// have left them.

#include <dirent.h>
#include <fcntl.h>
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

std::string Fixture(const std::string& name) { return std::string(VEKKAR_FIXTURES) + "/" + name; }

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(ReadSettings, Fixtures) {
    const std::string digits3000 = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += static_cast<char>('0' + i % 10);
        return s;
    }();
    const struct { const char* file; std::string ip, mac; } cases[] = {
        {"missing.ini", "000.000.000.000", ""},
        {"only_mac.ini", "000.000.000.000", "001A2B3C4D5E"},
        {"other_section.ini", "000.000.000.000", ""},
        {"empty_values.ini", "", ""},  // present but empty is not missing
        {"name_case.ini", "10.0.0.1", "aabbccddeeff"},
        {"quotes.ini", " 10.0.0.1  ", "00 11"},
        {"unmatched_quotes.ini", "\"10.0.0.1'", "\"x\""},
        {"comments.ini", "10.0.0.3", ""},
        {"bom_crlf.ini", "10.0.0.4", "001A2B3C4D5E"},
        {"duplicates.ini", "10.0.0.5", ""},  // the first section and the first key count
        {"blanks.ini", "10.0.0.6", "001A 2B"},
        {"long_value.ini", "10.0.0.7", digits3000.substr(0, 2047)},
        {"garbage.ini", "000.000.000.000", ""},
        {"no_line_ends.ini", "000.000.000.000", ""},
        {"latin1.ini", "192.168.001.010", "caf\xE9"},
    };
    for (const auto& c : cases) {
        const RememberedTexts texts = LoadRememberedTexts(Fixture(c.file));
        EXPECT_EQ(texts.ip, c.ip) << c.file;
        EXPECT_EQ(texts.mac, c.mac) << c.file;
    }
}

TEST(ReadSettings, LoadingWritesNothing) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    LoadRememberedTexts(path);
    EXPECT_FALSE(std::filesystem::exists(path));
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
