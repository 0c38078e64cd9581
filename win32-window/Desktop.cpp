// SPDX-License-Identifier: MIT
#include "win32-window/Desktop.h"

#include <shellapi.h>

#include "win32/LoadLibraryOnce.h"

namespace vekkar {

// One instance for the whole run, made at the first call; a field a test sets stays in force for
// every later call until it is emptied.
DesktopStandIns& StandIns() {
    static DesktopStandIns standIns;
    return standIns;
}

void ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& text) {
    if (StandIns().errorBox) return StandIns().errorBox(title, text);
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void OpenAddress(HWND owner, const std::wstring& address) {
    if (StandIns().open) return StandIns().open(address);
    LoadLibraryOnce(L"shell32.dll");
    ShellExecuteW(owner, L"open", address.c_str(), L"", L"", SW_SHOWNORMAL);
}

void DefaultBeep() {
    if (StandIns().beep) return StandIns().beep();
    MessageBeep(MB_OK);
}

}  // namespace vekkar
