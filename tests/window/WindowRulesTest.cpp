// SPDX-License-Identifier: MIT
// The rules both windows follow: the error box's caption from the program
// file's name, its message and the full stop after it, and the link's colour.

#include "settings/RememberedTexts.h"
#include "window/ErrorBoxRules.h"
#include "window/Layout.h"
#include "window/LinkColour.h"
#include "window/Messages.h"
#include "window/PixelArt.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace vekkar {
namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

TEST(WindowRules, ApplicationTitle) {
    const struct {
        std::u16string_view program, separators, title;
    } cases[] = {
        {u"/opt/tools/WAKE.EXE", u"/", u"Wake"},
        {u"/opt/tools/wake.tool.exe", u"/", u"wake"},
        {u"/usr/bin/vekkar", u"/", u"vekkar"},
        {u"/x/VeKKaR", u"/", u"Vekkar"},
        {u"/opt/my.tools/Wake", u"/", u"Wake"},
        {u"/opt/.vekkar", u"/", u""},
        {u"C:\\Tools\\WAKE.EXE", u"\\/:", u"Wake"},
        {u"C:wake.tool.exe", u"\\/:", u"wake"},
        {u"\\\\server\\share\\Vekkar.exe", u"\\/:", u"Vekkar"},
        {u"", u"/", u""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ApplicationTitle(c.program, c.separators, AsciiLower) == c.title)
            << std::string(c.program.begin(), c.program.end());
    }
}

TEST(WindowRules, FullStopAfterTheMessage) {
    const struct {
        std::u16string_view message, shown;
    } cases[] = {
        {u"Unable to write to /x/vekkar.ini", u"Unable to write to /x/vekkar.ini."},
        {u"error 5", u"error 5."},
        {u"why?", u"why?."},  // '?' comes after '.'
        {u"path/", u"path/."},
        {u"done.", u"done."},
        {u"stop!", u"stop!"},
        {u"(x)", u"(x)"},
        {u"x ", u"x "},
        {u"a,", u"a,"},
        {u"caf\u00E9", u"caf\u00E9."},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ErrorBoxMessage(c.message) == c.shown) << std::string(c.message.begin(), c.message.end());
    }
}

TEST(WindowRules, ReasonLineIsASentence) {
    EXPECT_TRUE(ReasonLine(std::u16string_view(u"sendto: Network is unreachable")) ==
                u"Sendto: Network is unreachable.");
    EXPECT_TRUE(ReasonLine(std::u16string_view(u"RTM_GETLINK: done.")) == u"RTM_GETLINK: done.");
    EXPECT_TRUE(ReasonLine(std::u16string_view(u"\u00e9t\u00e9")) == u"\u00e9t\u00e9.");  // no ASCII letter first
    EXPECT_TRUE(ReasonLine(std::u16string_view(u"")).empty());
}

// What the box says for each failure that can leave a handler.
TEST(WindowRules, FailureMessage) {
    const FileFailure full{FileFailure::Kind::Failed, "write", 28};
    const struct {
        const char* name;
        std::exception_ptr failure;
        std::string message;
    } cases[] = {
        {"a failed save", std::make_exception_ptr(SettingsFileError("/x/vekkar.ini", full)),
         "Unable to write to /x/vekkar.ini"},
        {"a failed save with no path", std::make_exception_ptr(SettingsFileError(std::nullopt, full)),
         "Unable to write to the settings file"},
        {"a failed wake-up", std::make_exception_ptr(UserFailure(kWakeFailedMessage)), "There was an error"},
        {"an incomplete IP field", std::make_exception_ptr(UserFailure(kIncompleteIpMessage)),
         "Invalid input value.  Use escape key to abandon changes"},
        {"any other failure", std::make_exception_ptr(std::runtime_error("out of memory")), "out of memory"},
        {"no std::exception", std::make_exception_ptr(42), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureMessage(c.failure), c.message) << c.name;
}

// Navy on a light face; on any other the system's link colour, taken far
// enough from the face to be read, in whole 8-bit steps.
TEST(WindowRules, LinkColourCanBeRead) {
    const Rgb navy{0, 0, 0x80};
    const struct {
        const char* scheme;
        Rgb face, link;
        std::optional<Rgb> expected;
    } cases[] = {
        {"Windows' classic face", {0xF0, 0xF0, 0xF0}, {0x00, 0x66, 0xCC}, navy},
        {"the classic grey button face", {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0xFF}, navy},
        {"a mid grey, where navy is too dark", {0x80, 0x80, 0x80}, {0x00, 0x00, 0xFF}, std::nullopt},
        {"qt6ct's darker", {0x42, 0x42, 0x45}, {0x09, 0x86, 0xD3}, std::nullopt},
        {"high contrast black", {0x00, 0x00, 0x00}, {0x80, 0x80, 0xFF}, {{0x80, 0x80, 0xFF}}},
        {"high contrast black, a dark link", {0x00, 0x00, 0x00}, {0x00, 0x00, 0x80}, std::nullopt},
    };
    for (const auto& c : cases) {
        const Rgb link = LinkColour(c.face, c.link);
        EXPECT_GE(ContrastRatio(link, c.face), kTextContrast) << c.scheme;
        EXPECT_TRUE(c.expected ? link == *c.expected : link != navy) << c.scheme;
    }
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
}

// The floppy's pixels as designed on a light face; on a dark or
// high-contrast face every one of them at least 3:1 against it.
TEST(WindowRules, PicturesStandOutFromTheirFace) {
    const struct {
        const char* scheme;
        Rgb face;
        bool asDesigned;
    } faces[] = {
        {"Windows' classic face", {0xF0, 0xF0, 0xF0}, true},
        {"high contrast white", {0xFF, 0xFF, 0xFF}, true},
        {"qt6ct's darker", {0x42, 0x42, 0x45}, false},
        {"high contrast black", {0x00, 0x00, 0x00}, false},
    };
    for (const auto& f : faces) {
        for (const char* row : pixel_art::kFloppy) {
            for (const char* letter = row; *letter; ++letter) {
                const pixel_art::Colour c = pixel_art::PaletteColour(*letter);
                if (!c.opaque) continue;
                const Rgb designed{c.red, c.green, c.blue};
                const Rgb drawn = ArtColour(f.face, designed);
                if (f.asDesigned) {
                    EXPECT_EQ(drawn, designed) << f.scheme << " " << *letter;
                } else {
                    EXPECT_GE(ContrastRatio(drawn, f.face), kArtContrast) << f.scheme << " " << *letter;
                }
            }
        }
    }
}

// The Windows window fills each picture pixel's span from its first
// device pixel; the Linux window asks, for each device pixel, which
// picture pixel it shows. The two must draw the same picture.
TEST(WindowRules, BothWindowsDrawThePictureAlike) {
    constexpr int n = layout::kGlyphSize;
    for (const int dpi : {96, 120, 144, 168, 192, 288}) {
        const int size = layout::GlyphDevicePixels(dpi);
        for (int x = 0; x < size; ++x) {
            const int shown = pixel_art::PicturePixelAt(x, size, n);
            EXPECT_LE(pixel_art::FirstDevicePixelOf(shown, n, size), x) << dpi << " DPI, device pixel " << x;
            EXPECT_LT(x, pixel_art::FirstDevicePixelOf(shown + 1, n, size)) << dpi << " DPI, device pixel " << x;
        }
        // Whole squares where the scale is whole.
        if (dpi % 96 == 0) {
            EXPECT_EQ(pixel_art::FirstDevicePixelOf(1, n, size), dpi / 96) << dpi << " DPI";
        }
    }
    EXPECT_EQ(layout::GlyphDevicePixels(120), 23);  // qRound(22.5), as Qt sizes it at 125 %
    EXPECT_EQ(layout::GlyphDevicePixels(144), 27);
}

}  // namespace
}  // namespace vekkar
