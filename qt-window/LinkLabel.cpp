// SPDX-License-Identifier: MIT
#include "qt-window/LinkLabel.h"

#include <QEvent>

#include "window/LinkColour.h"

namespace vekkar {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : ClickableLabel(caption, parent) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    FollowPalette();
}

namespace {

Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

}  // namespace

QColor LinkLabel::LinkColour(const QPalette& window) {
    const Rgb colour = vekkar::LinkColour(ToRgb(window.color(QPalette::Button)), ToRgb(window.color(QPalette::Link)));
    return QColor(colour.red, colour.green, colour.blue);
}

void LinkLabel::FollowPalette() {
    following_ = true;  // setPalette below sends a change of its own
    const QPalette window = parentWidget() ? parentWidget()->palette() : palette();
    QPalette own = palette();
    own.setColor(QPalette::Link, LinkColour(window));
    setPalette(own);
    // Drawn in the link role: on the window's button-face background a
    // label would otherwise take the button's text colour.
    setForegroundRole(QPalette::Link);
    following_ = false;
}

void LinkLabel::changeEvent(QEvent* event) {
    ClickableLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && !following_) {
        FollowPalette();
    }
}

}  // namespace vekkar
