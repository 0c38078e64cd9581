// SPDX-License-Identifier: MIT
#pragma once
// The MAC field: a line edit that shows a whole MAC in the usual notation
// (17 characters) within its fixed width, under any style. Where a style's
// padding leaves too little room, the text takes some of that padding
// back, never more than the padding itself.
//
// Its text is held to a number of bytes whatever changes it: typing and
// pasting are cut to fit (ByteLimitValidator), and any other change that
// would pass the bound is put back, so that what a save stores is what the
// next start shows.

#include <QLineEdit>

namespace vekkar {

class MacEdit : public QLineEdit {
    Q_OBJECT
public:
    MacEdit(std::size_t maxBytes, QWidget* parent);

    // True when `text` fits the field's bound.
    bool Fits(const QString& text) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitMac();
    void HoldBound();

    std::size_t maxBytes_;
    QString lastFitting_;
};

}  // namespace vekkar
