// Saves that cannot reach the file: the message, and nothing lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "settings/IniFile.h"
#include "settings/RememberedTexts.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unshare.h"

namespace vekkar {
namespace {

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

constexpr const char* kOld = "; mine\n[basic]\nIPAdress=010.000.000.001\nMACAdress=old\n";

// Expects the save to fail with the message naming `path`.
void ExpectSaveFails(const std::string& path, const RememberedTexts& texts) {
    try {
        SaveRememberedTexts(path, texts);
        ADD_FAILURE() << "save did not fail: " << path;
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
}

std::size_t Entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(SaveFailure, PathUnderARegularFile) {
    test_support::TempDir dir;
    WriteFileBytes(dir.File("plain"), "x");
    ExpectSaveFails(dir.File("plain") + "/vekkar.ini", {"1.2.3.4", "m"});
}

TEST(SaveFailure, ReadOnlyFolderLeavesTheFileAsItWas) {
    test_support::TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    test_support::ReadOnlyFolder readOnly(dir.Path().string());
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    ExpectSaveFails(path, {"192.168.001.010", "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

TEST(SaveFailure, FolderRefusingATemporaryFileStillTakesAWritableFile) {
    test_support::TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    test_support::ReadOnlyFolder readOnly(dir.Path().string(), path);
    VEKKAR_REQUIRE_NAMESPACE(readOnly.Ok(), readOnly.Why());
    SaveRememberedTexts(path, {"1.2.3.4", "new"});  // written in place
    EXPECT_EQ(ReadFileBytes(path), "; mine\n[basic]\nIPAdress=1.2.3.4\nMACAdress=new\n");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(SaveFailure, ValueThatCannotBeOneLineChangesNothing) {
    test_support::TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    // The IP write fails first, so the MAC write is never tried.
    ExpectSaveFails(path, {"1.2.3.4\nMACAdress=injected", "new"});
    ExpectSaveFails(path, {std::string("1.2\0.3", 6), "new"});
    ExpectSaveFails(path, {"1.2.3.4\r", "new"});
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // A bad MAC text after a good IP text: the IP value stays written.
    ExpectSaveFails(path, {"192.168.001.010", "a\nb"});
    EXPECT_EQ(LoadRememberedTexts(path).ip, "192.168.001.010");
    EXPECT_EQ(LoadRememberedTexts(path).mac, "old");
}

TEST(SaveFailure, FileSizeLimitMidwayLeavesTheOldFileAndNoTemporary) {
    test_support::TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);

    struct sigaction ignore{};
    struct sigaction previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64;  // the new file would be larger
    setrlimit(RLIMIT_FSIZE, &small);

    ExpectSaveFails(path, {std::string(100, '1'), "new"});

    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(SaveFailure, LaterSaveTriesAgain) {
    test_support::TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    ExpectSaveFails(path, {"a\nb", "m"});
    EXPECT_FALSE(std::filesystem::exists(path));
    SaveRememberedTexts(path, {"1.2.3.4", "m"});
    EXPECT_EQ(LoadRememberedTexts(path).ip, "1.2.3.4");
}

}  // namespace
}  // namespace vekkar
