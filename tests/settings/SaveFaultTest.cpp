// SPDX-License-Identifier: MIT
// Saves whose system calls fail, or whose process is killed, at each call
// in turn: the file is always the old text or the new one, and what the
// save reported is what the file holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "linux/FileDescriptor.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsFile.h"
#include "tests/support/BindMount.h"
#include "tests/support/FileCalls.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unshare.h"

namespace vekkar {
namespace {

using test_support::BindMount;
using test_support::FileCalls;
using test_support::ReadFileBytes;
using test_support::ReadOnlyFolder;
using test_support::RecordedFileCalls;
using test_support::RunAsNobody;
using test_support::TempDir;
using test_support::WriteFileBytes;

std::string Fixture(const std::string& name) { return ReadFileBytes(std::string(VEKKAR_FIXTURES) + "/" + name); }

// A folder made append-only (it takes new names but removes none, so a
// save rewrites its file in place); the flag comes off again for the
// folder to be removed.
struct AppendOnly {
    FileDescriptor fd;
    int error = 0;
    explicit AppendOnly(const std::string& folder) : fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        int flags = FS_APPEND_FL;
        if (ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) != 0) error = errno;
    }
    ~AppendOnly() {
        int flags = 0;
        if (error == 0) ioctl(fd.get(), FS_IOC_SETFLAGS, &flags);
    }
};

struct Outcome {
    bool killed = false;
    bool saved = false;
};

// Saves in a child process that meets `fault` at call `at`.
Outcome SaveMeeting(FileCalls::Fault fault, std::size_t at, const std::string& path, const RememberedTexts& texts) {
    const pid_t child = fork();
    if (child == 0) {
        FileCalls& calls = RecordedFileCalls();
        calls.Reset();
        calls.fault = fault;
        calls.at = at;
        calls.recording = true;
        try {
            SaveRememberedTexts(path, texts);
        } catch (const SettingsFileError&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFSIGNALED(status), WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The calls that one save makes, as seen by the wrapper.
std::vector<std::string> CallsOfOneSave(const std::string& path, const RememberedTexts& texts) {
    FileCalls& calls = RecordedFileCalls();
    calls.Reset();
    calls.recording = true;
    SaveRememberedTexts(path, texts);
    std::vector<std::string> seen = calls.seen;
    calls.Reset();
    return seen;
}

TEST(SaveFaults, EachCallFailedOrKilledInTurn) {
    const std::string old = Fixture("no_final_newline.ini");
    const struct {
        const char* name;
        bool inPlace;    // the folder takes no new file, the file is writable
        bool attribute;  // the file has an extended attribute, which the new file must get
        RememberedTexts texts;
    } cases[] = {
        {"rename, longer", false, false, {"192.168.001.010", "00:1A:2B:3C:4D:5E, the lab's NAS"}},
        {"rename, shorter", false, false, {"1.2.3.4", ""}},
        {"rename, an attribute to copy", false, true, {"1.2.3.4", ""}},
        {"in place, longer", true, false, {"192.168.001.010", "00:1A:2B:3C:4D:5E, the lab's NAS"}},
        {"in place, shorter", true, false, {"1.2.3.4", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("vekkar.ini");
        const auto writeOld = [&] {
            WriteFileBytes(path, old);
            if (c.attribute) {
                ASSERT_EQ(setxattr(path.c_str(), "user.vekkar-test", "blue", 4, 0), 0);
            }
        };
        writeOld();
        std::optional<ReadOnlyFolder> readOnly;
        if (c.inPlace) {
            readOnly.emplace(dir.Path().string(), path);
            VEKKAR_REQUIRE_NAMESPACE(readOnly->Ok(), readOnly->Why());
        }
        const std::vector<std::string> calls = CallsOfOneSave(path, c.texts);
        const std::string saved = ReadFileBytes(path);
        ASSERT_NE(saved, old);
        if (c.attribute) {
            ASSERT_NE(std::find(calls.begin(), calls.end(), "fsetxattr"), calls.end());
        }
        if (c.inPlace) {
            ASSERT_NE(std::find(calls.begin(), calls.end(), "fallocate"), calls.end());
        } else {
            ASSERT_NE(std::find(calls.begin(), calls.end(), "renameat"), calls.end());
        }

        for (std::size_t at = 0; at < calls.size(); ++at) {
            for (const auto fault :
                 {FileCalls::Fault::Fail, FileCalls::Fault::KillBefore, FileCalls::Fault::KillAfter}) {
                SCOPED_TRACE(calls[at] + " #" + std::to_string(at) + " fault " +
                             std::to_string(static_cast<int>(fault)));
                writeOld();
                const Outcome outcome = SaveMeeting(fault, at, path, c.texts);
                const std::string now = ReadFileBytes(path);
                if (c.attribute) {
                    char value[8] = {};
                    EXPECT_EQ(getxattr(path.c_str(), "user.vekkar-test", value, sizeof value), 4) << "attribute lost";
                }
                if (!outcome.killed) {
                    EXPECT_EQ(now, outcome.saved ? saved : old) << "reported " << (outcome.saved ? "saved" : "failed");
                    continue;
                }
                // Whatever a killed save left, the next one takes away.
                SaveRememberedTexts(path, c.texts);
                EXPECT_EQ(test_support::EntriesIn(dir.Path()), 1u) << "a temporary file stays";
                // A kill between the in-place write and its truncate leaves
                // the new text padded with blank lines, which read as nothing.
                const bool padded = c.inPlace && now.size() == old.size() && now.substr(0, saved.size()) == saved &&
                                    now.find_first_not_of('\n', saved.size()) == std::string::npos;
                EXPECT_TRUE(now == old || now == saved || padded) << now;
            }
        }
    }
}

// A text that the next start would refuse to read is never written.
// The new text is on the disk before its name is: the temporary file is
// synced between its last write and the rename, so that a crash after the
// rename can never leave an empty or half-written file under the old name.
TEST(SaveFaults, TheTemporaryFileIsSyncedBeforeTheRename) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, Fixture("no_final_newline.ini"));
    const std::vector<std::string> seen = CallsOfOneSave(path, {"1.2.3.4", "001A2B3C4D5E"});
    const auto rename = std::find(seen.begin(), seen.end(), "renameat");
    ASSERT_NE(rename, seen.end());
    const auto lastWrite = std::find(std::make_reverse_iterator(rename), seen.rend(), "pwrite");
    ASSERT_NE(lastWrite, seen.rend());
    EXPECT_NE(std::find(lastWrite.base(), rename, "fsync"), rename) << "no fsync between the last write and the rename";
}

TEST(SaveFaults, TextOverTheBoundIsRefusedWithTheFileUnchanged) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    const std::string head = "[basic]\nIPAdress=1.2.3.4\nMACAdress=m\n;";
    const std::string old = head + std::string(kMaxSettingsFileSize - head.size() - 20, 'x') + "\n";
    WriteFileBytes(path, old);
    try {
        SaveRememberedTexts(path, {"1.2.3.4", std::string(100, 'm')});
        ADD_FAILURE() << "a text over the bound was saved";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_EQ(e.Failure().kind, FileFailure::Kind::TooLarge);
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    SaveRememberedTexts(path, {"1.2.3.4", std::string(10, 'm')});  // stays under it
    EXPECT_EQ(LoadRememberedTexts(path).mac, std::string(10, 'm'));
}

// A file that cannot be renamed over, but may be written, is rewritten in place.
TEST(SaveFaults, RenameRefusedSavesInPlace) {
    const std::string old = Fixture("no_final_newline.ini");
    const std::string expected =
        "; shared by everyone on this machine\n[other]\nkey = kept\n[basic]\nIPAdress=192.168.001.010\nMACAdress=new";
    {
        SCOPED_TRACE("a settings file that is a mount point");
        TempDir dir;
        const std::string volume = dir.File("volume.ini");
        const std::string path = dir.File("vekkar.ini");
        WriteFileBytes(volume, old);
        WriteFileBytes(path, "");
        BindMount bound(volume, path);
        VEKKAR_REQUIRE_NAMESPACE(bound.Ok(), bound.Why());
        SaveRememberedTexts(path, {"192.168.001.010", "new"});
        EXPECT_EQ(ReadFileBytes(path), expected);
        EXPECT_EQ(ReadFileBytes(volume), expected);
        EXPECT_EQ(test_support::EntriesIn(dir.Path()), 2u) << "no temporary left";
    }
    {
        SCOPED_TRACE("another owner's writable file in a sticky folder");
        TempDir dir;
        ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
        const std::string sticky = dir.File("shared");
        ASSERT_EQ(mkdir(sticky.c_str(), 01777), 0);
        ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);  // whatever the umask
        const std::string path = sticky + "/vekkar.ini";
        WriteFileBytes(path, old);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        const std::optional<int> result = RunAsNobody([&] {
            try {
                SaveRememberedTexts(path, {"192.168.001.010", "new"});
                return 0;
            } catch (const SettingsFileError&) {
                return 1;
            }
        });
        if (!result) GTEST_SKIP() << "needs root to become another user";
        EXPECT_EQ(*result, 0);
        EXPECT_EQ(ReadFileBytes(path), expected);
        struct stat st = {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "still root's file";
        EXPECT_EQ(test_support::EntriesIn(sticky), 1u) << "no temporary left";
    }
    {
        SCOPED_TRACE("an append-only folder, which takes new names but removes none");
        TempDir dir;
        const std::string folder = dir.File("log");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string path = folder + "/vekkar.ini";
        WriteFileBytes(path, old);
        AppendOnly appendOnly(folder);
        if (appendOnly.error != 0) GTEST_SKIP() << "no append-only folder here: " << std::strerror(appendOnly.error);
        SaveRememberedTexts(path, {"010.000.000.001", "first"});
        SaveRememberedTexts(path, {"192.168.001.010", "new"});
        EXPECT_EQ(ReadFileBytes(path), expected);
        EXPECT_EQ(test_support::EntriesIn(folder), 1u) << "a temporary that can never be removed";
    }
}

// Rewrites in place (an append-only folder) leave the file exactly as long
// as its text after every save that ended: while two copies save at once,
// values of other lengths by turns, and after saves killed halfway, whose
// padding the next save does not keep.
TEST(SaveFaults, RewritesInPlaceNeverOutgrowTheirText) {
    TempDir dir;
    const std::string folder = dir.File("log");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/vekkar.ini";
    const auto text = [](const std::string& value) {
        return "; kept\n[basic]\nIPAdress=" + value + "\nMACAdress=" + value + "\n";
    };
    WriteFileBytes(path, text("0"));
    const AppendOnly appendOnly(folder);
    if (appendOnly.error != 0) GTEST_SKIP() << "no append-only folder here: " << std::strerror(appendOnly.error);
    // Long and short by turns, so that a rewrite pads what it shortens.
    const auto value = [](char writer, int i) { return std::string(i % 2 ? 60 : 1, writer) + std::to_string(i); };
    const auto saver = [&](char writer, int saves) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < saves; ++i) SaveRememberedTexts(path, {value(writer, i), value(writer, i)});
            _exit(0);
        }
        return child;
    };
    const auto onlyWholeSave = [&](const std::string& what) {
        const std::string now = ReadFileBytes(path);
        const RememberedTexts loaded = LoadRememberedTexts(path);
        EXPECT_EQ(now, text(loaded.mac)) << what;  // no padding, no NUL, one save's values
        EXPECT_EQ(loaded.ip, loaded.mac) << what;
    };

    const pid_t a = saver('a', 300);
    const pid_t b = saver('b', 300);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(waitpid(b, &status, 0), b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    onlyWholeSave("two writers at once");

    // A save that shortens the text, killed just before it sets the end:
    // the file holds its text and the padding, which the next save drops.
    const std::string longValue(60, 'l');
    SaveRememberedTexts(path, {longValue, longValue});
    const std::vector<std::string> calls = CallsOfOneSave(path, {"s", "s"});
    const auto cut = std::find(calls.begin(), calls.end(), "ftruncate");
    ASSERT_NE(cut, calls.end());
    for (int round = 0; round < 5; ++round) {
        SaveRememberedTexts(path, {longValue, longValue});
        const Outcome killed =
            SaveMeeting(FileCalls::Fault::KillBefore, static_cast<std::size_t>(cut - calls.begin()), path, {"s", "s"});
        ASSERT_TRUE(killed.killed);
        EXPECT_EQ(ReadFileBytes(path).size(), text(longValue).size()) << "padded, round " << round;
        EXPECT_EQ(LoadRememberedTexts(path).mac, "s") << "the killed save's values, round " << round;
        SaveRememberedTexts(path, {"s", "s"});
        EXPECT_EQ(ReadFileBytes(path), text("s")) << "the next save, round " << round;
    }
    EXPECT_EQ(test_support::EntriesIn(folder), 1u) << "a temporary that can never be removed";
}

}  // namespace
}  // namespace vekkar
