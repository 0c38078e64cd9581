// SPDX-License-Identifier: MIT
#include "qt-window/MaskedIpEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "qt-window/ErrorBox.h"
#include "window/Messages.h"

namespace vekkar {

MaskedIpEdit::MaskedIpEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(IpMask::kLength);
    setContextMenuPolicy(Qt::NoContextMenu);  // its undo and paste would bypass the mask
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Only the mask changes the text. An edit from elsewhere (an assistive
    // tool writing through the field's text interface) is refused, so that
    // what is shown is always what a save stores.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!showing_) Show();
    });
    Show();
}

void MaskedIpEdit::HoldBackClicksOn(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) control->installEventFilter(this);
}

void MaskedIpEdit::SetMaskedText(const std::string& stored) {
    mask_.SetText(stored);
    Show();
}

void MaskedIpEdit::Show() {
    showing_ = true;
    setText(QString::fromLatin1(mask_.Display().data(), IpMask::kLength));
    showing_ = false;
    if (mask_.SelectionLength() > 0) {
        setSelection(mask_.SelectionStart(), mask_.SelectionLength());
    } else {
        setCursorPosition(mask_.Caret());
    }
}

void MaskedIpEdit::TakeSelectionFromWidget() {
    if (hasSelectedText()) {
        mask_.Select(selectionStart(), static_cast<int>(selectedText().size()));
    } else {
        mask_.SetCaret(cursorPosition());
    }
}

void MaskedIpEdit::Check() {
    if (!mask_.Changed() || mask_.Complete()) return;
    QApplication::beep();
    mask_.SetCaret(mask_.FirstBlank());
    Show();
    throw UserFailure(kIncompleteIpMessage);
}

bool MaskedIpEdit::CheckBeforeLeaving() {
    returningAfterFailedCheck_ = true;  // the box takes the focus away for a while
    const bool passed = ShowFailures(this, [this] { Check(); });
    if (!passed) {
        setFocus(Qt::OtherFocusReason);
        mask_.SetCaret(mask_.FirstBlank());
        Show();
    }
    returningAfterFailedCheck_ = false;
    return passed;
}

bool MaskedIpEdit::Type(QChar c) {
    // Only ASCII can be a digit or a dot; anything else is refused.
    return mask_.Type(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0');
}

void MaskedIpEdit::Paste() {
    bool refused = false;
    for (const QChar c : QApplication::clipboard()->text()) refused |= !Type(c);
    if (refused) QApplication::beep();
}

void MaskedIpEdit::keyPressEvent(QKeyEvent* event) {
    TakeSelectionFromWidget();
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (!mask_.Escape()) return event->ignore();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CheckBeforeLeaving();
        return;
    } else if (key == Qt::Key_Delete) {
        mask_.Delete();
    } else if (key == Qt::Key_Backspace) {
        mask_.Backspace();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Cut)) {
        copy();
        mask_.Delete();
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
               event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::MoveToPreviousChar) ||
               event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToEndOfLine) ||
               event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar) ||
               event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectEndOfLine) ||
               key == Qt::Key_Home || key == Qt::Key_End) {
        return QLineEdit::keyPressEvent(event);  // moving and copying change no place
    } else if (event->text().size() == 1 && event->text().front().isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        if (!Type(event->text().front())) QApplication::beep();
    } else {
        return event->ignore();
    }
    Show();
    event->accept();
}

void MaskedIpEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);  // selects the whole text when entered by Tab
    if (!returningAfterFailedCheck_ && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        mask_.FocusReceived();
    }
    leftByClick_ = false;
}

void MaskedIpEdit::focusOutEvent(QFocusEvent* event) {
    // A click on another control moves the focus before the press arrives;
    // the press itself is then checked and held back (eventFilter).
    leftByClick_ = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusOutEvent(event);
}

bool MaskedIpEdit::focusNextPrevChild(bool next) {
    if (!CheckBeforeLeaving()) return true;
    return QLineEdit::focusNextPrevChild(next);
}

// A press on another control of this window that takes the focus is held
// back while the field fails its check, so that the click never happens.
bool MaskedIpEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target == this || target->window() != window() || !target->isEnabled()) return false;
    QWidget* taker = target->focusProxy() ? target->focusProxy() : target;
    if (!(taker->focusPolicy() & Qt::ClickFocus) || taker == this) return false;
    const bool leaving = hasFocus() || leftByClick_;
    leftByClick_ = false;
    if (!leaving || !mask_.Changed() || mask_.Complete()) return false;
    return !CheckBeforeLeaving();
}

}  // namespace vekkar
