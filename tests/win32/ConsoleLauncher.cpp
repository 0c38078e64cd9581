// SPDX-License-Identifier: MIT
// A command prompt as far as a program can tell: a console program,
// started in a console of its own, that starts the program as Windows
// starts a GUI program from a console (no console handed to it, no
// standard handles) or, with "shared", as it starts a console program (in
// this console, with its handles), waits for it, and writes what its
// console then shows on its first row into a file, as UTF-8.
//   console_launcher PROGRAM ARGUMENTS OUTPUT_FILE [shared]

#include <windows.h>

#include <cstdio>
#include <string>

#include "win32/OwnedHandle.h"
#include "win32/WideText.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && !(argc == 5 && std::wstring(argv[4]) == L"shared")) return 2;
    const bool shared = argc == 5;
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" " + argv[2];
    STARTUPINFOW start{};
    start.cb = sizeof start;
    if (!shared) start.dwFlags = STARTF_USESTDHANDLES;  // and none given
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, shared ? 0 : DETACHED_PROCESS, nullptr,
                        nullptr, &start, &process)) {
        return 3;
    }
    const vekkar::OwnedHandle thread(process.hThread);
    const vekkar::OwnedHandle child(process.hProcess);
    if (WaitForSingleObject(child.get(), 20000) != WAIT_OBJECT_0) return 4;

    const vekkar::OwnedHandle screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                 nullptr));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen.get(), &info)) return 5;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen.get(), row.data(), static_cast<DWORD>(row.size()), COORD{0, 0}, &read);
    row.resize(read);
    row.erase(row.find_last_not_of(L' ') + 1);
    const std::string text = vekkar::Narrow(row);
    FILE* out = _wfopen(argv[3], L"wb");
    if (!out) return 6;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written ? 0 : 6;
}
