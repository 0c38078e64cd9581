// SPDX-License-Identifier: MIT
// Which settings file a user reads and writes: where the per-user copy
// lies on each system, and when it is chosen.

#include <gtest/gtest.h>
#include <string>

#include "settings/RememberedTexts.h"
#include "settings/SettingsStore.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

TEST(SettingsStore, PerUserPathMirrorsTheFile) {
    const struct {
        const char* beside;
        const char* configHome;
        const char* home;
        std::optional<std::string> perUser;
    } cases[] = {
        {"/usr/local/bin/vekkar.ini", nullptr, "/home/ann", "/home/ann/.config/vekkar/usr/local/bin/vekkar.ini"},
        {"/usr/local/bin/vekkar.ini", "/xdg/", "/home/ann", "/xdg/vekkar/usr/local/bin/vekkar.ini"},
        {"/usr/bin/vekkar.ini", "relative/xdg", "/home/ann", "/home/ann/.config/vekkar/usr/bin/vekkar.ini"},
        {"/usr/bin/vekkar.ini", "", "/home/ann", "/home/ann/.config/vekkar/usr/bin/vekkar.ini"},
        {"/usr/bin/vekkar.ini", "relative", nullptr, std::nullopt},
        {"/usr/bin/vekkar.ini", nullptr, "", std::nullopt},
        {"/usr/bin/vekkar.ini", nullptr, "home", std::nullopt},
        {"/usr/bin/vekkar.ini", "/", nullptr, "/vekkar/usr/bin/vekkar.ini"},
        {"vekkar.ini", "/xdg", "/home/ann", std::nullopt},
        // Written plainly, so that a save makes no folder it does not use.
        {"/usr/bin/vekkar.ini", "/home/ann/a/../b", nullptr, "/home/ann/b/vekkar/usr/bin/vekkar.ini"},
        {"/usr/bin/vekkar.ini", nullptr, "//home/./ann//", "/home/ann/.config/vekkar/usr/bin/vekkar.ini"},
        {"/usr/bin/vekkar.ini", "/../xdg/..", nullptr, "/vekkar/usr/bin/vekkar.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PerUserSettingsPath(c.beside, c.configHome, c.home), c.perUser)
            << c.beside << " " << (c.configHome ? c.configHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// A copy that cannot be looked at, or that is not the user's own, is
// never read nor written, and a save does not go around it either.
TEST(SettingsStore, UnusableCopyIsNeitherReadNorRedirectedTo) {
    const SettingsPlaces places{"/usr/bin/vekkar.ini",
                                "/home/ann/.config/vekkar/usr/bin/vekkar.ini",
                                "/home/ann/.config",
                                SettingsPlaces::Copy::Unusable,
                                {Kind::NotTheUsers, "/home/ann/.config belongs to another user", 0}};
    EXPECT_EQ(CurrentSettingsFile(places), "/usr/bin/vekkar.ini");
    EXPECT_EQ(RedirectedSettingsFile(places, {Kind::Refused, "open", EACCES}), std::nullopt);
}

TEST(SettingsStore, VirtualStoreOnWindows) {
    const struct {
        const char* beside;
        const char* localAppData;
        std::optional<std::string> perUser;
    } cases[] = {
        {"C:\\Program Files\\Vekkar\\vekkar.ini", "C:\\Users\\ann\\AppData\\Local",
         "C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Program Files\\Vekkar\\vekkar.ini"},
        {"c:/Tools/vekkar.ini", "C:\\Local\\", "C:\\Local\\VirtualStore/Tools/vekkar.ini"},
        {"C:\\vekkar.ini", "C:\\", "C:\\VirtualStore\\vekkar.ini"},
        // Other drives and shares: each copy keeps a file of its own.
        {"D:\\Tools\\vekkar.ini", "C:\\Local", "C:\\Local\\Vekkar\\D\\Tools\\vekkar.ini"},
        {"e:/Tools/vekkar.ini", "C:\\Local", "C:\\Local\\Vekkar\\E/Tools/vekkar.ini"},
        {"C:\\Tools\\vekkar.ini", "D:\\Local", "D:\\Local\\Vekkar\\C\\Tools\\vekkar.ini"},
        {"\\\\server\\share\\vekkar.ini", "C:\\Local", "C:\\Local\\Vekkar\\UNC\\server\\share\\vekkar.ini"},
        {"\\\\?\\C:\\Tools\\vekkar.ini", "C:\\Local", std::nullopt},
        {"Tools\\vekkar.ini", "C:\\Local", std::nullopt},
        {"C:\\Tools\\vekkar.ini", nullptr, std::nullopt},
        {"C:\\Tools\\vekkar.ini", "relative", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualStorePath(c.beside, c.localAppData), c.perUser) << c.beside;
}

TEST(SettingsStore, WhichFileIsReadAndWritten) {
    const std::string beside = "/usr/bin/vekkar.ini";
    const std::string mine = "/home/ann/.config/vekkar/usr/bin/vekkar.ini";
    const struct {
        bool hasStore;
        bool copyExists;
        Kind refusal;
        std::string current;
        std::optional<std::string> redirected;
    } cases[] = {
        {true, false, Kind::Refused, beside, mine},               // a system install, first save
        {true, true, Kind::Refused, mine, std::nullopt},          // the copy is the file from then on
        {true, false, Kind::Failed, beside, std::nullopt},        // a full disk stays a failure
        {true, false, Kind::ReadOnlyFile, beside, std::nullopt},  // the owner's decision is kept
        {true, false, Kind::TooLarge, beside, std::nullopt},
        {true, false, Kind::NotAFile, beside, std::nullopt},
        {false, false, Kind::Refused, beside, std::nullopt},  // no store: the save fails as it did
    };
    struct Held final : HeldFolder {
        int Descriptor() const override { return 7; }
    };
    const auto held = std::make_shared<const Held>();
    for (const auto& c : cases) {
        const SettingsPlaces places{beside,
                                    c.hasStore ? std::optional(mine) : std::nullopt,
                                    "/home/ann/.config",
                                    c.copyExists ? SettingsPlaces::Copy::Exists : SettingsPlaces::Copy::Missing,
                                    {},
                                    false,
                                    FileAt(mine, held, "vekkar.ini")};
        EXPECT_EQ(CurrentSettingsFile(places), c.current);
        // The copy is named by its path, and reached by its name in its
        // checked folder; the file beside the program by its path.
        const FileAt reach = CurrentSettingsReach(places);
        EXPECT_EQ(reach.path, c.current);
        EXPECT_EQ(reach.folder, c.current == mine ? held : nullptr);
        EXPECT_EQ(reach.name, c.current == mine ? "vekkar.ini" : "");
        EXPECT_EQ(RedirectedSettingsFile(places, {c.refusal, "open", EACCES}), c.redirected)
            << c.hasStore << c.copyExists << static_cast<int>(c.refusal);
    }
}

}  // namespace
}  // namespace vekkar
