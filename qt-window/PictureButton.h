// SPDX-License-Identifier: MIT
#pragma once
// A flat picture button that answers the mouse only: it never takes the
// focus, so a click leaves the focus where it was. Its name (and tooltip)
// is what assistive tools read for the picture.

#include <QEvent>
#include <QIcon>
#include <QToolButton>

#include "window/Layout.h"

namespace vekkar {

class PictureButton : public QToolButton {
    Q_OBJECT
public:
    using Glyph = QIcon (*)(const QPalette&);

    PictureButton(Glyph glyph, const QString& name, QWidget* parent) : QToolButton(parent), glyph_(glyph) {
        setFocusPolicy(Qt::NoFocus);
        setIconSize(QSize(layout::kGlyphSize, layout::kGlyphSize));
        setAutoRaise(false);
        setAccessibleName(name);
        setToolTip(name);
        setIcon(glyph_(palette()));
    }

protected:
    // The picture's greys follow the palette.
    void changeEvent(QEvent* event) override {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) setIcon(glyph_(palette()));
    }

private:
    Glyph glyph_;
};

}  // namespace vekkar
