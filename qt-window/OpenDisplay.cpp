// SPDX-License-Identifier: MIT
#include "qt-window/OpenDisplay.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/DiagnosticLine.h"
#include "qt-window/DisplayProbe.h"

namespace vekkar {
namespace {

// QMessageLogContext cannot be copied; its strings are Qt's static ones,
// alive for the whole run.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// Qt's start runs on this thread alone, before any other exists.
std::vector<HeldMessage>* heldMessages = nullptr;
std::optional<int> quietExit;

std::string Described(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::string(name) + " unset";
    return std::string(name) + "=\"" + value + '"';
}

// Holds Qt's messages while the platform starts: a failed start would
// otherwise print its warnings and then abort.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        if (quietExit) ::_exit(*quietExit);
        WriteDiagnosticLine("cannot open the display", Described("DISPLAY") + ", " + Described("WAYLAND_DISPLAY"));
        ::_exit(1);
    }
    heldMessages->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, std::optional<int> quietStatus) {
    quietExit = quietStatus;
    // Qt would wait for ever on a display that accepts and never answers.
    if (const auto unanswered = UnansweredDisplay(DisplayQtWouldUse())) {
        if (quietExit) ::_exit(*quietExit);
        WriteDiagnosticLine("cannot open the display", *unanswered);
        ::_exit(1);
    }
    std::vector<HeldMessage> held;
    heldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    for (const HeldMessage& m : held) {
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    }
    return application;
}

}  // namespace vekkar
