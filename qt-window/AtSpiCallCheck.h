// SPDX-License-Identifier: MIT
#pragma once
// What a call on the accessibility bus may ask of one of the window's
// objects before Qt's bridge sees it: deny by default. A call passes only
// where the object has the call's interface (as its own introspection
// says), the method is in the table of declared methods with its declared
// signature (qt-window/AtSpiSignatures.h), a property only where its
// interface declares it, and every argument lies within
// the object's bounds (offsets in its text, its children and actions, the
// field's bound for a text, an interface it has).

#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

#include <optional>

#include "qt-window/AtSpiSignatures.h"

class QAccessibleInterface;

namespace vekkar {

struct CallRefusal {
    QDBusError::ErrorType type;  // UnknownInterface, UnknownMethod, InvalidArgs or NotSupported
    QString why;
};

// Nothing where `call` may go on; else the error it gets. `interfaces` are
// those the object exports. A Properties.Get or Set passes only for a
// property that its interface declares, a Set only where it is writable
// and its value of the declared type; a call that nobody answers is
// refused (NotSupported).
std::optional<CallRefusal> RefusalOf(const QDBusMessage& call, QAccessibleInterface& object,
                                     const QStringList& interfaces);

// Who answers a call that RefusalOf let through.
Answer AnswerOf(const QDBusMessage& call);

// The interfaces named in an object's introspection data.
QStringList InterfacesIn(const QString& introspection);

}  // namespace vekkar
