// SPDX-License-Identifier: MIT
#include "window/IpMask.h"

#include <algorithm>

namespace vekkar {
namespace {

// Each group has three places, so place i of group g stands at position g * 4 + i, and the dots
// fall at 3, 7 and 11.
constexpr int kGroupLength = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void IpMask::SetText(std::string_view stored) {
    shown_ = "___.___.___.___";
    for (int group = 0; group < 4; ++group) {
        std::string_view part = stored;
        if (group < 3) {
            const std::size_t dot = stored.find('.');
            part = stored.substr(0, dot);
            // With fewer than three dots, `stored` runs out and later groups stay blank. The
            // fourth group takes all that remains, further dots included.
            stored = dot == std::string_view::npos ? std::string_view() : stored.substr(dot + 1);
        }
        for (int i = 0; i < kGroupLength && i < static_cast<int>(part.size()); ++i) {
            const char c = part[static_cast<std::size_t>(i)];
            // A character no INI line can hold (NUL, CR, LF) is blank too,
            // so that what was read can always be saved again.
            const bool blank = c == ' ' || c == '\0' || c == '\r' || c == '\n';
            shown_[static_cast<std::size_t>(group * 4 + i)] = blank ? kBlank : c;
        }
    }
    // Escape returns to this text until the field next receives the focus.
    focusText_ = shown_;
    changed_ = false;
    caret_ = 0;
    selectionStart_ = 0;
    selectionLength_ = 0;
}

std::string IpMask::Text() const {
    std::string text = shown_;
    // The text above is saved as "192.168.1  .20 ".
    std::replace(text.begin(), text.end(), kBlank, ' ');
    return text;
}

void IpMask::SetCaret(int position) {
    // Any position is clamped to 0..15, and the selection collapses to the caret.
    caret_ = std::clamp(position, 0, kLength);
    selectionStart_ = caret_;
    selectionLength_ = 0;
}

void IpMask::Select(int start, int length) {
    start = std::clamp(start, 0, kLength);
    selectionStart_ = start;
    // The length is clamped to what remains, with the caret at the selection's end: Select(10, 20)
    // gives a length of 5 and a caret at 15.
    selectionLength_ = std::clamp(length, 0, kLength - start);
    caret_ = start + selectionLength_;
}

// Only places count, so a selection covering just a dot counts as 0, and Type, Delete and
// Backspace treat it as no selection.
int IpMask::SelectedPlaces() const {
    int places = 0;
    for (int p = selectionStart_; p < selectionStart_ + selectionLength_; ++p) places += IsPlace(p) ? 1 : 0;
    return places;
}

// Dots are left alone. The field counts as changed even where the places were already blank.
void IpMask::BlankSelection() {
    for (int p = selectionStart_; p < selectionStart_ + selectionLength_; ++p) {
        if (IsPlace(p)) shown_[static_cast<std::size_t>(p)] = kBlank;
    }
    changed_ = true;
    SetCaret(selectionStart_);
}

// Returns kLength where no place is left.
int IpMask::NextPlaceFrom(int position) const {
    while (position < kLength && !IsPlace(position)) ++position;
    return position;
}

// Where the character is not a digit, the blanked selection stays blank though false is returned.
bool IpMask::Type(char c) {
    if (SelectedPlaces() > 0) {
        BlankSelection();
        if (!IsDigit(c)) return false;
    } else {
        // Drops a selection that holds no places.
        SetCaret(caret_);
    }

    if (IsDigit(c)) {
        // A caret before a dot skips it: a caret at 3 writes at 4. After position 14 the caret
        // stands at 15, and any further digit is refused.
        const int place = NextPlaceFrom(caret_);
        if (place >= kLength) return false;
        shown_[static_cast<std::size_t>(place)] = c;
        changed_ = true;
        SetCaret(NextPlaceFrom(place + 1));
        return true;
    }
    if (c == '.') {
        // The cap at 3 covers a caret at 15. A caret at 6 is in group 1 and moves to 8.
        const int group = std::min(caret_ / 4, 3);
        if (group == 3) return false;
        SetCaret((group + 1) * 4);
        return true;
    }
    return false;
}

void IpMask::Delete() {
    if (SelectedPlaces() > 0) return BlankSelection();
    SetCaret(caret_);
    // Nothing happens at a dot or at 15, and the caret does not move.
    if (!IsPlace(caret_)) return;
    shown_[static_cast<std::size_t>(caret_)] = kBlank;
    changed_ = true;
}

void IpMask::Backspace() {
    if (SelectedPlaces() > 0) return BlankSelection();
    int place = caret_ - 1;
    while (place >= 0 && !IsPlace(place)) --place;
    if (place < 0) return SetCaret(caret_);
    shown_[static_cast<std::size_t>(place)] = kBlank;
    changed_ = true;
    SetCaret(place);
}

// Restores the text saved by SetText or FocusReceived, and only where something changed since
// then.
bool IpMask::Escape() {
    if (!changed_) return false;
    shown_ = focusText_;
    changed_ = false;
    SetCaret(0);
    return true;
}

// Only places are scanned, so any non-blank character, even one SetText laid in from a stored
// text, counts as filled for Complete.
int IpMask::FirstBlank() const {
    for (int p = 0; p < kLength; ++p) {
        if (IsPlace(p) && shown_[static_cast<std::size_t>(p)] == kBlank) return p;
    }
    return -1;
}

}  // namespace vekkar
