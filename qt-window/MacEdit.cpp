// SPDX-License-Identifier: MIT
#include "qt-window/MacEdit.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "qt-window/ByteLimitValidator.h"
#include "qt-window/ByteText.h"

namespace vekkar {
namespace {

constexpr int kLineEditMargin = 2;  // QLineEdit's own, each side of the text

}  // namespace

MacEdit::MacEdit(std::size_t maxBytes, QWidget* parent) : QLineEdit(parent), maxBytes_(maxBytes) {
    // A byte is at least a character: the length cuts a huge paste cheaply.
    setMaxLength(static_cast<int>(maxBytes));
    // The validator cuts what is typed or pasted to the byte bound, while the maximum length above
    // only stops a paste far too long to be worth counting, since each character takes at least
    // one byte.
    setValidator(new ByteLimitValidator(maxBytes, this));
    // Changes the validator never sees, such as setText, are caught here after the fact.
    connect(this, &QLineEdit::textChanged, this, &MacEdit::HoldBound);
    FitMac();
}

bool MacEdit::Fits(const QString& text) const { return ByteLength(text) <= maxBytes_; }

void MacEdit::HoldBound() {
    // Only a text within the bound becomes the one to fall back to; lastFitting_ starts empty, so
    // a first text that does not fit is replaced by an empty field.
    if (Fits(text())) {
        lastFitting_ = text();
        return;
    }
    // With signals blocked, the restoring setText emits no textChanged, so HoldBound is not
    // re-entered and no listener ever sees the over-long text.
    const QSignalBlocker quiet(this);
    setText(lastFitting_);
}

void MacEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Both events change the metrics FitMac measures, so the margins are computed again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) FitMac();
}

void MacEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    FitMac();
}

void MacEdit::FitMac() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QFontMetrics metrics = fontMetrics();
    int widestDigit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEFabcdef"))
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(c));
    const int separator = std::max(metrics.horizontalAdvance(u':'), metrics.horizontalAdvance(u'-'));
    // Twelve hex digits and five separators make up the 17 characters, each counted at the widest
    // advance.
    const int needed = 12 * widestDigit + 5 * separator;
    const int room = contents.width() - 2 * kLineEditMargin;
    const int padding = std::max(0, (width() - contents.width()) / 2 - frame - 1);
    // Half the shortfall per side, rounded up: needing 100 with room 94 gives 3, cut to the
    // padding if that is 2; no shortfall gives 0. Negative margins widen the text area into the
    // padding.
    const int back = std::clamp((needed - room + 1) / 2, 0, padding);
    setTextMargins(-back, 0, -back, 0);
}

}  // namespace vekkar
