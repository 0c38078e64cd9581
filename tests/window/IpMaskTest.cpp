// SPDX-License-Identifier: MIT
#include "window/IpMask.h"

#include <gtest/gtest.h>

#include <string>

namespace vekkar {
namespace {

// Keys: printable characters are typed; '\b' is Backspace, '\x7f' Delete,
// '\x1b' Esc. Gives the number of refused keys (beeps).
int Press(IpMask& mask, const std::string& keys) {
    int beeps = 0;
    for (const char k : keys) {
        if (k == '\b')
            mask.Backspace();
        else if (k == '\x7f')
            mask.Delete();
        else if (k == '\x1b')
            mask.Escape();
        else if (!mask.Type(k))
            ++beeps;
    }
    return beeps;
}

TEST(IpMask, FitsStoredTexts) {
    const struct {
        std::string stored, shown;
    } cases[] = {
        {"000.000.000.000", "000.000.000.000"},
        {"192.168.1.10", "192.168.1__.10_"},
        {"10.0", "10_.0__.___.___"},
        {"", "___.___.___.___"},
        {"19216800", "192.___.___.___"},         // no dots: first three characters
        {"192.168.1  .10 ", "192.168.1__.10_"},  // the saved form of the line above
        {"1234.5.6.7", "123.5__.6__.7__"},       // a long group keeps its first three
        {"1.2.3.4.5", "1__.2__.3__.4.5"},        // the rest after the third dot is group 4
        {"ab.c d.x.?", "ab_.c_d.x__.?__"},       // letters are shown, not tested
        // What no INI line can hold is blank, so that a save can write it.
        {std::string("1\0.2\r.3\n.\n\r\0", 12), "1__.2__.3__.___"},
    };
    for (const auto& c : cases) {
        IpMask mask;
        mask.SetText(c.stored);
        EXPECT_EQ(mask.Display(), c.shown) << c.stored;
        EXPECT_FALSE(mask.Changed());
        EXPECT_EQ(mask.Text().find_first_of(std::string("\0\r\n", 3)), std::string::npos) << c.stored;
    }
}

TEST(IpMask, GivesBlanksBackAsSpaces) {
    IpMask mask;
    mask.SetText("192.168.1.10");
    EXPECT_EQ(mask.Text(), "192.168.1  .10 ");
    mask.SetText("");
    EXPECT_EQ(mask.Text(), "   .   .   .   ");
    mask.SetText("000.000.000.000");
    EXPECT_EQ(mask.Text(), "000.000.000.000");
}

TEST(IpMask, KeySequences) {
    const struct {
        const char* name;
        std::string stored;
        bool selectAll;  // as after Tab; otherwise the caret starts at place 0
        std::string keys;
        std::string shown;
        int caret;
        int beeps;
    } cases[] = {
        {"twelve digits", "", false, "192168001010", "192.168.001.010", 15, 0},
        {"dots after full groups skip a group", "", false, "192.168.1.10", "192.___.168.110", 15, 2},
        {"dot in a short group moves on", "", false, "10.0.0.1", "10_.0__.0__.1__", 13, 0},
        {"dot keeps the places passed over", "123.456.789.000", false, "9.", "923.456.789.000", 4, 0},
        {"letter at a place is refused", "000.000.000.000", false, "a", "000.000.000.000", 0, 1},
        {"letter over the whole selection blanks it", "192.168.001.010", true, "x", "___.___.___.___", 0, 1},
        {"digit over the selection", "192.168.001.010", true, "7", "7__.___.___.___", 1, 0},
        {"dot over the selection is refused too", "192.168.001.010", true, ".", "___.___.___.___", 0, 1},
        {"digit after the last place", "", false, "1234567890123", "123.456.789.012", 15, 1},
        {"dot in the fourth group", "", false, "123456789.", "123.456.789.___", 12, 1},
        {"backspace passes over a dot", "", false, "1234\b\b", "12_.___.___.___", 2, 0},
        {"delete blanks at the caret", "192.168.001.010", false, "\x7f\x7f", "_92.168.001.010", 0, 0},
        {"delete over the selection", "192.168.001.010", true, "\x7f", "___.___.___.___", 0, 0},
        {"backspace at the start does nothing", "192.168.001.010", false, "\b", "192.168.001.010", 0, 0},
        {"escape puts the text back", "192.168.001.010", true, "5\x1b", "192.168.001.010", 0, 0},
    };
    for (const auto& c : cases) {
        IpMask mask;
        mask.SetText(c.stored);
        mask.FocusReceived();
        if (c.selectAll) mask.SelectAll();
        EXPECT_EQ(Press(mask, c.keys), c.beeps) << c.name;
        EXPECT_EQ(mask.Display(), c.shown) << c.name;
        EXPECT_EQ(mask.Caret(), c.caret) << c.name;
    }
}

TEST(IpMask, CaretOnADotTypesIntoTheNextPlace) {
    IpMask mask;
    mask.SetText("");
    mask.SetCaret(3);
    EXPECT_TRUE(mask.Type('4'));
    EXPECT_EQ(mask.Display(), "___.4__.___.___");
    EXPECT_EQ(mask.Caret(), 5);
    mask.Select(2, 3);  // place 2, the dot, place 4
    mask.Delete();
    EXPECT_EQ(mask.Display(), "___.___.___.___");
}

TEST(IpMask, CompletenessAndChangedState) {
    IpMask mask;
    mask.SetText("192.168.1.10");
    EXPECT_FALSE(mask.Changed());
    EXPECT_FALSE(mask.Complete());  // unchanged: never tested, but it is incomplete
    EXPECT_EQ(mask.FirstBlank(), 9);

    mask.FocusReceived();
    mask.SetCaret(9);
    mask.Type('0');
    EXPECT_TRUE(mask.Changed());
    EXPECT_EQ(mask.FirstBlank(), 10);
    mask.Type('0');
    mask.Type('0');  // moved on past the dot, to place 12
    EXPECT_EQ(mask.FirstBlank(), 14);
    mask.SetCaret(14);
    mask.Type('0');
    EXPECT_TRUE(mask.Complete());
    EXPECT_EQ(mask.Display(), "192.168.100.000");

    EXPECT_TRUE(mask.Escape());
    EXPECT_EQ(mask.Display(), "192.168.1__.10_");
    EXPECT_FALSE(mask.Changed());
    EXPECT_FALSE(mask.Escape());

    IpMask refused;
    refused.SetText("000.000.000.000");
    refused.Type('x');  // refused at one place: nothing changed
    EXPECT_FALSE(refused.Changed());
}

TEST(IpMask, EscapeRestoresTheTextAtTheLastFocus) {
    IpMask mask;
    mask.SetText("");
    mask.FocusReceived();
    Press(mask, "123456789012");
    mask.FocusReceived();  // left and entered again
    Press(mask, "\b\b");
    mask.Escape();
    EXPECT_EQ(mask.Display(), "123.456.789.012");
}

}  // namespace
}  // namespace vekkar
