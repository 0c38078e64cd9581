// SPDX-License-Identifier: MIT
// What the accessibility guard lets through, over messages that went
// through D-Bus's own marshalling (a peer connection inside the test, no
// bus): the first and last value each bound allows and one past it, the
// properties each interface declares, and the calls nobody answers.

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "qt-window/Accessibility.h"
#include "qt-window/AtSpiCallCheck.h"
#include "qt-window/MacEdit.h"
#include "settings/IniText.h"

namespace vekkar {
namespace {

const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kEdit = QStringLiteral("org.a11y.atspi.EditableText");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
const QString kApplication = QStringLiteral("org.a11y.atspi.Application");
const QString kSelection = QStringLiteral("org.a11y.atspi.Selection");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kPassed = -1;

// Answers each call on the server's side of the peer connection with what
// RefusalOf says of it for the object under test: its error, or an empty
// reply where it passes.
class Checker : public QDBusVirtualObject {
public:
    QAccessibleInterface* object = nullptr;
    QStringList interfaces;
    Answer lastAnswer = Answer::Refused;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const auto refusal = RefusalOf(message, *object, interfaces);
        if (refusal) return connection.send(message.createErrorReply(refusal->type, refusal->why));
        lastAnswer = AnswerOf(message);
        return connection.send(message.createReply());
    }
    QString introspect(const QString&) const override { return {}; }
};

QString ErrorName(int type) {
    return type == kPassed ? QStringLiteral("passed") : QDBusError::errorString(QDBusError::ErrorType(type));
}

}  // namespace

class AtSpiCallCheckTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir socketFolder_;
    std::unique_ptr<QDBusServer> server_;
    std::optional<QDBusConnection> client_;
    Checker checker_;
    MacEdit field_{kMaxIniValueLength, nullptr};
    QWidget parent_;

    // The error name a call gets, or "passed".
    QString Send(QAccessibleInterface* object, const QStringList& interfaces, const QString& interface,
                 const QString& member, const QVariantList& arguments) {
        checker_.object = object;
        checker_.interfaces = interfaces;
        QDBusMessage call = QDBusMessage::createMethodCall(QString(), QStringLiteral("/object"), interface, member);
        call.setArguments(arguments);
        QDBusPendingCall pending = client_->asyncCall(call, 5000);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000)) {
            return QStringLiteral("no answer from the peer connection within 10 s");
        }
        return pending.isError() ? pending.error().name() : ErrorName(kPassed);
    }

    QStringList FieldInterfaces() const { return {kAccessible, kText, kEdit, kComponent, kAction}; }
    QAccessibleInterface* Field() { return QAccessible::queryAccessibleInterface(&field_); }

private slots:
    void initTestCase() {
        InstallAccessibility();
        field_.setText(QStringLiteral("001A2B3C4D5E"));  // 12 characters
        auto* layout = new QVBoxLayout(&parent_);
        layout->addWidget(new QLabel(QStringLiteral("one")));
        layout->addWidget(new QLabel(QStringLiteral("two")));
        QVERIFY(socketFolder_.isValid());
        server_ = std::make_unique<QDBusServer>(QStringLiteral("unix:dir=") + socketFolder_.path());
        QVERIFY2(server_->isConnected(), qPrintable(server_->lastError().message()));
        std::optional<QDBusConnection> served;
        connect(server_.get(), &QDBusServer::newConnection, this, [&](const QDBusConnection& connection) {
            served = connection;
            served->registerVirtualObject(QStringLiteral("/object"), &checker_);
        });
        client_ = QDBusConnection::connectToPeer(server_->address(), QStringLiteral("client"));
        QVERIFY2(client_->isConnected(), qPrintable(client_->lastError().message()));
        QVERIFY2(QTest::qWaitFor([&] { return served.has_value(); }, 10000), "the peer connection within 10 s");
        served_ = *served;
    }

    // Each bound letter at its first and last value, and one past each.
    void boundsAtTheirEdges_data() {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString passed = ErrorName(kPassed);
        const QString invalid = ErrorName(QDBusError::InvalidArgs);
        const QString longest(qsizetype(kMaxIniValueLength), QLatin1Char('0'));
        const QString tooLong = longest + QLatin1Char('0');
        const auto row = [&](const char* name, const QString& interface, const char* member,
                             const QVariantList& arguments, const QString& expected) {
            QTest::newRow(name) << interface << QString::fromLatin1(member) << arguments << expected;
        };
        row("o: 0", kText, "GetCharacterAtOffset", {0}, passed);
        row("o: the length", kText, "GetCharacterAtOffset", {12}, passed);
        row("o: -1", kText, "GetCharacterAtOffset", {-1}, invalid);
        row("o: one past the length", kText, "GetCharacterAtOffset", {13}, invalid);
        row("e: -1 for the end", kText, "GetText", {0, -1}, passed);
        row("e: the length", kText, "GetText", {0, 12}, passed);
        row("e: -2", kText, "GetText", {0, -2}, invalid);
        row("e: one past the length", kText, "GetText", {0, 13}, invalid);
        row("l: the whole string", kEdit, "InsertText", {0, QStringLiteral("abc"), 3}, passed);
        row("l: 0", kEdit, "InsertText", {0, QStringLiteral("abc"), 0}, passed);
        row("l: one past the string", kEdit, "InsertText", {0, QStringLiteral("abc"), 4}, invalid);
        row("l: -1", kEdit, "InsertText", {0, QStringLiteral("abc"), -1}, invalid);
        row("l: the field's bound", kEdit, "InsertText", {0, tooLong, int(kMaxIniValueLength)}, passed);
        row("l: one past the bound", kEdit, "InsertText", {0, tooLong, int(kMaxIniValueLength) + 1}, invalid);
        row("s: the field's bound", kEdit, "SetTextContents", {longest}, passed);
        row("s: one past the bound", kEdit, "SetTextContents", {tooLong}, invalid);
        row("a: the first action", kAction, "DoAction", {0}, passed);
        row("a: -1", kAction, "DoAction", {-1}, invalid);
        row("a: far past the last", kAction, "DoAction", {1000}, invalid);
        row("n: 0", kText, "GetSelection", {0}, passed);
        row("n: -1", kText, "GetSelection", {-1}, invalid);
        row("u: screen", kComponent, "GetExtents", {0u}, passed);
        row("u: parent, the last", kComponent, "GetExtents", {2u}, passed);
        row("u: one past", kComponent, "GetExtents", {3u}, invalid);
        row("i: an interface it has", kProperties, "Get", {kText, QStringLiteral("CaretOffset")}, passed);
        row("i: one it has not", kProperties, "Get", {kSelection, QStringLiteral("NSelectedChildren")},
            ErrorName(QDBusError::UnknownInterface));
        row("another signature", kText, "GetText", {0u, 12u}, invalid);
        row("an argument missing", kText, "GetText", {0}, invalid);
    }
    void boundsAtTheirEdges() {
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(Send(Field(), FieldInterfaces(), interface, member, arguments), expected);
    }

    void childrenAtTheirEdges() {
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&parent_);
        QCOMPARE(parent->childCount(), 2);
        const QStringList interfaces{kAccessible};
        const QString invalid = ErrorName(QDBusError::InvalidArgs);
        QCOMPARE(Send(parent, interfaces, kAccessible, QStringLiteral("GetChildAtIndex"), {0}), ErrorName(kPassed));
        QCOMPARE(Send(parent, interfaces, kAccessible, QStringLiteral("GetChildAtIndex"), {1}), ErrorName(kPassed));
        QCOMPARE(Send(parent, interfaces, kAccessible, QStringLiteral("GetChildAtIndex"), {-1}), invalid);
        QCOMPARE(Send(parent, interfaces, kAccessible, QStringLiteral("GetChildAtIndex"), {2}), invalid);
    }

    // Get and Set pass only for a declared property, Set only where it is
    // writable and its value of the declared type; what Qt's bridge never
    // answers is refused at once.
    void propertiesAsDeclared_data() {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString passed = ErrorName(kPassed);
        const QString unknown = ErrorName(QDBusError::UnknownProperty);
        const auto value = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
        const auto row = [&](const char* name, bool root, const char* member, const QVariantList& arguments,
                             const QString& expected) {
            QTest::newRow(name) << root << QString::fromLatin1(member) << arguments << expected;
        };
        row("Get Accessible.Name", false, "Get", {kAccessible, QStringLiteral("Name")}, passed);
        row("Get Text.CharacterCount", false, "Get", {kText, QStringLiteral("CharacterCount")}, passed);
        row("Get Action.NActions", false, "Get", {kAction, QStringLiteral("NActions")}, passed);
        row("Get Text.BoundedRanges", false, "Get", {kText, QStringLiteral("BoundedRanges")}, unknown);
        row("Get Text.RangeExtents", false, "Get", {kText, QStringLiteral("RangeExtents")}, unknown);
        row("Get Text.OffsetAtPoint", false, "Get", {kText, QStringLiteral("OffsetAtPoint")}, unknown);
        row("Get Component.AccessibleAtPoint", false, "Get", {kComponent, QStringLiteral("AccessibleAtPoint")},
            unknown);
        row("Set Component.Extents", false, "Set", {kComponent, QStringLiteral("Extents"), value(0)}, unknown);
        row("Set EditableText.TextContents", false, "Set",
            {kEdit, QStringLiteral("TextContents"), value(QStringLiteral("x"))}, unknown);
        row("Set Text.CaretOffset", false, "Set", {kText, QStringLiteral("CaretOffset"), value(3)},
            ErrorName(QDBusError::PropertyReadOnly));
        row("Set Accessible.Name", false, "Set", {kAccessible, QStringLiteral("Name"), value(QStringLiteral("x"))},
            ErrorName(QDBusError::PropertyReadOnly));
        row("Get Application.Id", true, "Get", {kApplication, QStringLiteral("Id")}, passed);
        row("Set Application.Id", true, "Set", {kApplication, QStringLiteral("Id"), value(7)}, passed);
        row("Set Application.Id, a string", true, "Set",
            {kApplication, QStringLiteral("Id"), value(QStringLiteral("7"))}, ErrorName(QDBusError::InvalidArgs));
        row("GetAll", false, "GetAll", {kAccessible}, ErrorName(QDBusError::NotSupported));
    }
    void propertiesAsDeclared() {
        QFETCH(bool, root);
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QAccessibleInterface* object = root ? QAccessible::queryAccessibleInterface(qApp) : Field();
        const QStringList interfaces = root ? QStringList{kAccessible, kApplication} : FieldInterfaces();
        QCOMPARE(Send(object, interfaces, kProperties, member, arguments), expected);
    }

    // Who answers what passes: the program, the bridge without a reply (so
    // the program replies), the bridge; nobody is refused at once.
    void whoAnswers() {
        QCOMPARE(Send(Field(), FieldInterfaces(), kText, QStringLiteral("GetRangeExtents"), {0, -1, 0u}),
                 ErrorName(kPassed));
        QCOMPARE(checker_.lastAnswer, Answer::Program);
        QCOMPARE(
            Send(QAccessible::queryAccessibleInterface(qApp), {kAccessible, kApplication}, kProperties,
                 QStringLiteral("Set"), {kApplication, QStringLiteral("Id"), QVariant::fromValue(QDBusVariant(4))}),
            ErrorName(kPassed));
        QCOMPARE(checker_.lastAnswer, Answer::BridgeWithoutReply);
        QCOMPARE(Send(Field(), FieldInterfaces(), kText, QStringLiteral("GetText"), {0, -1}), ErrorName(kPassed));
        QCOMPARE(checker_.lastAnswer, Answer::Bridge);
        const QString notSupported = ErrorName(QDBusError::NotSupported);
        QCOMPARE(
            Send(Field(), FieldInterfaces(), kText, QStringLiteral("GetBoundedRanges"), {0, 0, 10, 10, 0u, 0u, 0u}),
            notSupported);
        QCOMPARE(Send(Field(), FieldInterfaces(), kText, QStringLiteral("GetStringAtOffset"), {0, 0u}), notSupported);
        QCOMPARE(Send(Field(), FieldInterfaces(), kComponent, QStringLiteral("ScrollTo"), {0u}), notSupported);
        QCOMPARE(Send(Field(), FieldInterfaces(), kText, QStringLiteral("ScrollSubstringTo"), {0, 1, 0u}),
                 notSupported);
        QCOMPARE(Send(Field(), FieldInterfaces(), kAction, QStringLiteral("GetLocalizedName"), {0}), notSupported);
    }

private:
    QDBusConnection served_{QString()};
};

}  // namespace vekkar

QTEST_MAIN(vekkar::AtSpiCallCheckTest)
#include "AtSpiCallCheckTest.moc"
