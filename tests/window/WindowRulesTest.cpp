// SPDX-License-Identifier: MIT
// The error box's rules both windows follow: its caption from the program
// file's name, and the full stop after its message.

#include "window/WindowRules.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vekkar
