// SPDX-License-Identifier: MIT
// Waits until a window of the class given is there and its thread has
// handled a message sent to it: its start and first messages are behind
// it. Exit 0 then; 1 where none answered within the seconds given.
//   window_answers CLASS SECONDS

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const DWORD bound = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000;
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < bound) {
        if (const HWND window = FindWindowW(argv[1], nullptr)) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, bound, &answer)) return 0;
        }
        Sleep(50);
    }
    return 1;
}
