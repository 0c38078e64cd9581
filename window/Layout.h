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

// In the order of declaration; the tab order is BitBtn1, meIP, eMAC.
inline constexpr Control kBitBtn1{"BitBtn1", "WakeOnLan", {16, 64, 233, 41}};
inline constexpr Control kMeIP{"meIP", "", {94, 5, 119, 21}};
inline constexpr Control kLabel1{"Label1", "MAC Adresa :", {16, 40, 75, 13}};
inline constexpr Control kLabel2{"Label2", "IP Adresa :", {16, 8, 75, 13}};
inline constexpr Control kEMac{"eMAC", "", {94, 35, 119, 21}};
inline constexpr Control kSbSave{"sbSave", "Save", {223, 35, 23, 22}};
inline constexpr Control kSpeedButton1{"SpeedButton1", "Glasses", {223, 4, 23, 22}};
inline constexpr Control kLabel3{"Label3", "Create by :", {64, 111, 75, 13}};
inline constexpr Control kLbWww{"lbWww", kWebAddress, {144, 111, 0, 13}};

inline constexpr Control kControls[] = {kBitBtn1, kMeIP,         kLabel1, kLabel2, kEMac,
                                        kSbSave,  kSpeedButton1, kLabel3, kLbWww};

// The pictures on the two speed buttons are 18 x 18.
inline constexpr int kGlyphSize = 18;

}  // namespace vekkar::layout
