// SPDX-License-Identifier: MIT
// The yardstick for vekkar.exe's start under Wine: a bare Win32 window of
// the same size with the same kinds of controls, font and manifest, and
// nothing behind them. bench/startup-windows.sh starts both by turns.

#include <windows.h>

#include <commctrl.h>

namespace {

// Ends the message loop when the window is destroyed: PostQuitMessage(0) makes GetMessageW in
// wWinMain return 0, so the program leaves its loop and exits. Every other message gets the
// default handling.
LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Every control is a visible child of `parent`, with no control ID and the executable's own
// instance, so all nine calls differ only in class, text, extra style and position.
HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, int x, int y, int w, int h,
           DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Registers the button, edit and static classes of the common controls before any child of
    // those classes is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Proc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = L"BareWindow";
    RegisterClassExW(&type);
    // The wanted client area is 259 by 126. AdjustWindowRectEx grows it to the outer size for the
    // same caption, system menu and modal-frame styles that CreateWindowExW is given below, so the
    // client area keeps that size; changing the styles in only one place would change it.
    RECT frame{0, 0, 259, 126};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    const HWND window =
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"BareWindow", L"Bare",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    // A negative height asks GDI for a character height of 11 rather than a cell height of 11.
    const HFONT font =
        CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    const HWND children[] = {
        Child(window, L"BUTTON", L"WakeOnLan", WS_TABSTOP | BS_PUSHBUTTON, 16, 64, 233, 41),
        Child(window, L"STATIC", L"IP Adresa :", SS_RIGHT, 16, 8, 75, 13),
        Child(window, L"EDIT", L"000.000.000.000", WS_TABSTOP, 94, 5, 119, 21, WS_EX_CLIENTEDGE),
        Child(window, L"BUTTON", L"", BS_PUSHBUTTON, 223, 4, 23, 22),
        Child(window, L"STATIC", L"MAC Adresa :", SS_RIGHT, 16, 40, 75, 13),
        Child(window, L"EDIT", L"", WS_TABSTOP, 94, 35, 119, 21, WS_EX_CLIENTEDGE),
        Child(window, L"BUTTON", L"", BS_PUSHBUTTON, 223, 35, 23, 22),
        Child(window, L"STATIC", L"Create by :", SS_RIGHT, 64, 111, 75, 13),
        Child(window, L"STATIC", L"vekkar.example", SS_NOTIFY, 144, 111, 80, 13),
    };
    // The one font goes to every child; FALSE skips a redraw, since nothing has been shown yet.
    for (const HWND child : children) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(window, show);
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on an error, and both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives the window dialog keyboard handling, such as Tab between the
        // WS_TABSTOP controls; a message it handled is neither translated nor dispatched.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The loop ends only after the window and its children are destroyed, so no control still uses
    // the font when it is deleted.
    DeleteObject(font);
    return 0;
}
