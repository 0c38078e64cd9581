// SPDX-License-Identifier: MIT
#include "qt-window/AtSpiGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

#include <dlfcn.h>
#include <QDBusError>
#include <algorithm>
#include <optional>
#include <string_view>

#include "base/DiagnosticLine.h"
#include "qt-window/AtSpiCallCheck.h"
#include "qt-window/FieldAccessible.h"
#include "settings/IniText.h"

namespace vekkar {
namespace {

// The bridge's names on the bus: its connection, and the path under which
// every accessible object lies ("<path>/root", "<path>/<unique id>").
const QString kConnection = QStringLiteral("a11y");
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kTextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString kEditableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");
enum CoordinateType : uint { kScreen = 0, kWindow = 1, kParent = 2 };

// The object at one of the bridge's paths: the application ("root"), or
// an accessible object by its id; null for any other path.
QAccessibleInterface* InterfaceAt(const QString& path) {
    if (!path.startsWith(kAccessiblePath + QLatin1Char('/'))) return nullptr;
    const QString name = path.mid(kAccessiblePath.size() + 1);
    if (name == QLatin1String("root")) return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    bool ok = false;
    const QAccessible::Id id = name.toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// What a client's coordinates are relative to, as the bridge reckons it.
QPoint Origin(QAccessibleInterface* object, uint coordinates) {
    QAccessibleInterface* upper = nullptr;
    if (coordinates == kWindow) {
        upper = object;
        while (upper && upper->role() != QAccessible::Dialog && upper->role() != QAccessible::Window) {
            upper = upper->parent();
        }
    } else if (coordinates == kParent) {
        upper = object->parent();
    }
    return upper ? upper->rect().topLeft() : QPoint();
}

class Guard : public QDBusVirtualObject {
    Q_OBJECT

public:
    Guard(QDBusVirtualObject* bridge, QObject* parent) : QDBusVirtualObject(parent), bridge_(bridge) {}

    // Deny by default: a call reaches the bridge only where RefusalOf lets
    // it through; the two calls whose cost the client sets are answered here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!bridge_) return false;
        QAccessibleInterface* object = InterfaceAt(message.path());
        if (!object || !object->isValid()) {
            return connection.send(message.createErrorReply(
                QDBusError::UnknownObject, QStringLiteral("no accessible object at %1").arg(message.path())));
        }
        if (auto refusal = RefusalOf(message, *object, InterfacesIn(bridge_->introspect(message.path())))) {
            return connection.send(message.createErrorReply(refusal->type, refusal->why));
        }
        switch (AnswerOf(message)) {
            case Answer::Program:
                if (message.interface() == kTextInterface) return RangeExtents(object, message, connection);
                return InsertText(object, message, connection);
            case Answer::BridgeWithoutReply:
                bridge_->handleMessage(message, connection);
                return connection.send(message.createReply());
            case Answer::Bridge: return bridge_->handleMessage(message, connection);
            case Answer::Refused: break;  // RefusalOf refused it already
        }
        return false;
    }

    QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

private:
    // The union of the characters' boxes from start to end, as the bridge
    // answers, with both offsets clamped to the text first.
    static bool RangeExtents(QAccessibleInterface* object, const QDBusMessage& message,
                             const QDBusConnection& connection) {
        QAccessibleTextInterface* text = object->textInterface();
        const uint coordinates = message.arguments().at(2).toUInt();
        if (!text || coordinates > kParent) return false;
        const int count = text->characterCount();
        const int start = std::clamp(message.arguments().at(0).toInt(), 0, count);
        const int requestedEnd = message.arguments().at(1).toInt();
        const int end = requestedEnd == -1 ? count : std::clamp(requestedEnd, 0, count);
        QList<QVariant> extents{-1, -1, 0, 0};
        if (start < end) {
            // The fields measure their text once for the whole range.
            QRect box;
            if (const auto* field = dynamic_cast<const FieldAccessible*>(object)) {
                box = field->rangeRect(start, end);
            } else {
                box = text->characterRect(start);
                for (int i = start + 1; i <= end; ++i) box |= text->characterRect(i);
            }
            box.translate(-Origin(object, coordinates));
            extents = {box.x(), box.y(), box.width(), box.height()};
        }
        return connection.send(message.createReply(extents));
    }

    // The first `length` units of the text, where there are that many and
    // no more than a settings value can hold; anything else is refused
    // before a byte of it is copied.
    static bool InsertText(QAccessibleInterface* object, const QDBusMessage& message,
                           const QDBusConnection& connection) {
        QAccessibleEditableTextInterface* editable = object->editableTextInterface();
        const QString inserted = message.arguments().at(1).toString();
        const int length = message.arguments().at(2).toInt();
        const bool taken = editable && length >= 0 && length <= inserted.size() &&
                           static_cast<std::size_t>(length) <= kMaxIniValueLength;
        if (taken) editable->insertText(message.arguments().at(0).toInt(), inserted.left(length));
        return connection.send(message.createReply(taken));
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// libdbus stops reading a connection while the messages it has handed out
// and not yet freed hold more than its limit (63 MiB by default), and
// re-enables reading from the thread that frees them; Qt's socket notifier
// lives on its D-Bus thread and cannot be re-enabled from there, so one
// message that large would cut the window off the bus for good. The bus
// carries no message over 128 MiB, so a limit above that is never reached
// by one message.
constexpr long kReceivedSizeLimit = 512L * 1024 * 1024;

void LetTheBusConnectionHoldMore(const QDBusConnection& bus) {
    using SetMaxReceivedSize = void (*)(void*, long);
    const auto set = reinterpret_cast<SetMaxReceivedSize>(dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    if (set && bus.internalPointer()) {
        set(bus.internalPointer(), kReceivedSizeLimit);
    } else {
        WriteDiagnosticLine("accessibility",
                            "libdbus was not found; a message of 63 MiB would stop the bus connection");
    }
}

void PutGuardInFront() {
    static bool done = false;
    if (done) return;
    QDBusConnection bus(kConnection);
    if (!bus.isConnected()) return;  // not on the bus yet: the next activation tries again
    done = true;
    LetTheBusConnectionHoldMore(bus);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kAccessiblePath));
    if (!bridge) {
        WriteDiagnosticLine("accessibility",
                            "Qt's AT-SPI bridge was not found; its range and insert calls stay unguarded");
        return;
    }
    bus.unregisterObject(kAccessiblePath, QDBusConnection::UnregisterNode);
    auto* guard = new Guard(bridge, QCoreApplication::instance());
    if (!bus.registerVirtualObject(kAccessiblePath, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(kAccessiblePath, bridge, QDBusConnection::SubPath);  // as it was
        delete guard;
        WriteDiagnosticLine("accessibility", "the AT-SPI guard could not be registered");
    }
}

// Told when the bridge turns accessibility on; the bridge registers its
// object just after, so the guard goes in front once the call has returned.
class ActivationObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) QMetaObject::invokeMethod(QCoreApplication::instance(), &PutGuardInFront, Qt::QueuedConnection);
    }
};

}  // namespace

void InstallAtSpiGuard() {
    static ActivationObserver observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        if (QAccessible::isActive()) observer.accessibilityActiveChanged(true);
        return true;
    }();
    (void)installed;
}

}  // namespace vekkar

#include "AtSpiGuard.moc"
