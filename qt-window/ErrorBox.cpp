#include "qt-window/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "base/ProgramPath.h"
#include "qt-window/ApplicationTitle.h"

namespace vekkar {

QString ErrorBoxMessage(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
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
