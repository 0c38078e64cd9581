// SPDX-License-Identifier: MIT
#include "qt-window/FieldAccessible.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "qt-window/MacEdit.h"
#include "settings/IniText.h"

namespace vekkar {
namespace {

// 0: a blank, 1: a letter or digit, 2: anything else. A word is a run of
// one class; a surrogate pair counts with the letters.
int CharacterClass(QChar c) {
    if (c.isSpace()) return 0;
    if (c.isLetterOrNumber() || c.isSurrogate() || c == u'_') return 1;
    return 2;
}

// One character, or a surrogate pair, at `offset`.
void CharacterAt(const QString& text, int offset, int& start, int& end) {
    start = offset;
    // An offset on the low half of a surrogate pair steps back to its high half, so a query in the
    // middle of a pair answers the whole pair; the bounds check keeps both reads inside the text.
    if (start > 0 && start < text.size() && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) --start;
    end = start + 1;
    // The unit grows to two units only when it starts on a high half followed by a low half; a
    // lone surrogate is a unit of one.
    if (end < text.size() && text[start].isHighSurrogate() && text[end].isLowSurrogate()) ++end;
}

}  // namespace

void TextUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int& start, int& end) {
    const int length = static_cast<int>(text.size());
    // Offsets from outside are clamped first, so -5 reads as 0, and 99 in a 10-character text
    // reads as 10.
    offset = ClampOffset(offset, length);
    if (length == 0) {
        start = end = 0;
        return;
    }
    // At the end of the text the unit examined is the last character's: for "ab" and offset 2, at
    // is 1.
    const int at = offset == length ? length - 1 : offset;
    switch (boundary) {
        case QAccessible::CharBoundary:
            // A character query at the end answers the empty range [length, length), not the last
            // character as the other boundaries do.
            if (offset == length) {
                start = end = length;
                return;
            }
            CharacterAt(text, at, start, end);
            return;
        case QAccessible::WordBoundary: {
            // The word grows both ways from at over characters of the same class: in "aa bb",
            // offset 1 gives [0, 2) and offset 2 gives the blank [2, 3).
            const int kind = CharacterClass(text[at]);
            start = at;
            while (start > 0 && CharacterClass(text[start - 1]) == kind) --start;
            end = at + 1;
            while (end < length && CharacterClass(text[end]) == kind) ++end;
            return;
        }
        default:  // one line, one sentence, one paragraph: the whole text
            start = 0;
            end = length;
            return;
    }
}

FieldAccessible::FieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Hands out the text and editable-text interfaces this object implements itself; any other
    // type gets the widget's own answer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString FieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(t);
}

void FieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    // Setting the value replaces the whole text through Edit, so it passes the same checks as any
    // outside edit, and a field that is not a MacEdit ignores it.
    Edit(0, characterCount(), text);
}

QAccessible::State FieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // editable follows the read-only flag, while selectableText stays set because selection and
    // caret calls work on read-only fields too.
    state.editable = !Field()->isReadOnly();
    state.selectableText = true;
    return state;
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Only selection 0 exists; when there is no selection, both offsets stay 0.
    if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
    *startOffset = Field()->selectionStart();
    *endOffset = Field()->selectionEnd();
}

int FieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

void FieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Field()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int start = ClampOffset(startOffset, characterCount());
    const int end = ClampOffset(endOffset, characterCount());
    // When end is before start the length is negative, and QLineEdit then selects backward from
    // start.
    Field()->setSelection(start, end - start);
}

int FieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void FieldAccessible::setCursorPosition(int position) {
    Field()->setCursorPosition(ClampOffset(position, characterCount()));
}

QString FieldAccessible::text(int startOffset, int endOffset) const {
    const QString all = Field()->text();
    const int start = ClampOffset(startOffset, all.size());
    // -1 for the end means "to the end", as AT-SPI asks.
    const int end = endOffset < 0 ? static_cast<int>(all.size()) : ClampOffset(endOffset, all.size());
    // A reversed range such as (5, 2) yields an empty string instead of a negative length.
    return start < end ? all.mid(start, end - start) : QString();
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                      int* endOffset) const {
    const QString all = Field()->text();
    // NoBoundary answers the whole text whatever the offset, without going through TextUnitAt.
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = static_cast<int>(all.size());
        return all;
    }
    TextUnitAt(all, offset, boundaryType, *startOffset, *endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
    const QString all = Field()->text();
    int start = 0;
    int end = 0;
    TextUnitAt(all, offset, boundaryType, start, end);
    // At the end of the text, a character query's unit starts at the end, so the unit before it is
    // the last character: in "ab" at offset 2 the answer is "b" at [1, 2).
    if (boundaryType == QAccessible::CharBoundary && ClampOffset(offset, all.size()) == all.size()) start = end;
    // A unit starting at 0 has nothing before it, so the answer is the empty range [0, 0).
    if (start == 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = 0;
        return {};
    }
    // The unit before is the one holding the character just before this unit's start.
    TextUnitAt(all, start - 1, boundaryType, *startOffset, *endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    const QString all = Field()->text();
    const int length = static_cast<int>(all.size());
    int start = 0;
    int end = 0;
    TextUnitAt(all, offset, boundaryType, start, end);
    // When this unit reaches the end there is nothing after it, and the empty range is placed at
    // the end of the text.
    if (end >= length || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = length;
        return {};
    }
    // The unit after starts at this unit's end: in "aa bb" at offset 0, the word [0, 2) is
    // followed by the blank [2, 3).
    TextUnitAt(all, end, boundaryType, *startOffset, *endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
}

int FieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

namespace {

// Counts calls to characterRect and rangeRect; it is read only through TextMeasurements.
int measurements = 0;

}  // namespace

int FieldAccessible::TextMeasurements() { return measurements; }

QRect FieldAccessible::characterRect(int offset) const {
    ++measurements;
    QLineEdit* field = Field();
    const QString all = field->text();
    int start = 0;
    int end = 0;
    // Taking the character unit means an offset inside a surrogate pair measures the whole pair,
    // and an offset at the end gives a zero-width box there.
    TextUnitAt(all, offset, QAccessible::CharBoundary, start, end);
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QFontMetrics metrics = field->fontMetrics();
    // Where the caret would stand before the character, as the field draws it.
    const int x = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() +
                  metrics.horizontalAdvance(all.left(start)) -
                  metrics.horizontalAdvance(all.left(field->cursorPosition()));
    // The box is as tall as the contents rectangle and as wide as the unit's advance, and is then
    // mapped to global coordinates.
    const QRect local(x, contents.top(), metrics.horizontalAdvance(all.mid(start, end - start)), contents.height());
    return QRect(field->mapToGlobal(local.topLeft()), local.size());
}

QRect FieldAccessible::rangeRect(int start, int end) const {
    ++measurements;
    QLineEdit* field = Field();
    const QString all = field->text();
    start = ClampOffset(start, all.size());
    end = ClampOffset(end, all.size());
    // Both ends are clamped before the comparison, so (5, 2), or a range wholly past the end of
    // the text, gives an empty rectangle.
    if (start >= end) return {};
    // Placed as characterRect places each character, from the caret as the
    // field draws it: the range runs from its first character's left edge
    // to where the character after it would begin.
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QFontMetrics metrics = field->fontMetrics();
    const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                      metrics.horizontalAdvance(all.left(field->cursorPosition()));
    const int left = caret + metrics.horizontalAdvance(all.left(start));
    const int right = caret + metrics.horizontalAdvance(all.left(end));
    // A range whose characters take no advance still gets a box one pixel wide.
    const QRect local(left, contents.top(), std::max(1, right - left), contents.height());
    return QRect(field->mapToGlobal(local.topLeft()), local.size());
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
    // The point arrives in global coordinates and is mapped into the field's own before the
    // nearest caret position is looked up.
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    (void)endIndex;
    // Scrolling is done by moving the caret, clamped by setCursorPosition; the line edit keeps its
    // caret in view.
    setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    // No attributes are reported, and the one empty run covers the whole text.
    return {};
}

// All three edits go through Edit: a delete is a replacement by nothing, and an insert is a
// replacement of an empty range.
void FieldAccessible::deleteText(int startOffset, int endOffset) { Edit(startOffset, endOffset, QString()); }

void FieldAccessible::insertText(int offset, const QString& text) { Edit(offset, offset, text); }

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Edit(startOffset, endOffset, text);
}

// Only the MAC field takes edits from outside, and only within its bound;
// the offsets are clamped before anything is made of them, and rounded
// out to whole characters, so that no edit leaves half a surrogate pair.
void FieldAccessible::Edit(int startOffset, int endOffset, const QString& text) {
    // Any field that is not a MacEdit makes field null, and the edit is then dropped below.
    auto* field = qobject_cast<MacEdit*>(Field());
    // More UTF-16 units than the bound has bytes can never fit: refused
    // before anything is copied, so a huge edit costs no more than its message.
    if (static_cast<std::size_t>(text.size()) > kMaxIniValueLength) return;
    // Text holding a lone surrogate is refused, so an edit cannot bring half a pair into the
    // field.
    if (!field || field->isReadOnly() || !QStringView(text).isValidUtf16()) return;
    const QString old = field->text();
    const auto inPair = [&](int offset) {
        return offset > 0 && offset < old.size() && old[offset].isLowSurrogate() && old[offset - 1].isHighSurrogate();
    };
    int start = ClampOffset(startOffset, old.size());
    // A reversed range collapses to an insert at its start: (5, 2) is edited as (5, 5).
    int end = std::max(start, ClampOffset(endOffset, old.size()));
    const bool insert = start == end;
    if (inPair(start)) --start;
    // insert is decided before rounding, so an empty range keeps its end on the moved start
    // instead of rounding out past the pair.
    if (insert) end = start;  // an insert inside a pair goes before it
    // An end on a low half moves past it: in a text of a, a pair's two halves, and b, replacing
    // [0, 2) replaces [0, 3).
    if (inPair(end)) ++end;
    const QString edited = old.left(start) + text + old.mid(end);
    // The whole edited text is checked against the field's bound, and an edit that would not fit
    // changes nothing.
    if (!field->Fits(edited)) return;
    field->setText(edited);
    // The caret goes after the inserted text: inserting "ab" at 3 leaves it at 5.
    field->setCursorPosition(static_cast<int>(start + text.size()));
}

}  // namespace vekkar
