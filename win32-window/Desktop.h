// SPDX-License-Identifier: MIT
#pragma once
// What the Windows window asks of the desktop, with a place for tests to
// stand in: the error box, the shell's "open" and the default beep. Each
// goes to the system unless a test set its stand-in.

#include <windows.h>

#include <functional>
#include <string>

namespace vekkar {

struct DesktopStandIns {
    std::function<void(const std::wstring& title, const std::wstring& text)> errorBox;
    std::function<void(const std::wstring& address)> open;
    std::function<void()> beep;
};

// The stand-ins in force; empty ones mean the system's own.
DesktopStandIns& StandIns();

// The error box, modal to `owner`: the stop icon and one OK button.
void ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& text);
// The shell's "open" for an address, owned by `owner`; its outcome is not looked at.
void OpenAddress(HWND owner, const std::wstring& address);
// The system's default beep.
void DefaultBeep();

}  // namespace vekkar
