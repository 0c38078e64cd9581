// SPDX-License-Identifier: MIT
#include "qt-window/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "base/ProgramPath.h"
#include "qt-window/ApplicationTitle.h"
#include "window/WindowRules.h"

namespace vekkar {

QString ErrorBoxMessage(const QString& message) {
    return QString::fromStdU16String(ErrorBoxMessage(std::u16string_view(reinterpret_cast<const char16_t*>(message.utf16()), static_cast<std::size_t>(message.size()))));
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    // Where the system does not tell the program's path, its installed name.
    const std::string& program = RunningProgramPath();
    const QString title = ApplicationTitle(program.empty() ? QStringLiteral("vekkar") : QString::fromLocal8Bit(program));
    // The box runs an event loop of its own, in which that window may go.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxMessage(message), QMessageBox::Ok, parent);
    box.exec();
    // Hand the window its focus back, also where the system does not.
    if (active) active->activateWindow();
}

}  // namespace vekkar
