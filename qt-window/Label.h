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

// The contrast ratio of two colours (WCAG 2), and the least that text needs.
double ContrastRatio(const QColor& a, const QColor& b);
inline constexpr double kTextContrast = 4.5;

// A label drawn as a link: underlined, with the hand pointer, navy on a
// light window and the palette's own link colour on a dark one, where navy
// could not be read; a link colour that does not reach kTextContrast on
// the window's face is made lighter (darker on a light face) until it
// does. Assistive tools see it as a link.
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
