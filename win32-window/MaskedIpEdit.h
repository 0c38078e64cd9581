// SPDX-License-Identifier: MIT
#pragma once
// The masked IP field on Windows: an EDIT control that only feeds keys to
// the shared IpMask and shows what it holds, with the same typing, caret,
// selection, Delete/Backspace, leave-check, beep and Esc rules as the
// Linux window.

#include <windows.h>

#include <string>

#include "window/IpMask.h"

namespace vekkar {

class MaskedIpEdit {
public:
    // Makes the EDIT control as a child of `parent`.
    MaskedIpEdit(HWND parent, int id);
    MaskedIpEdit(const MaskedIpEdit&) = delete;
    MaskedIpEdit& operator=(const MaskedIpEdit&) = delete;

    HWND Window() const { return edit_; }

    // The text as the mask gives it back: 15 characters, blanks as spaces.
    std::string MaskedText() const { return mask_.Text(); }
    // Fits a stored text to the mask; the field counts as unchanged.
    void SetMaskedText(const std::string& stored);
    // True when the field may be left: unchanged, or with every place filled.
    bool MayBeLeft() const { return !mask_.Changed() || mask_.Complete(); }

    // For a changed field with a blank place: beeps, puts the caret on
    // that place and gives the message for the error box. Empty otherwise.
    std::wstring Check();
    // Keeps the focus in the field after a failed check, with the caret
    // on its first blank place; that is no new arrival of the focus.
    void ReturnAfterFailedCheck();
    // Gives the field the focus back where the window gets it back (on
    // its activation): no new arrival of the focus, so Esc keeps its text.
    void TakeFocusBack();
    // Esc: puts back the text the field had when it got the focus.
    void Escape();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void TakeSelection();
    void Show();
    void Type(wchar_t c);
    void Paste();

    HWND edit_ = nullptr;
    IpMask mask_;
    bool returning_ = false;
};

}  // namespace vekkar
