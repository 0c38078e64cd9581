// SPDX-License-Identifier: MIT
// Reading the remembered texts from files as users and other programs
// have left them.

#include <gtest/gtest.h>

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

TEST(ReadSettings, Fixtures) {
    const std::string digits3000 = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += static_cast<char>('0' + i % 10);
        return s;
    }();
    const struct {
        const char* file;
        std::string ip, mac;
    } cases[] = {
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
        // Notepad's "Unicode" (UTF-16 little-endian with its mark), as the
        // profile functions read it; big-endian, which they do not read.
        {"utf16le.ini", "192.168.001.002", "001A2B3C4D5E"},
        {"utf16le_foreign.ini", "010.000.000.001", "caf\xC3\xA9"},
        {"utf16be.ini", "000.000.000.000", ""},
        {"cr_only.ini", "10.0.0.9", "001A2B3C4D5E"},  // an old Mac's line ends
    };
    for (const auto& c : cases) {
        const RememberedTexts texts = LoadRememberedTexts(Fixture(c.file));
        EXPECT_EQ(texts.ip, c.ip) << c.file;
        EXPECT_EQ(texts.mac, c.mac) << c.file;
    }
}

TEST(ReadSettings, BigEndianTextIsNamed) {
    std::string failure;
    LoadRememberedTexts(Fixture("utf16be.ini"), failure);
    EXPECT_EQ(failure, Fixture("utf16be.ini") +
                           ": the file is UTF-16 big-endian text, which is neither read nor written (save it as "
                           "UTF-8 or as Unicode)");
}

TEST(ReadSettings, LoadingWritesNothing) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    LoadRememberedTexts(path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vekkar
