// SPDX-License-Identifier: MIT
// The settings file through the Win32 side of the seam: UTF-16 paths,
// the atomic replace and its refusals, and the program's own path.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/ProgramPathSeam.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsFileSeam.h"
#include "tests/support/TempDir.h"
#include "win32/OwnedHandle.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

using test_support::EntriesIn;
using test_support::ReadFileBytes;
using test_support::TempDir;
using test_support::WriteFileBytes;

constexpr const char* kOld = "; mine\r\n[basic]\r\nIPAdress=010.000.000.001\r\nMACAdress=old\r\n[other]\r\nk=v";

std::string Utf8(const std::filesystem::path& path) { return Narrow(path.wstring()); }

void ExpectSaveFails(const std::string& path, FileFailure::Kind kind) {
    try {
        SaveRememberedTexts(path, {"1.2.3.4", "new"});
        ADD_FAILURE() << "saved: " << path;
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_EQ(e.Failure().kind, kind) << e.Failure().Reason();
    }
}

TEST(Win32SettingsFile, ProgramPathAndItsSettingsFile) {
    const std::string& program = RunningProgramPath();
    ASSERT_GT(program.size(), 4u);
    EXPECT_EQ(program.substr(1, 2), ":\\") << program;
    EXPECT_EQ(program.substr(program.size() - 4), ".exe");
    EXPECT_EQ(SettingsFilePath(), program.substr(0, program.size() - 4) + ".ini");
}

TEST(Win32SettingsFile, ReplaceKeepsEveryOtherLineAndLeavesNoTemporary) {
    TempDir dir;
    // A folder name beyond ASCII and beyond the ANSI code page.
    const std::filesystem::path folder = dir.Path() / L"Pr\u00F8gram \u4E2D\u6587";
    std::filesystem::create_directory(folder);
    const std::string path = Utf8(folder / L"vekkar.ini");
    WriteFileBytes(Narrow((folder / L"vekkar.ini").wstring()), "");  // only to show the name round-trips
    std::filesystem::remove(folder / L"vekkar.ini");

    SaveRememberedTexts(path, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_TRUE(std::filesystem::exists(folder / L"vekkar.ini"));
    EXPECT_EQ(LoadRememberedTexts(path).mac, "001A2B3C4D5E");

    const std::filesystem::path file = folder / L"vekkar.ini";
    {
        const OwnedHandle h(
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD n = 0;
        WriteFile(h.get(), kOld, static_cast<DWORD>(strlen(kOld)), &n, nullptr);
    }
    SaveRememberedTexts(path, {"1.2.3.4", " padded "});
    const OwnedHandle h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    char buffer[512];
    DWORD n = 0;
    ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr);
    EXPECT_EQ(std::string(buffer, n),
              "; mine\r\n[basic]\r\nIPAdress=1.2.3.4\r\nMACAdress=\" padded \"\r\n[other]\r\nk=v");
    EXPECT_EQ(EntriesIn(folder), 1u) << "no temporary left";
}

// A new file has Windows' own line ends; a file keeps its own.
TEST(Win32SettingsFile, NewFileIsCrLfAndAnLfFileStaysLf) {
    TempDir dir;
    const std::string fresh = dir.File("new.ini");
    SaveRememberedTexts(fresh, {"1.2.3.4", "m"});
    EXPECT_EQ(ReadFileBytes(fresh), "[basic]\r\nIPAdress=1.2.3.4\r\nMACAdress=m\r\n");
    const std::string lf = dir.File("lf.ini");
    WriteFileBytes(lf, "; mine\n[other]\nk=v\n");
    SaveRememberedTexts(lf, {"1.2.3.4", "m"});
    EXPECT_EQ(ReadFileBytes(lf), "; mine\n[other]\nk=v\n[basic]\nIPAdress=1.2.3.4\nMACAdress=m\n");
}

TEST(Win32SettingsFile, RefusalsLeaveTheFileAsItWas) {
    TempDir dir;
    const std::string readOnly = dir.File("readonly.ini");
    WriteFileBytes(readOnly, kOld);
    ASSERT_TRUE(SetFileAttributesW(Widen(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectSaveFails(readOnly, FileFailure::Kind::ReadOnlyFile);
    SetFileAttributesW(Widen(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(readOnly), kOld);

    const std::string folder = dir.File("folder.ini");
    std::filesystem::create_directory(folder);
    ExpectSaveFails(folder, FileFailure::Kind::NotAFile);
    ExpectSaveFails(dir.File("missing\\vekkar.ini"), FileFailure::Kind::Failed);
    ExpectSaveFails(RunningProgramPath(), FileFailure::Kind::NotAFile);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary left";
}

// A file another program holds open without sharing it: tried again for a
// while, then a failure with the file as it was.
TEST(Win32SettingsFile, FileHeldByAnotherProgram) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    {
        const OwnedHandle held(CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.valid());
        ExpectSaveFails(path, FileFailure::Kind::Failed);
    }
    EXPECT_EQ(ReadFileBytes(path), kOld);
    SaveRememberedTexts(path, {"1.2.3.4", "new"});  // let go: the save goes through
    EXPECT_EQ(LoadRememberedTexts(path).mac, "new");
}

// A file held for a moment only (a virus scanner, an indexer): the save
// waits for it to be let go, then goes through.
TEST(Win32SettingsFile, FileHeldForAMomentIsSavedOnceLetGo) {
    TempDir dir;
    const std::string path = dir.File("vekkar.ini");
    WriteFileBytes(path, kOld);
    const OwnedHandle opened(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread holder([&] {
        const OwnedHandle held(CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        SetEvent(opened.get());
        Sleep(300);
    });
    ASSERT_EQ(WaitForSingleObject(opened.get(), 5000), WAIT_OBJECT_0);
    EXPECT_NO_THROW(SaveRememberedTexts(path, {"1.2.3.4", "new"}));
    holder.join();
    EXPECT_EQ(ReadFileBytes(path), "; mine\r\n[basic]\r\nIPAdress=1.2.3.4\r\nMACAdress=new\r\n[other]\r\nk=v");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary left";
}

// A writable file in a folder that takes no new file (scripts/test-windows.sh
// mounts the file writable into a read-only folder): rewritten in place,
// shorter than it was, with nothing of the old text after the new.
TEST(Win32SettingsFile, WritableFileInARefusingFolderIsRewrittenInPlace) {
    const char* inPlace = std::getenv("VEKKAR_WINE_IN_PLACE_FILE");
    if (!inPlace) {
        if (std::getenv("CI")) FAIL() << "scripts/test-windows.sh sets VEKKAR_WINE_IN_PLACE_FILE";
        GTEST_SKIP() << "needs the writable file of scripts/test-windows.sh";
    }
    const std::string path = inPlace;
    ASSERT_EQ(ReadFileBytes(path), "; shared\n[basic]\nMACAdress=a much longer value than the new one\n");
    SaveRememberedTexts(path, {"1.2.3.4", "mine"});
    EXPECT_EQ(ReadFileBytes(path), "; shared\n[basic]\nMACAdress=mine\nIPAdress=1.2.3.4\n");
    EXPECT_EQ(LoadRememberedTexts(path).mac, "mine");
}

// A folder that refuses the user (scripts/test-windows.sh mounts it
// read-only): a save goes to the user's own copy, whether the shared file
// is writable or read-only, and the copy is read from then on. On the
// system's drive the copy lies in the system's virtual store; on another
// drive it keeps the drive letter.
TEST(Win32SettingsFile, RefusedFolderRedirectsToTheUsersCopy) {
    const char* refused = std::getenv("VEKKAR_WINE_REFUSED_FOLDER");
    if (!refused) {
        if (std::getenv("CI")) FAIL() << "scripts/test-windows.sh sets VEKKAR_WINE_REFUSED_FOLDER";
        GTEST_SKIP() << "needs the read-only folder of scripts/test-windows.sh";
    }
    const std::string shared = "; shared\n[basic]\nMACAdress=theirs\n";
    TempDir local;  // on C:, where the refused folder is on Z:
    const std::string folder = refused;
    const std::string localOnZ = folder.substr(0, folder.rfind('\\')) + "\\local";  // Z:, outside the refusal
    const struct {
        const char* name;
        const char* file;
        std::wstring localAppData;
        std::string copy;
    } cases[] = {
        {"writable file, the system's drive", "shared.ini", Widen(localOnZ),
         localOnZ + "\\VirtualStore" + folder.substr(2) + "\\shared.ini"},
        {"read-only file, another drive", "readonly.ini", local.Path().wstring(),
         Narrow(local.Path().wstring()) + "\\Vekkar\\Z" + folder.substr(2) + "\\readonly.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "\\" + c.file;
        ASSERT_EQ(ReadFileBytes(file), shared);
        ASSERT_EQ(_wputenv_s(L"LOCALAPPDATA", c.localAppData.c_str()), 0);
        std::filesystem::create_directories(c.localAppData);
        SaveRememberedTexts(file, {"1.2.3.4", "mine"});
        EXPECT_EQ(ReadFileBytes(file), shared) << "the shared file is unchanged";
        EXPECT_EQ(ReadFileBytes(c.copy), "; shared\n[basic]\nMACAdress=mine\nIPAdress=1.2.3.4\n") << c.copy;
        EXPECT_EQ(LoadRememberedTexts(file).mac, "mine");
        std::filesystem::remove_all(std::filesystem::path(c.localAppData) / L"Vekkar");
        std::filesystem::remove_all(std::filesystem::path(c.localAppData) / L"VirtualStore");
    }
    std::filesystem::remove_all(Widen(localOnZ));
}

}  // namespace
}  // namespace vekkar
