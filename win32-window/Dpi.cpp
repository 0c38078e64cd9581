// SPDX-License-Identifier: MIT
#include "win32-window/Dpi.h"

namespace vekkar {
namespace {

// A user32 function by name, or null where this Windows has none.
template <class Function>
Function User32(const char* name) {
    // Looked up by name at run time, so a user32 without the function yields null instead of the
    // program failing to start.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A zero or failed answer falls back to 96, the unscaled DPI.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT WindowDpi(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = User32<ForWindow>("GetDpiForWindow");
    // Looked up once per run; where the function is missing, or it answers 0, the system's DPI is
    // used instead.
    const UINT dpi = forWindow ? forWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, UINT dpi) {
    using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = User32<ForDpi>("AdjustWindowRectExForDpi");
    // Where the per-DPI call is missing or fails, the plain one sizes the frame for the system's
    // DPI.
    if (!forDpi || !forDpi(&frame, style, FALSE, exStyle, dpi)) AdjustWindowRectEx(&frame, style, FALSE, exStyle);
}

LOGFONTW MessageFontForDpi(UINT dpi) {
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = User32<ForDpi>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        // Example: a message font of height -12 at a system DPI of 96, asked for at 144, becomes
        // MulDiv(-12, 144, 96) = -18.
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // The system's font is for the system's DPI.
        metrics.lfMessageFont.lfHeight =
            MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    }
    return metrics.lfMessageFont;
}

}  // namespace vekkar
