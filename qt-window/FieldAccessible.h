// SPDX-License-Identifier: MIT
#pragma once
// What assistive tools read and write in the two fields: a text interface
// of our own over the line edit, which answers character, word, line and
// sentence queries at every offset, clamps offsets that come from outside
// to the text, and hands edits to the field only where the field takes
// them (the MAC field within its bound; the masked IP field never, as
// only typing goes through its mask).

#include <QAccessibleWidget>
#include <QLineEdit>

namespace vekkar {

// Where `offset` lands in a text of `length` characters.
inline int ClampOffset(int offset, qsizetype length) {
    return offset < 0 ? 0 : (offset > length ? static_cast<int>(length) : offset);
}

// The range [start, end) of the unit of `boundary` at `offset` in a
// one-line text; at the end of the text, the last unit. Lines, sentences
// and paragraphs are the whole text.
void TextUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int& start, int& end);

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* field);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    // The union of the boxes of the characters in [start, end), both
    // clamped to the text, measured once however long the range: what
    // GetRangeExtents asks (characterRect measures the text anew for each
    // offset). An empty rectangle for an empty range.
    QRect rangeRect(int start, int end) const;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // How many times the text was laid out or measured, for the tests'
    // bound on a range's cost.
    static int TextMeasurements();

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
    void Edit(int startOffset, int endOffset, const QString& text);
};

}  // namespace vekkar
