// SPDX-License-Identifier: MIT
// uninstall.exe, the Windows install's uninstaller as a person or a script
// starts it: it runs the installer system's uninstaller (uninstall.dat
// beside it) from a copy in %TEMP%, on this folder, waits for it and
// returns its exit code, so that `uninstall.exe /S` ends only once the
// uninstall has. This program never holds its own file open, so that the
// uninstaller may move it out of the folder while it waits.
// Its own copy in %TEMP% is deleted once it has ended (or, where it
// cannot be, at the next restart). A damaged install, whose uninstall.dat
// is gone, says so in a box (not with /S) and ends with exit code 4.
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

constexpr int kDamagedInstall = 4;

bool Silent(const std::wstring& arguments) {
    return arguments == L"/S" || arguments.rfind(L"/S ", 0) == 0 || arguments.find(L" /S") != std::wstring::npos;
}

// Removes the copy made in %TEMP%, now or at the next restart.
void RemoveCopy(const std::wstring& copy) {
    if (!DeleteFileW(copy.c_str())) MoveFileExW(copy.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring folder = FolderOfThisProgram();
    wchar_t temp[MAX_PATH + 1] = {};
    if (folder.empty() || GetTempPathW(MAX_PATH + 1, temp) == 0) return 2;
    const std::wstring copy = std::wstring(temp) + L"vekkar-uninstall.exe";
    const std::wstring data = folder + L"\\uninstall.dat";
    if (GetFileAttributesW(data.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!Silent(GivenArguments())) {
            const std::wstring text = L"This install of Vekkar is damaged: " + data +
                                      L" is missing, so it cannot be uninstalled.\n\nTo remove it, delete the "
                                      L"folder " +
                                      folder + L" and the Vekkar shortcuts in the Start menu.";
            MessageBoxW(nullptr, text.c_str(), L"Vekkar uninstall", MB_OK | MB_ICONERROR);
        }
        return kDamagedInstall;
    }
    if (!CopyFileW(data.c_str(), copy.c_str(), FALSE)) return 2;
    // _?= comes last and unquoted, as the installer system reads it.
    std::wstring command = L"\"" + copy + L"\" " + GivenArguments() + L" _?=" + folder;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
        RemoveCopy(copy);
        return 2;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    RemoveCopy(copy);
    return static_cast<int>(code);
}
