// SPDX-License-Identifier: MIT
#include "win32-window/MaskedIpEdit.h"

#include <commctrl.h>

#include "win32-window/Desktop.h"
#include "win32/WideText.h"
#include "window/Messages.h"

namespace vekkar {

MaskedIpEdit::MaskedIpEdit(HWND parent, int id) {
    edit_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, EM_LIMITTEXT, IpMask::kLength, 0);
    SetWindowSubclass(edit_, &MaskedIpEdit::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    Show();
}

void MaskedIpEdit::SetMaskedText(const std::string& stored) {
    mask_.SetText(stored);
    Show();
}

void MaskedIpEdit::Show() {
    const std::string& shown = mask_.Display();
    // Each byte is one place, shown as its Latin-1 character.
    std::wstring text(shown.begin(), shown.end());
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<unsigned char>(shown[i]);
    DefSubclassProc(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const int start = mask_.SelectionLength() > 0 ? mask_.SelectionStart() : mask_.Caret();
    const int end = mask_.SelectionLength() > 0 ? start + mask_.SelectionLength() : start;
    DefSubclassProc(edit_, EM_SETSEL, static_cast<WPARAM>(start), end);
}

void MaskedIpEdit::TakeSelection() {
    DWORD start = 0;
    DWORD end = 0;
    DefSubclassProc(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end > start) {
        mask_.Select(static_cast<int>(start), static_cast<int>(end - start));
    } else {
        mask_.SetCaret(static_cast<int>(start));
    }
}

std::wstring MaskedIpEdit::Check() {
    if (MayBeLeft()) return {};
    DefaultBeep();
    mask_.SetCaret(mask_.FirstBlank());
    Show();
    return Widen(kIncompleteIpMessage);
}

void MaskedIpEdit::TakeFocusBack() {
    returning_ = true;
    SetFocus(edit_);
    returning_ = false;
}

void MaskedIpEdit::ReturnAfterFailedCheck() {
    TakeFocusBack();
    mask_.SetCaret(mask_.FirstBlank());
    Show();
}

void MaskedIpEdit::Escape() {
    TakeSelection();
    if (mask_.Escape()) Show();
}

void MaskedIpEdit::Type(wchar_t c) {
    // Only ASCII can be a digit or a dot; anything else is refused.
    if (!mask_.Type(c < 0x80 ? static_cast<char>(c) : '\0')) DefaultBeep();
}

void MaskedIpEdit::Paste() {
    if (!OpenClipboard(edit_)) return;
    bool refused = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            for (const wchar_t* c = text; *c; ++c) refused |= !mask_.Type(*c < 0x80 ? static_cast<char>(*c) : '\0');
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (refused) DefaultBeep();
}

LRESULT CALLBACK MaskedIpEdit::Proc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    return reinterpret_cast<MaskedIpEdit*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT MaskedIpEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            TakeSelection();
            if (wParam == VK_BACK) {
                mask_.Backspace();
            } else if (wParam == 0x16) {  // Ctrl+V
                Paste();
            } else if (wParam == 0x18) {  // Ctrl+X
                DefSubclassProc(edit_, WM_COPY, 0, 0);
                mask_.Delete();
            } else if (wParam == 0x03) {  // Ctrl+C changes no place
                return DefSubclassProc(edit_, message, wParam, lParam);
            } else if (wParam >= 0x20) {
                Type(static_cast<wchar_t>(wParam));
            } else {
                return 0;  // Enter, Esc, Tab and the other controls are the window's
            }
            Show();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_DELETE) {
                TakeSelection();
                mask_.Delete();
                Show();
                return 0;
            }
            break;
        case WM_PASTE:
            TakeSelection();
            Paste();
            Show();
            return 0;
        case WM_CUT:
        case WM_CLEAR:
            TakeSelection();
            if (message == WM_CUT) DefSubclassProc(edit_, WM_COPY, 0, 0);
            mask_.Delete();
            Show();
            return 0;
        case WM_UNDO:
        case EM_UNDO:
        case WM_CONTEXTMENU:  // its undo and paste would bypass the mask
            return 0;
        case WM_SETTEXT: return FALSE;  // only the mask changes the text: an edit from elsewhere is refused
        case WM_SETFOCUS:
            if (!returning_) mask_.FocusReceived();
            break;
        case WM_NCDESTROY: RemoveWindowSubclass(edit_, &MaskedIpEdit::Proc, 1); break;
        default: break;
    }
    return DefSubclassProc(edit_, message, wParam, lParam);
}

}  // namespace vekkar
