// SPDX-License-Identifier: MIT
#pragma once
// A text label that never takes the focus. Its click fires when the left
// button, pressed on it, is released over it.

#include <QLabel>
#include <QMouseEvent>

namespace vekkar {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    ClickableLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) { setFocusPolicy(Qt::NoFocus); }

    // What a click does; also the press action offered to assistive tools.
    void Click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressed_ = true;
        QLabel::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton) pressed_ = false;
        QLabel::mouseReleaseEvent(event);
        if (click) Click();
    }

private:
    bool pressed_ = false;
};

}  // namespace vekkar
