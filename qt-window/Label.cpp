// SPDX-License-Identifier: MIT
#include "qt-window/Label.h"

#include <QEvent>

#include "window/LinkColour.h"

namespace vekkar {

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : TLabel(caption, parent) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    FollowPalette();
}

namespace {

Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) { return vekkar::ContrastRatio(ToRgb(a), ToRgb(b)); }

QColor TLinkLabel::LinkColour(const QPalette& window) {
    const Rgb colour = vekkar::LinkColour(ToRgb(window.color(QPalette::Button)), ToRgb(window.color(QPalette::Link)));
    return QColor(colour.red, colour.green, colour.blue);
}

void TLinkLabel::FollowPalette() {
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

void TLinkLabel::changeEvent(QEvent* event) {
    TLabel::changeEvent(event);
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
