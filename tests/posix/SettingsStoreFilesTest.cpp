// SPDX-License-Identifier: MIT
// The per-user copy of the settings file on POSIX, as its users meet it:
// a system install, the environment, and a portable copy that never
// touches the store.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/RememberedTexts.h"
#include "settings/SettingsStore.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;
using test_support::kNobody;
using test_support::ReadFileBytes;
using test_support::RunAsNobody;
using test_support::ScopedEnvironment;
using test_support::TempDir;
using test_support::WriteFileBytes;

// A copy of the program in its user's own folder keeps its file there,
// and the store stays empty, whatever the save.
TEST(SettingsStore, PortableCopyNeverTouchesTheStore) {
    TempDir dir;
    const std::string store = dir.File("config");
    ASSERT_TRUE(std::filesystem::create_directory(store));
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", store);
    const std::string path = dir.File("vekkar.ini");
    SaveRememberedTexts(path, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_THROW(SaveRememberedTexts(path, {"1.2.3.4", "a\nb"}), EIniFileException);
    EXPECT_EQ(LoadRememberedTexts(path).ip, "1.2.3.4");
    EXPECT_TRUE(std::filesystem::is_empty(store));
}

// A system-wide install, used by an ordinary user: the folder beside the
// program and its shared file belong to root.
TEST(SettingsStore, SystemInstallSavesToTheUsersCopy) {
    const std::string shared = ReadFileBytes(std::string(VEKKAR_FIXTURES) + "/no_final_newline.ini");
    const struct {
        const char* name;
        bool sharedFile;
        std::optional<std::string> configHome;  // relative to the test's folder where not absolute
        bool home;
        std::optional<std::string> store;  // where the copies go, or none
    } cases[] = {
        {"shared file, XDG_CONFIG_HOME", true, "/xdg", true, "/xdg/vekkar"},
        {"no shared file, XDG_CONFIG_HOME", false, "/xdg", true, "/xdg/vekkar"},
        {"relative XDG_CONFIG_HOME, HOME", true, "relative", true, "/home/.config/vekkar"},
        {"HOME only", false, std::nullopt, true, "/home/.config/vekkar"},
        {"neither", true, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string root = dir.Path().string();
        ASSERT_EQ(chmod(root.c_str(), 0755), 0);
        const std::string bin = root + "/prefix/bin";
        std::filesystem::create_directories(bin);
        const std::string beside = bin + "/vekkar.ini";
        if (c.sharedFile) WriteFileBytes(beside, shared);
        const std::string home = root + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0) << "needs root";
        const std::string xdg = root + "/xdg";
        ASSERT_EQ(mkdir(xdg.c_str(), 0755), 0);
        ASSERT_EQ(chown(xdg.c_str(), kNobody, kNobody), 0);

        const std::optional<int> result = RunAsNobody([&] {
            const ScopedEnvironment configHome(
                "XDG_CONFIG_HOME",
                c.configHome ? std::optional(c.configHome->front() == '/' ? root + *c.configHome : *c.configHome)
                             : std::nullopt);
            const ScopedEnvironment homeVariable("HOME", c.home ? std::optional(home) : std::nullopt);
            try {
                SaveRememberedTexts(beside, {"192.168.001.010", "001A2B3C4D5E"});
                if (LoadRememberedTexts(beside).mac != "001A2B3C4D5E") return 2;
                SaveRememberedTexts(beside, {"010.000.000.002", "second"});
            } catch (const EIniFileException&) {
                return 1;
            }
            return 0;
        });
        if (!result) GTEST_SKIP() << "needs root to become another user";

        if (c.sharedFile) {
            EXPECT_EQ(ReadFileBytes(beside), shared) << "the shared file is unchanged";
        } else {
            EXPECT_FALSE(std::filesystem::exists(beside));
        }
        if (!c.store) {
            EXPECT_EQ(*result, 1) << "with no store the save fails as before";
            EXPECT_TRUE(std::filesystem::is_empty(home));
            EXPECT_TRUE(std::filesystem::is_empty(xdg));
            continue;
        }
        ASSERT_EQ(*result, 0);
        const std::string store = root + *c.store;
        const std::string copy = store + beside;
        const std::string expected = c.sharedFile ? "; shared by everyone on this machine\n[other]\nkey = "
                                                    "kept\n[basic]\nIPAdress=010.000.000.002\nMACAdress=second"
                                                  : "[basic]\nIPAdress=010.000.000.002\nMACAdress=second\n";
        EXPECT_EQ(ReadFileBytes(copy), expected);
        struct stat st {};
        for (std::string folder = std::filesystem::path(copy).parent_path(); folder.size() >= store.size();
             folder = std::filesystem::path(folder).parent_path()) {
            ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
            EXPECT_EQ(st.st_uid, kNobody) << folder;
        }
    }
}

// Refusals that are not the folder's stay failures, with no copy made.
TEST(SettingsStore, OtherRefusalsStayFailures) {
    TempDir dir;
    const std::string root = dir.Path().string();
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    const std::string folder = root + "/mine";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string readOnly = folder + "/vekkar.ini";
    WriteFileBytes(readOnly, "[basic]\nMACAdress=kept\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string store = root + "/xdg";
    ASSERT_EQ(mkdir(store.c_str(), 0755), 0);
    if (chown(folder.c_str(), kNobody, kNobody) != 0 || chown(readOnly.c_str(), kNobody, kNobody) != 0 ||
        chown(store.c_str(), kNobody, kNobody) != 0) {
        GTEST_SKIP() << "needs root to give files away";
    }
    const std::optional<int> result = RunAsNobody([&] {
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", store);
        try {
            SaveRememberedTexts(readOnly, {"1.2.3.4", "new"});
        } catch (const EIniFileException& e) {
            return e.Failure().kind == Kind::ReadOnlyFile ? 0 : 3;
        }
        return 1;
    });
    if (!result) GTEST_SKIP() << "needs root to become another user";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(ReadFileBytes(readOnly), "[basic]\nMACAdress=kept\n");
    EXPECT_TRUE(std::filesystem::is_empty(store));
}

}  // namespace
}  // namespace vekkar
