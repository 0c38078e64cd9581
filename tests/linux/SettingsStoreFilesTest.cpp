// SPDX-License-Identifier: MIT
// The per-user copy of the settings file on POSIX, as its users meet it:
// a system install, the environment, and a portable copy that never
// touches the store.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "settings/RememberedTexts.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsStoreSeam.h"
#include "tests/support/BindMount.h"
#include "tests/support/OtherUser.h"
#include "tests/support/OwnedFolders.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TreeListing.h"
#include "tests/support/Unshare.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;
using test_support::BindMount;
using test_support::CanBecomeOtherUser;
using test_support::kNobody;
using test_support::OwnedFolder;
using test_support::OwnedFoldersTo;
using test_support::ReadFileBytes;
using test_support::ReadOnlyFolder;
using test_support::RunAsNobody;
using test_support::ScopedEnvironment;
using test_support::SmallDisk;
using test_support::StreamCapture;
using test_support::TempDir;
using test_support::TreeListing;
using test_support::WriteFileBytes;

// A system-wide install in a fresh folder: root's folder beside the
// program (prefix/bin), open to all for reading.
struct SystemInstall {
    TempDir dir;
    std::string root = dir.Path().string();
    std::string beside = root + "/prefix/bin/vekkar.ini";
    SystemInstall() {
        EXPECT_EQ(chmod(root.c_str(), 0755), 0);
        std::filesystem::create_directories(root + "/prefix/bin");
    }
};

// A copy of the program in its user's own folder keeps its file there,
// and the store stays empty, whatever the save.
TEST(SettingsStore, PortableCopyNeverTouchesTheStore) {
    TempDir dir;
    const std::string store = dir.File("config");
    ASSERT_TRUE(std::filesystem::create_directory(store));
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", store);
    const std::string path = dir.File("vekkar.ini");
    SaveRememberedTexts(path, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_THROW(SaveRememberedTexts(path, {"1.2.3.4", "a\nb"}), SettingsFileError);
    EXPECT_EQ(LoadRememberedTexts(path).ip, "1.2.3.4");
    EXPECT_TRUE(std::filesystem::is_empty(store));
}

// A system-wide install, used by an ordinary user: the folder beside the
// program and its shared file belong to root.
TEST(SettingsStore, SystemInstallSavesToTheUsersCopy) {
    if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to give folders to another user";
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
        const SystemInstall install;
        const std::string& root = install.root;
        const std::string& beside = install.beside;
        if (c.sharedFile) WriteFileBytes(beside, shared);
        const std::string home = root + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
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
            } catch (const SettingsFileError&) {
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
        struct stat st = {};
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
        } catch (const SettingsFileError& e) {
            return e.Failure().kind == Kind::ReadOnlyFile ? 0 : 3;
        }
        return 1;
    });
    if (!result) GTEST_SKIP() << "needs root to become another user";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(ReadFileBytes(readOnly), "[basic]\nMACAdress=kept\n");
    EXPECT_TRUE(std::filesystem::is_empty(store));
}

// Gives `path` an access ACL of `entries` (tag, permissions, id), as
// setfacl would, through the attribute the kernel keeps it in.
void SetAcl(const std::string& path, const std::vector<std::array<std::uint32_t, 3>>& entries) {
    std::string blob("\x02\0\0\0", 4);
    for (const auto& [tag, permissions, id] : entries) {
        for (const auto& [value, bytes] : {std::pair{tag, 2}, std::pair{permissions, 2}, std::pair{id, 4}}) {
            for (int i = 0; i < bytes; ++i) blob += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    }
    EXPECT_EQ(setxattr(path.c_str(), "system.posix_acl_access", blob.data(), blob.size(), 0), 0) << path;
}
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOthers = 0x20;
constexpr std::uint32_t kNoId = 0xffffffff;

// What another user controls is never the store: a save into it fails
// with nothing written, and a load shows the defaults (with the reason on
// standard error) rather than another file's values.
TEST(SettingsStore, UsedOnlyWhereItIsTheUsersOwn) {
    constexpr uid_t kOther = 1001;
    const std::string shared = "[basic]\nMACAdress=shared\n";
    const auto planted = [](const std::string& file, uid_t owner) {
        WriteFileBytes(file, "[basic]\nMACAdress=planted\n");
        EXPECT_EQ(chown(file.c_str(), owner, owner), 0);
        EXPECT_EQ(chmod(file.c_str(), 0666), 0);
    };
    const struct {
        const char* name;
        const char* configHome;  // under the test's folder
        // Makes what the user finds there: the store's root is `xdg`, its copy `copy`.
        std::function<void(const std::string& root, const std::string& xdg, const std::string& copy)> prepare;
        bool saves;
    } cases[] = {
        {"the user's own", "xdg", [](auto&, auto& xdg, auto&) { OwnedFolder(xdg, kNobody, 0755); }, true},
        {"the user's own link to a folder of theirs (dotfiles)", "xdg",
         [](auto& root, auto& xdg, auto&) {
             OwnedFolder(root + "/dotfiles", kNobody, 0755);
             EXPECT_EQ(symlink((root + "/dotfiles").c_str(), xdg.c_str()), 0);
             EXPECT_EQ(lchown(xdg.c_str(), kNobody, kNobody), 0);
         },
         true},
        {"the user's, group-writable by a group with others", "xdg",
         [](auto&, auto& xdg, auto&) { OwnedFolder(xdg, kNobody, 0775, 0); }, false},
        {"a root folder all may write", "xdg", [](auto&, auto& xdg, auto&) { OwnedFolder(xdg, 0, 0777); }, false},
        {"a folder another user made in it", "xdg",
         [](auto&, auto& xdg, auto&) {
             OwnedFolder(xdg, kNobody, 0755);
             OwnedFolder(xdg + "/vekkar", kOther, 0777);
         },
         false},
        {"the copy's own folder another user's, all may write", "xdg",
         [](auto&, auto& xdg, auto& copy) {
             OwnedFolder(xdg, kNobody, 0755);
             OwnedFoldersTo(xdg, copy.substr(0, copy.rfind('/')), kNobody, 0700);
             OwnedFolder(copy.substr(0, copy.rfind('/')), kOther, 0777);
         },
         false},
        {"a copy of another user's", "xdg",
         [&](auto&, auto& xdg, auto& copy) {
             OwnedFolder(xdg, kNobody, 0755);
             OwnedFoldersTo(xdg, copy, kNobody, 0700);
             planted(copy, kOther);
         },
         false},
        {"another user's link at the copy", "xdg",
         [&](auto& root, auto& xdg, auto& copy) {
             OwnedFolder(xdg, kNobody, 0755);
             OwnedFoldersTo(xdg, copy, kNobody, 0700);
             planted(root + "/target.ini", kNobody);
             EXPECT_EQ(symlink((root + "/target.ini").c_str(), copy.c_str()), 0);
             EXPECT_EQ(lchown(copy.c_str(), kOther, kOther), 0);
         },
         false},
        {"a folder on the way the user made unsearchable", "xdg",
         [](auto&, auto& xdg, auto& copy) {
             OwnedFolder(xdg, kNobody, 0755);
             OwnedFoldersTo(xdg, copy, kNobody, 0700);
             WriteFileBytes(copy, "[basic]\nMACAdress=mine\n");
             EXPECT_EQ(chown(copy.c_str(), kNobody, kNobody), 0);
             EXPECT_EQ(chmod((xdg + "/vekkar").c_str(), 0), 0);
         },
         false},
        {"an existing store in a folder all may write", "open/xdg",
         [](auto& root, auto& xdg, auto&) {
             OwnedFolder(root + "/open", 0, 0777);
             OwnedFolder(xdg, kNobody, 0755);
         },
         false},
        {"a new store in a folder all may write", "open/xdg",
         [](auto& root, auto&, auto&) { OwnedFolder(root + "/open", 0, 0777); }, false},
        {"a new store in a sticky folder", "sticky/xdg",
         [](auto& root, auto&, auto&) { OwnedFolder(root + "/sticky", 0, 01777); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemInstall install;
        const std::string& root = install.root;
        const std::string& beside = install.beside;
        WriteFileBytes(beside, shared);
        const std::string xdg = root + "/" + c.configHome;
        const std::string copy = xdg + "/vekkar" + beside;
        if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to become another user";
        c.prepare(root, xdg, copy);
        const std::string before = TreeListing(root);

        const std::optional<int> result = RunAsNobody([&] {
            const ScopedEnvironment configHome("XDG_CONFIG_HOME", xdg);
            StreamCapture reason(STDERR_FILENO);
            const std::string loaded = LoadRememberedTexts(beside).mac;
            const std::string said = reason.Finish();
            if (loaded == "planted") return 2;
            if (loaded == "mine") return 3;  // not through a folder it could not search
            if (loaded.empty() && said.rfind("vekkar: load failed: ", 0) != 0) return 4;
            try {
                SaveRememberedTexts(beside, {"1.2.3.4", "saved"});
            } catch (const SettingsFileError& e) {
                return e.Path() == copy ? 1 : 5;
            }
            return LoadRememberedTexts(beside).mac == "saved" ? 0 : 6;
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.saves ? 0 : 1);
        EXPECT_EQ(ReadFileBytes(beside), shared);
        if (!c.saves) {
            EXPECT_EQ(TreeListing(root), before) << "nothing written, nothing made";
        }
    }
}

// Under user-private groups (Debian's default) ~/.config may be 0775: a
// group that no one but the user is in writes nothing that the user could
// not. But a group with another member, if only listed in /etc/group, or
// an ACL (whose mask the group bits then show) that lets another user or
// group write, makes the folder another's. The groups are added to
// /etc/group in a mount namespace of the test's own.
TEST(SettingsStore, OnlyTheUsersPrivateGroupMayWrite) {
    constexpr uid_t kOther = 1001;
    const struct {
        const char* name;
        gid_t group;
        std::vector<std::array<std::uint32_t, 3>> acl;  // none: the mode alone
        bool saves;
    } cases[] = {
        {"the private group", 4242, {}, true},
        {"a group whose other member is listed only in /etc/group", 4243, {}, false},
        {"an ACL that lets another user write",
         4242,
         {{kUserObj, 7, kNoId}, {kUser, 7, kOther}, {kGroupObj, 7, kNoId}, {kMask, 7, kNoId}, {kOthers, 5, kNoId}},
         false},
        {"an ACL that lets a group with others write",
         4242,
         {{kUserObj, 7, kNoId}, {kGroupObj, 7, kNoId}, {kGroup, 7, 0}, {kMask, 7, kNoId}, {kOthers, 5, kNoId}},
         false},
        {"an ACL whose mask takes the write away",
         4242,
         {{kUserObj, 7, kNoId}, {kUser, 7, kOther}, {kGroupObj, 7, kNoId}, {kMask, 5, kNoId}, {kOthers, 5, kNoId}},
         true},
        {"an ACL for the private group itself",
         4242,
         {{kUserObj, 7, kNoId}, {kGroupObj, 5, kNoId}, {kGroup, 7, 4242}, {kMask, 7, kNoId}, {kOthers, 5, kNoId}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string root = dir.Path().string();
        ASSERT_EQ(chmod(root.c_str(), 0755), 0);
        const std::string groups = root + "/group";
        WriteFileBytes(
            groups, ReadFileBytes("/etc/group") + "vekkar-private:x:4242:nobody\nvekkar-shared:x:4243:nobody,daemon\n");
        BindMount bound(groups, "/etc/group");
        VEKKAR_REQUIRE_NAMESPACE(bound.Ok(), bound.Why());
        const std::string bin = root + "/bin";
        std::filesystem::create_directories(bin);
        if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to become another user";
        const std::string xdg = OwnedFolder(root + "/xdg", kNobody, 0775, c.group);
        if (!c.acl.empty()) SetAcl(xdg, c.acl);
        const std::optional<int> result = RunAsNobody([&] {
            const ScopedEnvironment configHome("XDG_CONFIG_HOME", xdg);
            try {
                SaveRememberedTexts(bin + "/vekkar.ini", {"1.2.3.4", "saved"});
            } catch (const SettingsFileError&) {
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.saves ? 0 : 1);
        EXPECT_EQ(LoadRememberedTexts(bin + "/vekkar.ini").mac, "");  // root's own view: no copy of root's
    }
}

// Root (sudo -E keeps the user's HOME) uses a store only where the nearest
// folder of it that exists is root's own; and a save that fails after it
// made store folders takes them away again.
TEST(SettingsStore, RootUsesOnlyItsOwnStoreAndAFailedSaveMakesNothing) {
    TempDir dir;
    const std::string root = dir.Path().string();
    const std::string bin = root + "/bin";
    std::filesystem::create_directories(bin);
    const std::string beside = bin + "/vekkar.ini";
    WriteFileBytes(beside, "[basic]\nMACAdress=shared\n");
    ReadOnlyFolder readOnly(bin);  // as a read-only /usr: even root is refused
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    if (!CanBecomeOtherUser()) GTEST_SKIP() << "needs root to give folders away";
    const std::string home = OwnedFolder(root + "/home", kNobody, 0755);
    const std::string config = OwnedFolder(root + "/other", kNobody, 0755) + "/.config";
    OwnedFolder(config, kNobody, 0700);
    const std::string mine = OwnedFolder(root + "/mine", 0, 0700);
    const std::string full = OwnedFolder(root + "/full", 0, 0700);
    SmallDisk disk(full, 64 << 10);
    VEKKAR_REQUIRE_NAMESPACE(disk.Ok(), disk.Why());
    disk.Fill();
    const std::string afterFilling = TreeListing(full);

    const struct {
        const char* name;
        std::optional<std::string> home, configHome;
        bool saves;
    } cases[] = {
        {"another user's home, no ~/.config", home, std::nullopt, false},
        {"another user's ~/.config", root + "/other", std::nullopt, false},
        {"root's own folder", std::nullopt, mine, true},
        {"a full disk", std::nullopt, full + "/xdg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = TreeListing(root + "/home") + TreeListing(root + "/other") + TreeListing(full);
        const ScopedEnvironment homeVariable("HOME", c.home);
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        bool saved = true;
        try {
            SaveRememberedTexts(beside, {"1.2.3.4", "saved"});
        } catch (const SettingsFileError&) {
            saved = false;
        }
        EXPECT_EQ(saved, c.saves);
        if (!c.saves) {
            EXPECT_EQ(TreeListing(root + "/home") + TreeListing(root + "/other") + TreeListing(full), before);
        }
    }
    EXPECT_EQ(TreeListing(full), afterFilling) << "the full disk keeps no folder of the failed save";
    EXPECT_EQ(ReadFileBytes(mine + "/vekkar" + beside), "[basic]\nMACAdress=saved\nIPAdress=1.2.3.4\n");
}

// Another user's symbolic link beside the program is neither read nor
// written through, even by root: it could name any file of root's.
TEST(SettingsStore, AnotherUsersLinkIsNeitherReadNorWritten) {
    TempDir dir;
    const std::string root = dir.Path().string();
    const std::string target = root + "/secret.ini";
    WriteFileBytes(target, "[basic]\nMACAdress=secret\n");
    const std::string link = root + "/vekkar.ini";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    if (!CanBecomeOtherUser() || lchown(link.c_str(), kNobody, kNobody) != 0) {
        GTEST_SKIP() << "needs root to give a link away";
    }
    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(LoadRememberedTexts(link).mac, "");
    EXPECT_EQ(reason.Finish(),
              "vekkar: load failed: " + link + ": " + link + " is a symbolic link of another user's\n");
    try {
        SaveRememberedTexts(link, {"1.2.3.4", "new"});
        ADD_FAILURE() << "saved through the link";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(e.Failure().kind, Kind::NotTheUsers);
    }
    EXPECT_EQ(ReadFileBytes(target), "[basic]\nMACAdress=secret\n");
    // The owner of the folder may link as it likes: the link now is root's.
    ASSERT_EQ(lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(LoadRememberedTexts(link).mac, "secret");
}

// The copy is reached by its name in the folder that was checked, which
// the store holds open: no path is looked up again, and nothing of /proc
// is needed for it (here an empty /proc, in a mount namespace of a
// child's own).
TEST(SettingsStore, ACopyIsReachedThroughItsCheckedFolderAlone) {
    TempDir dir;
    const std::string beside = dir.File("bin/vekkar.ini");
    const std::string xdg = dir.File("xdg");
    const std::string copy = xdg + "/vekkar" + beside;
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    for (std::string folder = std::filesystem::path(copy).parent_path().string(); folder.size() >= xdg.size();
         folder = std::filesystem::path(folder).parent_path().string()) {
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0) << folder;
    }
    WriteFileBytes(copy, "[basic]\nMACAdress=mine\n");
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", xdg);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        if (!test_support::EnterPrivateMountNamespace(why)) _exit(77);
        if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0) _exit(77);
        const SettingsPlaces places = SettingsPlacesFor(beside);
        const bool reached = places.copy == SettingsPlaces::Copy::Exists && places.reachedCopy.folder &&
                             places.reachedCopy.name == "vekkar.ini" && LoadRememberedTexts(beside).mac == "mine";
        _exit(reached ? 0 : 1);
    }
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child, reading the copy without /proc, did not end within 10 s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    VEKKAR_REQUIRE_NAMESPACE(WEXITSTATUS(status) != 77, "no mount namespace, or no tmpfs over /proc, for the child");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy was not read through its checked folder";
}

}  // namespace
}  // namespace vekkar
