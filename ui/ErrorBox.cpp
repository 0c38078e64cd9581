#include "ui/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "settings/ProgramPath.h"
#include "ui/ApplicationTitle.h"

namespace vekkar {

QString ErrorBoxMessage(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    const QString title = ApplicationTitle(QString::fromLocal8Bit(RunningProgramPath()));
    QWidget* const active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxMessage(message), QMessageBox::Ok, parent);
    box.exec();
    // Hand the window its focus back, also where the system does not.
    if (active) active->activateWindow();
}

}  // namespace vekkar
