// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/SettingsFile.h"

namespace vekkar {
namespace {

TEST(SettingsFileName, Table) {
    const struct {
        const char* program;
        std::optional<std::string> settings;
    } cases[] = {
        {"/opt/tools/wake.exe", "/opt/tools/wake.ini"},
        {"/opt/tools/wake.old.exe", "/opt/tools/wake.old.ini"},
        {"/opt/my.tools/wake", "/opt/my.tools/wake.ini"},
        {"/usr/local/bin/vekkar", "/usr/local/bin/vekkar.ini"},
        {"/opt/.vekkar", "/opt/.vekkar.ini"},  // a hidden name has no extension
        {"/opt/.vekkar.bin", "/opt/.vekkar.ini"},
        {"/opt/wake.", "/opt/wake.ini"},
        {"wake.exe", "wake.ini"},
        {"/opt/c:/wake", "/opt/c:/wake.ini"},  // no drive colon here
        // The scripts' program reads the window's file.
        {"/usr/bin/vekkar-wake", "/usr/bin/vekkar.ini"},
        {"/opt/wol-wake.bin", "/opt/wol.ini"},
        {"/opt/-wake", "/opt/-wake.ini"},  // no window's name before it
        {"/opt/tools/vekkar-WAKE", "/opt/tools/vekkar-WAKE.ini"},
        {"/opt/back\\slash.d\\wake", "/opt/back\\slash.ini"},  // '\\' is a name character
        // No settings file at all: never ./.ini, never the program itself.
        {"", std::nullopt},                     // the system did not tell the path
        {"/opt/tools/wake.ini", std::nullopt},  // a program named like its settings file
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFileName(c.program, PathStyle::Posix), c.settings) << c.program;
}

TEST(SettingsFileName, WindowsTable) {
    const struct {
        const char* program;
        std::optional<std::string> settings;
    } cases[] = {
        {"C:\\Tools\\wake.exe", "C:\\Tools\\wake.ini"},
        {"C:\\Tools\\Vekkar-Wake.EXE", "C:\\Tools\\Vekkar.ini"},
        {"C:\\Tools\\vekkar-wake.exe", "C:\\Tools\\vekkar.ini"},
        {"C:\\Tools\\wake.old.exe", "C:\\Tools\\wake.old.ini"},
        {"C:\\My.Tools\\wake", "C:\\My.Tools\\wake.ini"},
        {"C:/My.Tools/wake", "C:/My.Tools/wake.ini"},
        {"C:wake.exe", "C:wake.ini"},
        {"C:.", "C:.ini"},
        {"\\\\server\\share.d\\vekkar.exe", "\\\\server\\share.d\\vekkar.ini"},
        {"\\\\?\\C:\\Program Files\\Vekkar\\vekkar.exe", "\\\\?\\C:\\Program Files\\Vekkar\\vekkar.ini"},
        {"C:\\Pr\xC3\xB8gram\\v\xC3\xA6kkar.exe", "C:\\Pr\xC3\xB8gram\\v\xC3\xA6kkar.ini"},
        {"", std::nullopt},
        {"C:\\Tools\\WAKE.INI", std::nullopt},  // the same name in another letter case
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFileName(c.program, PathStyle::Windows), c.settings) << c.program;
}

}  // namespace
}  // namespace vekkar
