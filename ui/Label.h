#pragma once
// A text label that never takes the focus. Its click fires when the left
// button, pressed on it, is released over it.

#include <QLabel>
#include <QMouseEvent>

namespace vekkar {

class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) { setFocusPolicy(Qt::NoFocus); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressed_ = true;
        QLabel::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton) pressed_ = false;
        QLabel::mouseReleaseEvent(event);
        if (click) emit clicked();
    }

private:
    bool pressed_ = false;
};

}  // namespace vekkar
