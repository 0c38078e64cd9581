// SPDX-License-Identifier: MIT
#include "win32-window/PictureButton.h"

#include <oleacc.h>
#include <windowsx.h>

#include <exception>

#include "win32-window/Dpi.h"
#include "win32-window/Glyphs.h"
#include "win32/LoadLibraryOnce.h"
#include "window/Layout.h"

namespace vekkar {
namespace {

constexpr wchar_t kClassName[] = L"VekkarPictureButton";

struct ButtonState {
    std::span<const char* const> glyph;
    bool pressed = false;  // the left button went down on it and is held
    bool inside = false;
};

ButtonState* State(HWND hwnd) { return reinterpret_cast<ButtonState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

void Draw(HWND hwnd, HDC dc, const ButtonState& state) {
    RECT area;
    GetClientRect(hwnd, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const bool down = state.pressed && state.inside;
    DrawEdge(dc, &area, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // As large as the Linux window draws it at the same scale.
    const int size = layout::GlyphDevicePixels(static_cast<int>(WindowDpi(hwnd)));
    const int x = (area.right - size) / 2 + (down ? 1 : 0);
    const int y = (area.bottom - size) / 2 + (down ? 1 : 0);
    DrawPixelArt(dc, state.glyph, x, y, size, IsWindowEnabled(hwnd) ? GlyphState::Normal : GlyphState::Disabled);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState* state = State(hwnd);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(hwnd, &paint);
            if (state) Draw(hwnd, dc, *state);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:  // PrintWindow, and a thumbnail of the window
            if (state) Draw(hwnd, reinterpret_cast<HDC>(wParam), *state);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!state || !IsWindowEnabled(hwnd)) return 0;
            state->pressed = state->inside = true;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            if (state && state->pressed) {
                RECT area;
                GetClientRect(hwnd, &area);
                const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                const bool inside = PtInRect(&area, at) != 0;
                if (inside != state->inside) InvalidateRect(hwnd, nullptr, FALSE);
                state->inside = inside;
            }
            return 0;
        case WM_LBUTTONUP:
            if (state && state->pressed) {
                const bool click = state->inside;
                state->pressed = false;
                ReleaseCapture();
                InvalidateRect(hwnd, nullptr, FALSE);
                // Fires when the button, pressed on it, is released over it.
                if (click) {
                    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(hwnd));
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (state && state->pressed) {
                state->pressed = false;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_GETOBJECT:
            // Assistive tools see a push button named by the window text.
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                try {
                    LoadLibraryOnce(L"oleacc.dll");
                } catch (const std::exception&) {
                    break;  // no Active Accessibility here: what the system gives by itself
                }
                IAccessible* proxy = nullptr;
                if (SUCCEEDED(CreateStdAccessibleProxyW(hwnd, L"Button", OBJID_CLIENT, IID_IAccessible,
                                                        reinterpret_cast<void**>(&proxy)))) {
                    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, proxy);
                    proxy->Release();
                    return result;
                }
            }
            break;
        case WM_NCDESTROY:
            delete state;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterOnce() {
    static const ATOM atom = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.style = CS_DBLCLKS;
        type.lpfnWndProc = &Proc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type);
    }();
    (void)atom;
}

}  // namespace

HWND CreatePictureButton(HWND parent, int id, const wchar_t* name, std::span<const char* const> glyph) {
    RegisterOnce();
    const HWND button =
        CreateWindowExW(0, kClassName, name, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (button) SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ButtonState{glyph}));
    return button;
}

}  // namespace vekkar
