#pragma once
// The MAC field: a line edit that shows a whole MAC in the usual notation
// (17 characters) within its fixed width, under any style. Where a style's
// padding leaves too little room, the text takes some of that padding
// back, never more than the padding itself.

#include <QLineEdit>

namespace vekkar {

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent) : QLineEdit(parent) { FitMac(); }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitMac();
};

}  // namespace vekkar
