// SPDX-License-Identifier: MIT
#include "qt-window/AtSpiCallCheck.h"

#include <QAccessible>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QVariant>

#include <cstddef>
#include <string_view>

#include "qt-window/AtSpiSignatures.h"
#include "settings/IniText.h"

namespace vekkar {
namespace {

// An object without a text interface counts as zero long, so its offsets can only be 0, or -1 for
// an end.
int TextLength(QAccessibleInterface& object) {
    QAccessibleTextInterface* text = object.textInterface();
    return text ? text->characterCount() : 0;
}

// The actions the bridge offers for the object, as it reckons them: the
// object's own, with focus, and increase and decrease for a value.
qsizetype ActionCount(QAccessibleInterface& object) {
    // Counted the way the bridge reckons the object's actions. For example, a focusable object
    // whose only own action is press counts 2, and a name already listed is not added again.
    QStringList names = object.actionInterface() ? object.actionInterface()->actionNames() : QStringList();
    const auto add = [&](const QString& name) {
        if (!names.contains(name)) names << name;
    };
    if (object.state().focusable) add(QAccessibleActionInterface::setFocusAction());
    if (object.valueInterface()) {
        add(QAccessibleActionInterface::increaseAction());
        add(QAccessibleActionInterface::decreaseAction());
    }
    return names.size();
}

// Checks argument `at` against the rule its bound letter names: 'o' an offset from 0 to the text
// length inclusive; 'e' the same or -1; 'l' a length no longer than the string argument just
// before it nor than a settings value; 's' a string no longer than a settings value; 'c' a child
// index; 'a' an action index; 'n' any value not below zero; 'u' an unsigned value of at most 2;
// 'i' an interface the object exports. Any other letter puts no limit on the argument.
bool Within(char bound, const QList<QVariant>& arguments, qsizetype at, QAccessibleInterface& object,
            const QStringList& interfaces) {
    const QVariant& argument = arguments.at(at);
    // toInt gives 0 where the argument is not a number; for 's' and 'i' this value goes unused.
    const int value = argument.toInt();
    const auto bounded = [](qsizetype v, qsizetype low, qsizetype high) { return v >= low && v <= high; };
    switch (bound) {
        case 'o': return bounded(value, 0, TextLength(object));
        case 'e': return value == -1 || bounded(value, 0, TextLength(object));
        case 'l':
            // 'l' reads the argument before it, so a declared 'l' never comes first in a method's
            // bounds.
            return bounded(value, 0, arguments.at(at - 1).toString().size()) &&
                   static_cast<std::size_t>(value) <= kMaxIniValueLength;
        case 's': return static_cast<std::size_t>(argument.toString().size()) <= kMaxIniValueLength;
        // An object with no children gives an upper end of -1, so no index passes; 'a' works the
        // same way with no actions.
        case 'c': return bounded(value, 0, object.childCount() - 1);
        case 'a': return bounded(value, 0, ActionCount(object) - 1);
        case 'n': return value >= 0;
        case 'u': return argument.toUInt() <= 2;
        case 'i': return interfaces.contains(argument.toString());
        default: return true;
    }
}

}  // namespace

namespace {

constexpr std::string_view kPropertiesInterface = "org.freedesktop.DBus.Properties";

// Only Get and Set count as property calls; any other Properties member is checked as an ordinary
// method.
bool IsPropertyCall(const QDBusMessage& call) {
    return call.interface().toStdString() == kPropertiesInterface &&
           (call.member() == QLatin1String("Get") || call.member() == QLatin1String("Set"));
}

// The property a Get or Set names (its signature checked already).
const DeclaredProperty* PropertyOf(const QDBusMessage& call) {
    // Only called on calls whose signature RefusalOf has matched, or through AnswerOf after
    // RefusalOf let them pass, so arguments 0 and 1 are there.
    const QList<QVariant> arguments = call.arguments();
    return FindDeclaredProperty(arguments.at(0).toString().toStdString(), arguments.at(1).toString().toStdString());
}

// Whether a Set's value holds the property's declared type.
bool HoldsType(const QVariant& argument, std::string_view type) {
    // The Set's value arrives wrapped in a D-Bus variant. Only declared types i, d and s can ever
    // match, so a Set of a property of any other type gets InvalidArgs.
    const QVariant value = qvariant_cast<QDBusVariant>(argument).variant();
    if (type == "i") return value.metaType() == QMetaType::fromType<int>();
    if (type == "d") return value.metaType() == QMetaType::fromType<double>();
    if (type == "s") return value.metaType() == QMetaType::fromType<QString>();
    return false;
}

std::optional<CallRefusal> PropertyRefusal(const QDBusMessage& call) {
    const DeclaredProperty* property = PropertyOf(call);
    // The property's name is cut to 200 units so that a very long name does not make a very long
    // error text.
    const QString name =
        call.arguments().at(0).toString() + QLatin1Char('.') + call.arguments().at(1).toString().left(200);
    if (!property) return CallRefusal{QDBusError::UnknownProperty, QStringLiteral("no property %1").arg(name)};
    // A Get is only checked for being answered. A Set is checked in order for being writable, then
    // for its value's type, then for being answered.
    if (call.member() == QLatin1String("Get")) {
        if (property->get == Answer::Refused) {
            return CallRefusal{QDBusError::NotSupported, QStringLiteral("%1 is not answered").arg(name)};
        }
        return std::nullopt;
    }
    if (!property->writable) {
        return CallRefusal{QDBusError::PropertyReadOnly, QStringLiteral("%1 is read-only").arg(name)};
    }
    if (!HoldsType(call.arguments().at(2), property->type)) {
        return CallRefusal{QDBusError::InvalidArgs,
                           QStringLiteral("%1 takes a value of type %2")
                               .arg(name, QString::fromUtf8(property->type.data(), qsizetype(property->type.size())))};
    }
    if (property->set == Answer::Refused) {
        return CallRefusal{QDBusError::NotSupported, QStringLiteral("%1 is not set here").arg(name)};
    }
    return std::nullopt;
}

}  // namespace

// The checks run in order: the interface, then the declared method, then its exact signature, then
// each argument's bound, then whether anyone answers it, and last the property rules. The first
// one that fails gives the refusal.
std::optional<CallRefusal> RefusalOf(const QDBusMessage& call, QAccessibleInterface& object,
                                     const QStringList& interfaces) {
    const std::string interface = call.interface().toStdString();
    const std::string member = call.member().toStdString();
    if (!EveryObjectHas(interface) && !interfaces.contains(call.interface())) {
        return CallRefusal{QDBusError::UnknownInterface, QStringLiteral("the object has no %1").arg(call.interface())};
    }
    const DeclaredMethod* method = FindDeclaredMethod(interface, member);
    if (!method) {
        return CallRefusal{QDBusError::UnknownMethod,
                           QStringLiteral("%1 has no method %2").arg(call.interface(), call.member())};
    }
    const QString signature = QString::fromUtf8(method->signature.data(), qsizetype(method->signature.size()));
    if (call.signature() != signature) {
        return CallRefusal{QDBusError::InvalidArgs,
                           QStringLiteral("%1.%2 takes (%3)").arg(call.interface(), call.member(), signature)};
    }
    const QList<QVariant> arguments = call.arguments();
    for (qsizetype i = 0; i < qsizetype(method->bounds.size()); ++i) {
        const char bound = method->bounds[std::size_t(i)];
        // A bad interface argument is reported as UnknownInterface, as for the call's own
        // interface, rather than as a bad argument.
        if (bound == 'i' && !Within(bound, arguments, i, object, interfaces)) {
            return CallRefusal{QDBusError::UnknownInterface,
                               QStringLiteral("the object has no %1").arg(arguments.at(i).toString().left(200))};
        }
        if (!Within(bound, arguments, i, object, interfaces)) {
            return CallRefusal{QDBusError::InvalidArgs, QStringLiteral("argument %1 of %2.%3 is out of bounds")
                                                            .arg(i + 1)
                                                            .arg(call.interface(), call.member())};
        }
    }
    if (method->answer == Answer::Refused) {
        return CallRefusal{QDBusError::NotSupported,
                           QStringLiteral("%1.%2 is not answered").arg(call.interface(), call.member())};
    }
    if (IsPropertyCall(call)) return PropertyRefusal(call);
    return std::nullopt;
}

Answer AnswerOf(const QDBusMessage& call) {
    // A property call is answered by whoever its declared property names for Get or for Set. An
    // undeclared property, or an undeclared method, is Refused.
    if (IsPropertyCall(call)) {
        const DeclaredProperty* property = PropertyOf(call);
        if (!property) return Answer::Refused;
        return call.member() == QLatin1String("Get") ? property->get : property->set;
    }
    const DeclaredMethod* method = FindDeclaredMethod(call.interface().toStdString(), call.member().toStdString());
    return method ? method->answer : Answer::Refused;
}

QStringList InterfacesIn(const QString& introspection) {
    // Compiled once. Each interface element's name attribute is collected in document order,
    // duplicates included.
    static const QRegularExpression name(QStringLiteral("<interface\\s+name=\"([^\"]+)\""));
    QStringList interfaces;
    for (auto match = name.globalMatch(introspection); match.hasNext();) interfaces << match.next().captured(1);
    return interfaces;
}

}  // namespace vekkar
