// SPDX-License-Identifier: MIT
// The per-user store when someone who may rename in a folder above it swaps
// that folder for a look-alike of their own between the store's check and
// its use: at every file call of a load or a save in turn.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/RememberedTexts.h"
#include "tests/support/FileCalls.h"
#include "tests/support/OtherUser.h"
#include "tests/support/OwnedFolders.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TreeListing.h"

namespace vekkar {
namespace {

using test_support::FileCalls;
using test_support::kNobody;
using test_support::OwnedFolder;
using test_support::OwnedFoldersTo;
using test_support::ReadFileBytes;
using test_support::RecordedFileCalls;
using test_support::RunAsNobody;
using test_support::ScopedEnvironment;
using test_support::StreamCapture;
using test_support::TempDir;
using test_support::TreeListing;
using test_support::WriteFileBytes;

TEST(SwappedStoreFolder, TheLookAlikeIsNeverReadNorWritten) {
    constexpr uid_t kOther = 1001;
    if (!test_support::CanBecomeOtherUser()) GTEST_SKIP() << "needs root to become another user";
    TempDir dir;
    const std::string root = dir.Path().string();
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    // A system install, whose folder refuses the user.
    const std::string beside = root + "/prefix/bin/vekkar.ini";
    std::filesystem::create_directories(root + "/prefix/bin");
    WriteFileBytes(beside, "[basic]\nMACAdress=shared\n");
    // The user's home in a folder where everyone may rename, and another
    // user's look-alike of it beside it.
    const std::string shared = root + "/shared";
    OwnedFolder(shared, 0, 0777);
    const std::string home = shared + "/ann", lookAlike = shared + "/look-alike";
    const std::string xdg = home + "/xdg", copy = xdg + "/vekkar" + beside;
    OwnedFoldersTo(shared, copy, kNobody, 0700);
    const std::string otherCopy = lookAlike + copy.substr(home.size());
    OwnedFoldersTo(shared, otherCopy, kOther, 0777);
    WriteFileBytes(otherCopy, "[basic]\nMACAdress=planted\n");
    ASSERT_EQ(chown(otherCopy.c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(otherCopy.c_str(), 0666), 0);
    const std::string planted = TreeListing(lookAlike);

    const std::optional<int> result = RunAsNobody([&] {
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", xdg);
        bool swapped = false;
        const auto swap = [&] {
            if (renameat2(AT_FDCWD, home.c_str(), AT_FDCWD, lookAlike.c_str(), RENAME_EXCHANGE) == 0)
                swapped = !swapped;
        };
        FileCalls& calls = RecordedFileCalls();
        // Runs `step` after `reset` once to learn its file calls, then once
        // for each of them with the swap just before it.
        const auto everySwap = [&](const char* what, const std::function<void()>& reset,
                                   const std::function<std::string()>& step) {
            reset();
            calls.Reset();
            calls.recording = true;
            step();
            const std::vector<std::string> seen = calls.seen;
            for (std::size_t at = 0; at < seen.size(); ++at) {
                reset();
                calls.Reset();
                calls.recording = true;
                calls.fault = FileCalls::Fault::Run;
                calls.at = at;
                calls.run = swap;
                StreamCapture reasons(STDERR_FILENO);
                const std::string shown = step();
                calls.Reset();
                reasons.Finish();
                if (swapped) swap();
                if (shown == "planted" || TreeListing(lookAlike) != planted) {
                    std::fprintf(stderr, "%s: swapped before %s #%zu, the look-alike was used\n", what,
                                 seen[at].c_str(), at);
                    return false;
                }
            }
            return !seen.empty();
        };
        const auto save = [&] {
            try {
                SaveRememberedTexts(beside, {"1.2.3.4", "saved"});
            } catch (const SettingsFileError&) {
            }
            return std::string();
        };
        const auto keepCopy = [&] { WriteFileBytes(copy, "[basic]\nMACAdress=mine\n"); };
        const auto noCopy = [&] { std::filesystem::remove_all(xdg + "/vekkar"); };
        const bool held = everySwap("load", keepCopy, [&] { return LoadRememberedTexts(beside).mac; }) &&
                          everySwap("save", keepCopy, save) && everySwap("first save", noCopy, save);
        if (!held) return 1;
        // Unswapped, the store is the user's own.
        save();
        return LoadRememberedTexts(beside).mac == "saved" ? 0 : 2;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(ReadFileBytes(beside), "[basic]\nMACAdress=shared\n");
}

}  // namespace
}  // namespace vekkar
