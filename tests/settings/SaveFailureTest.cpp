// SPDX-License-Identifier: MIT
// Saves that cannot reach the file, or are cut short: the message, and
// nothing lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/ProgramPathSeam.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsFile.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScopedGuards.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unshare.h"

namespace vekkar {
namespace {

using test_support::EntriesIn;
using test_support::ReadFileBytes;
using test_support::ReadOnlyFolder;
using test_support::ScopedFileSizeLimit;
using test_support::ScopedSignalDisposition;
using test_support::SmallDisk;
using test_support::TempDir;
using test_support::WriteFileBytes;

constexpr const char* kOld = "; mine\n[basic]\nIPAdress=010.000.000.001\nMACAdress=old\n";

// Expects the save to fail, naming `path` as the file it could not write.
void ExpectSaveFails(const std::optional<std::string>& path, const RememberedTexts& texts) {
    try {
        SaveRememberedTexts(path, texts);
        ADD_FAILURE() << "save did not fail: " << path.value_or("(none)");
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(e.Path(), path);
    }
}

TEST(SaveFailure, NoPlaceForTheFile) {
    TempDir dir;
    WriteFileBytes(dir.File("plain"), "x");
    ExpectSaveFails(dir.File("plain") + "/vekkar.ini", {"1.2.3.4", "m"});
    ExpectSaveFails(std::nullopt, {"1.2.3.4", "m"});          // no program path: nothing in the current folder
    ExpectSaveFails(RunningProgramPath(), {"1.2.3.4", "m"});  // never the program file itself
}

TEST(SaveFailure, ReadOnlyFolderLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    ReadOnlyFolder readOnly(dir.Path().string());
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    ExpectSaveFails(path, {"192.168.001.010", "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

// A folder that takes no new file, a writable file: rewritten in place,
// longer and shorter, with nothing else in the folder.
TEST(SaveFailure, FolderRefusingNewFilesStillTakesAWritableFile) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    ReadOnlyFolder readOnly(dir.Path().string(), path);
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    SaveRememberedTexts(path, {"192.168.001.010", "a longer MAC text"});
    EXPECT_EQ(ReadFileBytes(path), "; mine\n[basic]\nIPAdress=192.168.001.010\nMACAdress=a longer MAC text\n");
    SaveRememberedTexts(path, {"1.2.3.4", ""});
    EXPECT_EQ(ReadFileBytes(path), "; mine\n[basic]\nIPAdress=1.2.3.4\nMACAdress=\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(SaveFailure, FullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    SmallDisk disk(dir.Path().string(), 64 << 10);
    VEKKAR_REQUIRE_NAMESPACE(disk.Ok(), disk.Why());
    WriteFileBytes(path, kOld);
    disk.Fill();
    // The folder takes a temporary file but the disk no bytes: no in-place rewrite.
    ExpectSaveFails(path, {"1.2.3.4", "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // The same where the folder refuses new files: in place, nothing cut.
    ReadOnlyFolder readOnly(dir.Path().string(), path);
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    ExpectSaveFails(path, {std::string(8192, '1'), "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

TEST(SaveFailure, FileSizeLimitLeavesTheOldFileAndTheProgramRunning) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    const ScopedSignalDisposition dflt(SIGXFSZ, SIG_DFL);  // the default ends the process
    {
        const ScopedFileSizeLimit limit(64);  // the new file would be larger
        ExpectSaveFails(path, {std::string(100, '1'), "new"});
    }
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    ReadOnlyFolder readOnly(dir.Path().string(), path);
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    {
        const ScopedFileSizeLimit limit(64);
        ExpectSaveFails(path, {std::string(100, '1'), "new"});
    }
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

TEST(SaveFailure, ValueThatCannotBeOneLine) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    // A refused IP text: nothing is written.
    ExpectSaveFails(path, {"1.2.3.4\nMACAdress=injected", "new"});
    ExpectSaveFails(path, {std::string("1.2\0.3", 6), "new"});
    ExpectSaveFails(path, {"1.2.3.4\r", "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // A refused MAC text after a good IP text: the IP value is saved.
    ExpectSaveFails(path, {"192.168.001.010", "a\nb"});
    EXPECT_EQ(LoadRememberedTexts(path).ip, "192.168.001.010");
    EXPECT_EQ(LoadRememberedTexts(path).mac, "old");
    // And a later save tries the whole save again.
    SaveRememberedTexts(path, {"192.168.001.010", "ab"});
    EXPECT_EQ(LoadRememberedTexts(path).mac, "ab");
}

TEST(SaveFailure, FileTooLargeToReadIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, "[basic]\nMACAdress=m\n");
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);
    ExpectSaveFails(path, {"1.2.3.4", "new"});
    EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{1} << 40);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// As an ordinary user: a file that the user may not write is left alone,
// even in a folder where a rename could replace it.
TEST(SaveFailure, FileTheUserMayNotWriteIsLeftAlone) {
    TempDir dir;
    const uid_t nobody = 65534;
    // Root inside a user namespace of an earlier test cannot give files away.
    if (geteuid() != 0 || chown(dir.Path().c_str(), nobody, nobody) != 0) {
        GTEST_SKIP() << "needs root to become another user";
    }
    const std::string readOnlyFile = dir.File("mine.ini");
    const std::string othersFile = dir.File("root.ini");
    WriteFileBytes(readOnlyFile, kOld);
    ASSERT_EQ(chown(readOnlyFile.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(readOnlyFile.c_str(), 0444), 0);
    WriteFileBytes(othersFile, kOld);
    ASSERT_EQ(chmod(othersFile.c_str(), 0644), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        int failures = 0;
        for (const std::string& path : {readOnlyFile, othersFile}) {
            try {
                SaveRememberedTexts(path, {"1.2.3.4", "new"});
            } catch (const SettingsFileError&) {
                ++failures;
            }
        }
        _exit(failures == 2 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFileBytes(readOnlyFile), kOld);
    EXPECT_EQ(ReadFileBytes(othersFile), kOld);
    struct stat st = {};
    ASSERT_EQ(stat(othersFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

// Saves killed at random moments, and two copies saving at once: the file
// is always one save's whole, and no temporary piles up.
TEST(SaveFailure, KilledAndConcurrentSavesLeaveOneWholeSave) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    SaveRememberedTexts(path, {"0", "0"});
    const auto saver = [&](const std::string& value) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < 40; ++i)
                SaveRememberedTexts(path, {value + std::to_string(i), value + std::to_string(i)});
            _exit(0);
        }
        return child;
    };
    std::size_t strays = 0;
    for (int round = 0; round < 6; ++round) {
        const pid_t a = saver("a");
        const pid_t b = saver("b");
        usleep(static_cast<useconds_t>(2000 + round * 3000));
        kill(a, SIGKILL);
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        const RememberedTexts texts = LoadRememberedTexts(path);
        EXPECT_EQ(texts.ip, texts.mac) << "round " << round;
        EXPECT_FALSE(texts.ip.empty());
        strays = EntriesIn(dir.Path()) - 1;
    }
    // A kill can only land a named temporary between its link and its
    // rename, a window of one system call.
    EXPECT_LE(strays, 1u);
}

}  // namespace
}  // namespace vekkar
