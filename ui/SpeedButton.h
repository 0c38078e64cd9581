#pragma once
// A flat picture button that answers the mouse only: it never takes the
// focus, so a click leaves the focus where it was.

#include <QIcon>
#include <QToolButton>

namespace vekkar {

class TSpeedButton : public QToolButton {
public:
    TSpeedButton(const QIcon& glyph, QWidget* parent) : QToolButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setIcon(glyph);
        setIconSize(QSize(18, 18));
        setAutoRaise(false);
    }
};

}  // namespace vekkar
