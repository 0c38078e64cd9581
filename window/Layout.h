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

inline constexpr Control kControls[] = {kWakeButton, kIpField,       kMacLabel,   kIpLabel,  kMacField,
                                        kSaveButton, kGlassesButton, kMakerLabel, kMakerLink};

// The pictures on the two speed buttons are 18 x 18.
inline constexpr int kGlyphSize = 18;

}  // namespace vekkar::layout
