// SPDX-License-Identifier: MIT
#pragma once
// The masked IP field: an IpMask shown in a line edit, which only feeds it
// keys. When the focus is about to leave a changed, incomplete field (Tab,
// a click on another control that takes the focus) or Enter is pressed in
// it, the field beeps, keeps the focus with the caret on its first blank
// place and shows "Invalid input value.  Use escape key to abandon
// changes" in the error box; the click or Tab does not happen.

#include <QLineEdit>
#include <initializer_list>
#include <string>

#include "window/IpMask.h"

namespace vekkar {

class MaskedIpEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedIpEdit(QWidget* parent);

    // The controls whose click would take the focus from the field: such a
    // press is held back while the field fails its check.
    void HoldBackClicksOn(std::initializer_list<QWidget*> controls);

    // The text as the mask gives it back: 15 characters, blanks as spaces.
    // Texts are 8-bit: each byte is one place, shown as its Latin-1 character.
    std::string MaskedText() const { return mask_.Text(); }
    // Fits a stored text to the mask; the field counts as unchanged.
    void SetMaskedText(const std::string& stored);

    // Throws a UserFailure ("Invalid input value.  Use escape key to
    // abandon changes") for a changed field with a blank place, after a
    // beep and with the caret put on that place.
    void Check();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the check through the error box; false when it failed.
    bool CheckBeforeLeaving();
    void TakeSelectionFromWidget();
    void Show();
    bool Type(QChar c);
    void Paste();

    IpMask mask_;
    bool returningAfterFailedCheck_ = false;
    bool leftByClick_ = false;
    bool showing_ = false;
};

}  // namespace vekkar
