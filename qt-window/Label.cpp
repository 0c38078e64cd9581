// SPDX-License-Identifier: MIT
#include "qt-window/Label.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace vekkar {

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : TLabel(caption, parent) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    FollowPalette();
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TLinkLabel::LinkColour(const QPalette& window) {
    const QColor face = window.color(QPalette::Button);
    const QColor navy(0x00, 0x00, 0x80);
    if (face.lightness() >= 128 && ContrastRatio(navy, face) >= kTextContrast) return navy;
    // The palette's own link colour, taken towards white on a dark face
    // (black on a light one) until text in it can be read.
    const QColor link = window.color(QPalette::Link);
    const QColor far = face.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 0; step <= 20; ++step) {
        const double share = step / 20.0;
        // Whole 8-bit channels, as the screen shows them.
        const auto part = [share](int from, int to) {
            return static_cast<int>(std::lround(from + (to - from) * share));
        };
        const QColor mixed(part(link.red(), far.red()), part(link.green(), far.green()), part(link.blue(), far.blue()));
        if (ContrastRatio(mixed, face) >= kTextContrast) return mixed;
    }
    return far;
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
