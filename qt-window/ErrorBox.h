// SPDX-License-Identifier: MIT
#pragma once
// The default error box: how a failure that leaves an event handler, or the
// handling of an input, is shown. The box bears the failure's message, the
// application title as its caption, the critical icon and one OK button;
// afterwards the program goes on as the failure left it.

#include <QString>
#include <exception>

class QWidget;

namespace vekkar {

// The message as shown: a "." is appended when the message is not empty
// and its last character's code is greater than that of ".".
QString ErrorBoxMessage(const QString& message);

// Shows the box, modal to `parent`'s window, and returns when it is closed.
void ShowErrorBox(QWidget* parent, const QString& message);

// Runs `action`; a failure that leaves it goes to the error box. Gives
// false when there was one.
template <typename Action>
bool ShowFailures(QWidget* parent, Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& failure) {
        ShowErrorBox(parent, QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        ShowErrorBox(parent, QString());
    }
    return false;
}

}  // namespace vekkar
