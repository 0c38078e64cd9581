// SPDX-License-Identifier: MIT
#include "qt-window/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "qt-window/FieldAccessible.h"
#include "qt-window/LinkLabel.h"
#include "qt-window/MacEdit.h"
#include "qt-window/MainWindow.h"
#include "qt-window/MaskedIpEdit.h"

namespace vekkar {
namespace {

// Presents a LinkLabel to assistive tools with the Link role and one press action, which reaches
// the label's Click, so pressing it through AT-SPI does what a click does.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // The label's visible text stands in for the name only while no accessible name is set, so
        // an explicitly set name always wins.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Any action name other than press is ignored.
        if (action == pressAction()) Label()->Click();
    }

private:
    // The cast holds because the constructor only ever takes a LinkLabel.
    LinkLabel* Label() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Classes are matched by their exact meta-object name, and a null return leaves every other
    // class to Qt's defaults.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    }
    if (className == QLatin1String(MacEdit::staticMetaObject.className()) ||
        className == QLatin1String(MaskedIpEdit::staticMetaObject.className())) {
        return new FieldAccessible(static_cast<QLineEdit*>(object));
    }
    // The program's one window is a small fixed dialog, and is announced so.
    if (className == QLatin1String(MainWindow::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // The function-local static runs the lambda once, so repeated calls never install the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace vekkar
