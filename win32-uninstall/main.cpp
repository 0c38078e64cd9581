// SPDX-License-Identifier: MIT
// uninstall.exe, the Windows install's uninstaller as a person or a script
// starts it: it runs the installer system's uninstaller (uninstall.dat
// beside it) from a copy in %TEMP%, on this folder, waits for it and
// returns its exit code, so that `uninstall.exe /S` ends only once the
// uninstall has. This program never holds its own file open, so that the
// uninstaller may move it out of the folder while it waits.
//   uninstall.exe [/S]

#include <windows.h>

#include <string>

namespace {

std::wstring FolderOfThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

// The command line's arguments after the program's own name, as given.
std::wstring GivenArguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"') quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring folder = FolderOfThisProgram();
    wchar_t temp[MAX_PATH + 1] = {};
    if (folder.empty() || GetTempPathW(MAX_PATH + 1, temp) == 0) return 2;
    const std::wstring copy = std::wstring(temp) + L"vekkar-uninstall.exe";
    if (!CopyFileW((folder + L"\\uninstall.dat").c_str(), copy.c_str(), FALSE)) return 2;
    // _?= comes last and unquoted, as the installer system reads it.
    std::wstring command = L"\"" + copy + L"\" " + GivenArguments() + L" _?=" + folder;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
        return 2;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
