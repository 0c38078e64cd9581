// SPDX-License-Identifier: MIT
#pragma once
// A push button that is never a default button: Enter presses it only
// while it has the focus, like Space.

#include <QKeyEvent>
#include <QPushButton>

namespace vekkar {

class NonDefaultButton : public QPushButton {
    Q_OBJECT
public:
    explicit NonDefaultButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (!event->isAutoRepeat()) click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace vekkar
