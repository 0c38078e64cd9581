// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

#include "qt-window/ClickableLabel.h"

namespace vekkar {

// A label drawn as a link: underlined, with the hand pointer, in the
// colour of the windows' one link rule (window/LinkColour.h) on the
// palette's button face and link colour. Assistive tools see it as a link.
class LinkLabel : public ClickableLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, QWidget* parent);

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
