// SPDX-License-Identifier: MIT
#pragma once
// The IP field's edit mask "000\.000\.000\.000;1;_" as a plain model: four
// groups of three places with fixed dots between them, 15 characters in
// all. The widget only feeds it keys and shows it.
//
// Positions count characters of the shown text, from 0; the dots stand at
// 3, 7 and 11, every other position is a place. The caret stands before a
// position (0 to 15).

#include <string>
#include <string_view>

namespace vekkar {

class IpMask {
public:
    static constexpr int kLength = 15;
    static constexpr char kBlank = '_';

    IpMask() { SetText(""); }

    // Fits a stored text to the mask, untested: split at the first three
    // dots into four groups, each laid into its places from the left; a
    // space, and a character no INI line can hold (NUL, CR, LF), becomes
    // the blank mark, missing places are blank, a group
    // longer than three keeps its first three. Counts as unchanged.
    void SetText(std::string_view stored);

    // The shown text, blank marks as spaces (what is saved).
    std::string Text() const;
    // The shown text, blank marks as '_'.
    const std::string& Display() const { return shown_; }

    int Caret() const { return caret_; }
    int SelectionStart() const { return selectionStart_; }
    int SelectionLength() const { return selectionLength_; }
    void SetCaret(int position);
    void Select(int start, int length);
    void SelectAll() { Select(0, kLength); }

    // Overwrites at the caret. A digit goes into the place at the caret and
    // moves it on past any dot; '.' in the first three groups moves the
    // caret to the next group. With places selected, they are blanked
    // first and a digit goes into the first of them. Gives false when the
    // character is refused (the caller beeps).
    bool Type(char c);
    void Delete();     // blanks the place at the caret, or the selected ones
    void Backspace();  // blanks the place before the caret, or the selected ones

    // Esc: a changed field gets back the text it had when it last received
    // the focus and counts as unchanged. Gives false when there was nothing
    // to undo.
    bool Escape();
    // The field received the focus: remember its text for Escape.
    void FocusReceived() { focusText_ = shown_; }

    bool Changed() const { return changed_; }
    bool Complete() const { return FirstBlank() < 0; }
    // The first place holding the blank mark, or -1.
    int FirstBlank() const;

    static bool IsPlace(int position) { return position >= 0 && position < kLength && position % 4 != 3; }

private:
    int SelectedPlaces() const;
    void BlankSelection();
    int NextPlaceFrom(int position) const;

    std::string shown_;
    std::string focusText_;
    int caret_ = 0;
    int selectionStart_ = 0;
    int selectionLength_ = 0;
    bool changed_ = false;
};

}  // namespace vekkar
