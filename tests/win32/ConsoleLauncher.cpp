// SPDX-License-Identifier: MIT
// A console as a user's Command Prompt is, for vekkar.exe under Wine: this
// console program opens a console of its own, starts vekkar.exe in it
// detached and with no standard handles (as Windows starts a GUI program
// from cmd; Wine would hand it the console's), waits for it, and reports
// on its own standard output what the console then shows. A second run
// hands vekkar.exe a file as its standard output and reports the file's
// bytes: the same lines, with CR LF.
//   console_launcher.exe VEKKAR_EXE  ->  "console: <first line>", "file: <bytes, \r as \\r>"

#include <windows.h>

#include <string>

namespace {

void Say(HANDLE out, const std::string& text) {
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

DWORD Run(std::wstring commandLine, DWORD flags, STARTUPINFOW& startup, BOOL inherit) {
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr, &startup,
                        &process)) {
        return ~0u;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = ~0u;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HANDLE report = GetStdHandle(STD_OUTPUT_HANDLE);
    DuplicateHandle(GetCurrentProcess(), report, GetCurrentProcess(), &report, 0, FALSE, DUPLICATE_SAME_ACCESS);
    const std::wstring program = std::wstring(L"\"") + argv[1] + L"\" --version";

    // A console of our own, whose screen can be read back.
    FreeConsole();
    if (!AllocConsole()) {
        Say(report, "no console\n");
        return 1;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (Run(program, DETACHED_PROCESS, startup, FALSE) != 0) {
        Say(report, "vekkar.exe failed in the console\n");
        return 1;
    }
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    wchar_t cells[80] = {};
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, cells, 80, COORD{0, 0}, &read);
    std::wstring line(cells, read);
    line.erase(line.find_last_not_of(L' ') + 1);
    Say(report, "console: " + std::string(line.begin(), line.end()) + "\n");

    // Standard output redirected to a file.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vekkar-console-test.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW redirected{};
    redirected.cb = sizeof redirected;
    redirected.dwFlags = STARTF_USESTDHANDLES;
    redirected.hStdOutput = file;
    redirected.hStdError = file;
    redirected.hStdInput = nullptr;
    const DWORD code = Run(program, 0, redirected, TRUE);
    CloseHandle(file);
    const HANDLE back = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char bytes[256];
    DWORD got = 0;
    ReadFile(back, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(back);
    DeleteFileW(path.c_str());
    std::string shown;
    for (DWORD i = 0; i < got; ++i) shown += bytes[i] == '\r' ? std::string("\\r") : std::string(1, bytes[i]);
    Say(report, "file: " + shown);
    return code == 0 ? 0 : 1;
}
