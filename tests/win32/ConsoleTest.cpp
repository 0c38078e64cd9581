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
#include "tests/win32/support/WineNetwork.h"
#include "win32/OwnedHandle.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

// Runs `command` with `flags` and standard output `output` and error
// `error` (where not null), waits for it and gives its exit code.
DWORD RunAndWait(std::wstring command, DWORD flags, HANDLE output = nullptr, HANDLE error = nullptr) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    if (output) {
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = output;
        start.hStdError = error;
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

// A file that a child inherits as its standard output or error.
OwnedHandle InheritedFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return OwnedHandle(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The wake-up into a redirection, as a script runs it, from both programs:
// the lines with CR LF, and the exit codes a script reads.
TEST(Console, WakeAnswersAScriptWithItsExitCode) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    test_support::TempDir dir;
    const struct {
        const char* program;
        const wchar_t* arguments;
        DWORD code;
        std::string out, err;
    } cases[] = {
        {VEKKAR_PROGRAM, L" --wake 00:1A:2B:3C:4D:5E", 0, "", ""},
        {VEKKAR_PROGRAM, L" --wake --wake", 2, "", "vekkar: --wake given twice\r\nTry 'vekkar --help'.\r\n"},
        {VEKKAR_PROGRAM, L" --bogus", 2, "", "vekkar: unknown option '--bogus'\r\nTry 'vekkar --help'.\r\n"},
        {VEKKAR_PROGRAM, L" --wake=", 2, "",
         "vekkar: --wake was given an empty MAC address\r\nTry 'vekkar --help'.\r\n"},
        {VEKKAR_PROGRAM, L" --wake 001A2B3C4D5", 1, "There was an error\r\n", "vekkar: wake-up failed: "},  // too short
        {VEKKAR_WAKE_PROGRAM, L" 00:1A:2B:3C:4D:5E", 0, "", ""},
        {VEKKAR_WAKE_PROGRAM, L" -- 001A2B3C4D5E", 0, "", ""},
        {VEKKAR_WAKE_PROGRAM, L" a b", 2, "",
         "vekkar-wake: more than one MAC address was given\r\nTry 'vekkar-wake --help'.\r\n"},
        {VEKKAR_WAKE_PROGRAM, L" --box", 2, "", "vekkar-wake: unknown option '--box'\r\nTry 'vekkar-wake --help'.\r\n"},
        {VEKKAR_WAKE_PROGRAM, L" 001A2B3C4D5", 1, "There was an error\r\n", "vekkar-wake: wake-up failed: "},
        {VEKKAR_WAKE_PROGRAM, L" --version", 0, "vekkar-wake " VEKKAR_VERSION "\r\n", ""},
    };
    for (const auto& c : cases) {
        const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
        const std::string line = std::string(c.program) + Narrow(c.arguments);
        {
            const OwnedHandle outFile = InheritedFile(out), errFile = InheritedFile(err);
            ASSERT_TRUE(outFile.valid() && errFile.valid());
            EXPECT_EQ(RunAndWait(Quoted(c.program) + c.arguments, 0, outFile.get(), errFile.get()), c.code) << line;
        }
        EXPECT_EQ(test_support::ReadFileBytes(out), c.out) << line;
        const std::string said = test_support::ReadFileBytes(err);
        if (c.code == 1) {
            EXPECT_EQ(said.rfind(c.err, 0), 0u) << line << ": " << said;  // and the system's reason
        } else {
            EXPECT_EQ(said, c.err) << line;
        }
    }
}

// --wait and --listen as a script meets them: loopback refuses every
// port, as a running host does; a wait with no address is a usage error;
// the listener ends with its time.
TEST(Console, WaitAndListenAnswerWithTheirStatuses) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    test_support::TempDir dir;
    const struct {
        const wchar_t* arguments;
        DWORD code;
        std::string err;  // how standard error begins
    } cases[] = {
        {L" --wait=20 --ip 127.0.0.1 001A2B3C4D5E", 0, "vekkar-wake: 127.0.0.1 answered after "},
        {L" --wait --ip 0.0.0.0 001A2B3C4D5E", 2,
         "vekkar-wake: --ip was given '0.0.0.0', which is no IPv4 address\r\n"},
        {L" --listen --for=1", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
        const std::string line = Narrow(c.arguments);
        {
            const OwnedHandle outFile = InheritedFile(out), errFile = InheritedFile(err);
            ASSERT_TRUE(outFile.valid() && errFile.valid());
            EXPECT_EQ(RunAndWait(Quoted(VEKKAR_WAKE_PROGRAM) + c.arguments, 0, outFile.get(), errFile.get()), c.code)
                << line;
        }
        const std::string said = test_support::ReadFileBytes(err);
        EXPECT_EQ(said.rfind(c.err, 0), 0u) << line << ": " << said;
        EXPECT_EQ(test_support::ReadFileBytes(out), "") << line;
    }
}

// vekkar-wake.exe from a batch file, as cmd runs it: cmd waits for it and
// %ERRORLEVEL% is its status.
TEST(Console, WakeProgramSetsErrorLevelInCmd) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    test_support::TempDir dir;
    for (const auto& [arguments, level] : {std::pair{"001A2B3C4D5E", "0"}, {"001A2B3C4D5", "1"}, {"-x", "2"}}) {
        const std::string script = dir.File("wake.cmd"), status = dir.File("status.txt");
        // The redirection first: "echo 2>file" would redirect handle 2.
        test_support::WriteFileBytes(script, "@\"" + std::string(VEKKAR_WAKE_PROGRAM) + "\" " + arguments +
                                                 " >NUL 2>NUL\r\n@>\"" + status + "\" echo %ERRORLEVEL%\r\n");
        // cmd /c ends with the batch file's last status, here the program's.
        EXPECT_EQ(RunAndWait(L"cmd.exe /c \"" + Widen(script) + L"\"", CREATE_NO_WINDOW), std::stoul(level))
            << arguments;
        EXPECT_EQ(test_support::ReadFileBytes(status), std::string(level) + "\r\n") << arguments;
    }
}

// vekkar-wake.exe typed at a prompt writes into the console it shares, and
// a console shows any character, whatever its code page.
TEST(Console, WakeProgramsLinesAreReadableInTheConsole) {
    test_support::TempDir dir;
    const std::string shown = dir.File("shown.txt");
    const std::wstring command = Quoted(VEKKAR_CONSOLE_LAUNCHER) + L" " + Quoted(VEKKAR_WAKE_PROGRAM) + L" -\u00f8 " +
                                 Quoted(shown.c_str()) + L" shared";
    ASSERT_EQ(RunAndWait(command, CREATE_NEW_CONSOLE), 0u);
    EXPECT_EQ(test_support::ReadFileBytes(shown), "vekkar-wake: unknown option '-\xC3\xB8'");
}

// A usage error's lines reach a pipe whatever the pipe lets the program do
// with it: one it can make non-blocking, and one whose handle has no
// write-attributes access (as a shell's pipe may be), where the mode
// cannot be set.
TEST(Console, LinesReachAPipeWhateverItsMode) {
    for (const DWORD access : {DWORD(GENERIC_WRITE), DWORD(FILE_WRITE_DATA | SYNCHRONIZE)}) {
        SCOPED_TRACE(access == GENERIC_WRITE ? "full access" : "no write-attributes access");
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
        const OwnedHandle reader(readEnd), fullWriter(writeEnd);
        HANDLE given = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), writeEnd, GetCurrentProcess(), &given, access, TRUE, 0));
        {
            const OwnedHandle writer(given);
            EXPECT_EQ(RunAndWait(Quoted(VEKKAR_PROGRAM) + L" --bogus", 0, writer.get(), writer.get()), 2u);
        }
        std::string said;
        char buffer[512];
        DWORD got = 0;
        DWORD waiting = 0;
        while (PeekNamedPipe(reader.get(), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
               ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            said.append(buffer, got);
        }
        EXPECT_EQ(said, "vekkar: unknown option '--bogus'\r\nTry 'vekkar --help'.\r\n");
    }
}

// With no console and no handles (Task Scheduler) a failure has nowhere
// to write, and nobody waits on a box: the exit code alone says it.
TEST(Console, WakeWithNowhereToWriteAndNoBoxAskedEndsAtOnce) {
    EXPECT_EQ(RunAndWait(Quoted(VEKKAR_PROGRAM) + L" --wake 001A2B3C4D5", DETACHED_PROCESS), 1u);
    EXPECT_EQ(FindWindowW(L"#32770", L"vekkar"), nullptr);
}

// A shortcut that asks for the box (the installer's "Wake the saved
// machine"): the window's box says the failure, and the exit code stays
// the failure's.
TEST(Console, WakeWithTheBoxAskedShowsIt) {
    const std::wstring command = Quoted(VEKKAR_PROGRAM) + L" --wake 001A2B3C4D5 --box";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, std::wstring(command).data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                               nullptr, nullptr, &start, &process));
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    HWND box = nullptr;
    for (int i = 0; i < 200 && !box; ++i) {
        box = FindWindowW(L"#32770", L"vekkar");
        if (!box) Sleep(50);
    }
    ASSERT_TRUE(box) << "no box";
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_EQ(std::wstring(text).rfind(L"There was an error.\n\n", 0), 0u) << Narrow(text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForSingleObject(child.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 255;
    GetExitCodeProcess(child.get(), &code);
    EXPECT_EQ(code, 1u);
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
