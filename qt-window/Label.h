// SPDX-License-Identifier: MIT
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

// The contrast ratio of two colours (WCAG 2; see window/LinkColour.h).
double ContrastRatio(const QColor& a, const QColor& b);

// A label drawn as a link: underlined, with the hand pointer, in the
// colour of the windows' one link rule (window/LinkColour.h) on the
// palette's button face and link colour. Assistive tools see it as a link.
class TLinkLabel : public TLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& caption, QWidget* parent);

    // The colour its text is drawn in on `window`'s palette, whose
    // button-face colour is the background.
    static QColor LinkColour(const QPalette& window);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FollowPalette();
    bool following_ = false;
};

}  // namespace vekkar
