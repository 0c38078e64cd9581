// SPDX-License-Identifier: MIT
#include "win32/LoadLibraryOnce.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "win32/WideText.h"

namespace vekkar {

void LoadLibraryOnce(const wchar_t* dll) {
    if (GetModuleHandleW(dll)) return;
    // From the system's folder only, never from beside the program.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH && LoadLibraryW((std::wstring(folder, length) + L"\\" + dll).c_str())) return;
    const DWORD error = GetLastError();
    throw std::runtime_error(Narrow(dll) + " could not be loaded: " + SystemMessage(error));
}

}  // namespace vekkar
