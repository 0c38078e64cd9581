// SPDX-License-Identifier: MIT
#pragma once
// The window as both front-ends build it: its texts, its client size and
// where each control stands, in pixels at 96 DPI, where the window's text
// is 13 pixels high. Plain values; each window scales them for its screen.

#include <string_view>

namespace vekkar::layout {

struct Place {
    int left, top, width, height;
};

inline constexpr std::string_view kCaption = "Vekkar";
inline constexpr int kClientWidth = 259;
inline constexpr int kClientHeight = 126;
inline constexpr int kFontPixels = 11;  // "MS Sans Serif", 8 point
// Between the widest row's end (WakeOnLan's right edge) and the window's.
inline constexpr int kRowEndMargin = 10;

// The client area's width where the rightmost control ends at `widestRow`
// (its text in its own font, at the window's scale): the design's width,
// and only where a row needs more, as wide as that row and its margin. The
// arguments are at the window's scale.
constexpr int ClientWidthFor(int widestRow, int designWidth, int margin) {
    return widestRow + margin > designWidth ? widestRow + margin : designWidth;
}

// The address the link label shows and hands to the desktop's opener.
inline constexpr std::string_view kWebAddress = "vekkar.example";

struct Control {
    std::string_view name;  // the design name, also the control's object name
    std::string_view text;  // its caption, or the name assistive tools read
    Place place;            // a width of 0: as wide as its text
};

// In the order of declaration; the tab order is wakeButton, ipField, macField.
inline constexpr Control kWakeButton{"wakeButton", "WakeOnLan", {16, 64, 233, 41}};
inline constexpr Control kIpField{"ipField", "", {94, 5, 119, 21}};
inline constexpr Control kMacLabel{"macLabel", "MAC Adresa :", {16, 40, 75, 13}};
inline constexpr Control kIpLabel{"ipLabel", "IP Adresa :", {16, 8, 75, 13}};
inline constexpr Control kMacField{"macField", "", {94, 35, 119, 21}};
inline constexpr Control kSaveButton{"saveButton", "Save", {223, 35, 23, 22}};
inline constexpr Control kGlassesButton{"glassesButton", "Glasses", {223, 4, 23, 22}};
inline constexpr Control kMakerLabel{"makerLabel", "Create by :", {64, 111, 75, 13}};
inline constexpr Control kMakerLink{"makerLink", kWebAddress, {144, 111, 0, 13}};

static_assert(kWakeButton.place.left + kWakeButton.place.width + kRowEndMargin == kClientWidth);

inline constexpr Control kControls[] = {kWakeButton, kIpField,       kMacLabel,   kIpLabel,  kMacField,
                                        kSaveButton, kGlassesButton, kMakerLabel, kMakerLink};

// The pictures on the two speed buttons are 18 x 18.
inline constexpr int kGlyphSize = 18;

// Their size in device pixels at `dpi`, rounded as Qt rounds its scale:
// 23 at 120 DPI, 27 at 144, as large as the Linux window draws them.
constexpr int GlyphDevicePixels(int dpi) { return (kGlyphSize * dpi * 2 + 96) / 192; }

}  // namespace vekkar::layout
