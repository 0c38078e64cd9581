// SPDX-License-Identifier: MIT
#include "qt-window/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "base/ProgramPathSeam.h"
#include "qt-window/ApplicationTitle.h"
#include "window/ErrorBoxRules.h"
#include "window/Messages.h"

namespace vekkar {

QString ErrorBoxMessage(const QString& message) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(message.utf16()),
                                   static_cast<std::size_t>(message.size()));
    return QString::fromStdU16String(ErrorBoxMessage(text));
}

QString ReasonLine(const QString& reason) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(reason.utf16()),
                                   static_cast<std::size_t>(reason.size()));
    return QString::fromStdU16String(ReasonLine(text));
}

namespace {

std::function<void(const ErrorBoxContent&)>& StandIn() {
    static std::function<void(const ErrorBoxContent&)> standIn;
    return standIn;
}

bool boxOpen = false;

}  // namespace

bool ErrorBoxIsOpen() { return boxOpen; }

void SetErrorBoxStandIn(std::function<void(const ErrorBoxContent&)> standIn) { StandIn() = std::move(standIn); }

void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail) {
    // Where the system does not tell the program's path, its installed name.
    const std::string& program = RunningProgramPath();
    const QString title =
        ApplicationTitle(QString::fromStdString(program.empty() ? std::string(kInstalledProgramName) : program));
    boxOpen = true;
    const std::unique_ptr<bool, void (*)(bool*)> closed(&boxOpen, [](bool* open) { *open = false; });
    const QString reason = detail.isEmpty() ? detail : ReasonLine(detail);
    if (StandIn()) return StandIn()({title, ErrorBoxMessage(message), reason, QMessageBox::Critical, QMessageBox::Ok});
    // The box runs an event loop of its own, in which that window may go.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxMessage(message), QMessageBox::Ok, parent);
    if (!reason.isEmpty()) box.setInformativeText(reason);
    box.exec();
    // Hand the window its focus back, also where the system does not.
    if (active) active->activateWindow();
}

}  // namespace vekkar
