// SPDX-License-Identifier: MIT
#pragma once
// The default error box: how a failure that leaves an event handler, or the
// handling of an input, is shown. The box bears the failure's message, the
// application title as its caption, the critical icon and one OK button;
// afterwards the program goes on as the failure left it.

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

#include "window/Messages.h"

class QWidget;

namespace vekkar {

// The message as shown: a "." is appended when the message is not empty
// and its last character's code is greater than that of ".".
QString ErrorBoxMessage(const QString& message);

// The reason under it, as a sentence (ReasonLine of window/ErrorBoxRules.h).
QString ReasonLine(const QString& reason);

// What a box shows.
struct ErrorBoxContent {
    QString title;
    QString text;
    QString detail;  // under the text, where not empty (Qt's informative text)
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Takes the place of the real box while set (tests set one; an empty
// function puts the real box back).
void SetErrorBoxStandIn(std::function<void(const ErrorBoxContent&)> standIn);

// Shows the box, modal to `parent`'s window, and returns when it is closed;
// `detail`, where not empty, stands under the message as it is.
void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail = {});

// True while a box is open (its stand-in's call included): WakeOnLan and
// Save do nothing then, so that an assistive tool pressing them from
// outside cannot open a box inside the box.
bool ErrorBoxIsOpen();

// Runs `action`; a failure that leaves it goes to the error box. Gives
// false when there was one.
template <typename Action>
bool ShowFailures(QWidget* parent, Action&& action) {
    return RunShowingFailures(std::forward<Action>(action),
                              [parent](const std::string& message, const std::string& detail) {
                                  ShowErrorBox(parent, QString::fromStdString(message), QString::fromStdString(detail));
                              });
}

}  // namespace vekkar
