// SPDX-License-Identifier: MIT
// vekkar.exe as it answers --version typed at a command prompt and into
// a redirection. The prompt is console_launcher.exe, started in a console
// of its own: it starts the program as Windows starts a GUI program from
// a console, with no console and no standard handles (Wine itself would
// hand a GUI child of its console the console's handles, which Windows
// does not).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"
#include "win32/OwnedHandle.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

// Runs `command` with `flags` and standard output `output` (where not
// null), waits for it and gives its exit code.
DWORD RunAndWait(std::wstring command, DWORD flags, HANDLE output = nullptr) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    if (output) {
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = output;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, output != nullptr, flags, nullptr, nullptr, &start,
                        &process)) {
        ADD_FAILURE() << "CreateProcessW: " << GetLastError();
        return 255;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    EXPECT_EQ(WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0);
    DWORD code = 255;
    GetExitCodeProcess(child.get(), &code);
    return code;
}

std::wstring Quoted(const char* path) { return L"\"" + Widen(path) + L"\""; }

TEST(Console, VersionAnswersInTheConsoleItWasTypedIn) {
    test_support::TempDir dir;
    const std::string shown = dir.File("shown.txt");
    const std::wstring command =
        Quoted(VEKKAR_CONSOLE_LAUNCHER) + L" " + Quoted(VEKKAR_PROGRAM) + L" --version " + Quoted(shown.c_str());
    ASSERT_EQ(RunAndWait(command, CREATE_NEW_CONSOLE), 0u);
    EXPECT_EQ(test_support::ReadFileBytes(shown), "vekkar " + std::string(VEKKAR_VERSION));
}

TEST(Console, VersionGoesIntoARedirectionWithCrLf) {
    test_support::TempDir dir;
    const std::string path = dir.File("out.txt");
    {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const OwnedHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.valid());
        EXPECT_EQ(RunAndWait(Quoted(VEKKAR_PROGRAM) + L" --version", 0, file.get()), 0u);
    }
    EXPECT_EQ(test_support::ReadFileBytes(path), "vekkar " + std::string(VEKKAR_VERSION) + "\r\n");
}

// An output it cannot write (a handle without write access stands in for a
// full disk or a closed pipe): the reason on standard error, exit 1.
TEST(Console, AFailedAnswerSaysWhyAndExits1) {
    test_support::TempDir dir;
    const std::string path = dir.File("read-only.txt");
    test_support::WriteFileBytes(path, "");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const OwnedHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    for (const wchar_t* option : {L" --version", L" --help"}) {
        EXPECT_EQ(RunAndWait(Quoted(VEKKAR_PROGRAM) + option, 0, file.get()), 1u) << Narrow(option);
    }
}

}  // namespace
}  // namespace vekkar
