// SPDX-License-Identifier: MIT
// What an assistive tool gets from the two fields: every text query at
// every offset answers with the right text, offsets from outside are
// clamped, and edits from outside keep each field's rules.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "qt-window/Accessibility.h"
#include "qt-window/ByteText.h"
#include "qt-window/FieldAccessible.h"
#include "qt-window/MacEdit.h"
#include "qt-window/MaskedIpEdit.h"
#include "settings/IniText.h"
#include "tests/support/ScopedGuards.h"

namespace vekkar {

// A Qt Test case: every private slot runs as a test, and each slot ending in _data feeds rows to
// the slot of the same name without that ending.
class FieldAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so the later queries already find the installed interfaces;
    // rangeExtentsMeasureTheTextOnce relies on getting a FieldAccessible back from
    // queryAccessibleInterface.
    void initTestCase() { InstallAccessibility(); }

    // The masked column picks the IP field or the MAC field. The empty row has length zero, so
    // every offset clamps to 0 and every unit must come back empty.
    void everyQueryAtEveryOffset_data() {
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QString>("text");
        QTest::newRow("IP field") << true << QStringLiteral("192.168.001.010");
        QTest::newRow("MAC field") << false << QStringLiteral("00:1A:2B:3C:4D:5E");
        QTest::newRow("MAC with words") << false << QStringLiteral("nas in the lab");
        QTest::newRow("empty MAC") << false << QString();
    }
    void everyQueryAtEveryOffset() {
        QFETCH(bool, masked);
        QFETCH(QString, text);
        // Both fields are built for every row, but only the one picked by masked is read. The MAC
        // field gets the byte bound that an ini value allows.
        MacEdit mac(kMaxIniValueLength, nullptr);
        MaskedIpEdit ip(nullptr);
        QLineEdit* field = masked ? static_cast<QLineEdit*>(&ip) : &mac;
        if (masked) {
            // The IP field takes its text through SetMaskedText, as a std::string, not through
            // setText.
            ip.SetMaskedText(text.toStdString());
        } else {
            mac.setText(text);
        }
        // Makes sure the text arrived unchanged, because every accessible answer below is compared
        // against it.
        QCOMPARE(field->text(), text);
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(field)->textInterface();
        QVERIFY(reader);
        // The character count is in UTF-16 units, the same measure as QString::size.
        QCOMPARE(reader->characterCount(), text.size());

        const test_support::ScopedHangGuard hang(20);  // a query that never answers ends the run
        const int length = static_cast<int>(text.size());
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            // Offsets below zero, at both ends, in the middle and far past the end. For the
            // 15-character IP text they are -5, 0, 1, 7, 14, 15, 16 and 2^30. For the empty text,
            // length / 2 is 0 and length - 1 is -1.
            for (const int offset : {-5, 0, 1, length / 2, length - 1, length, length + 1, 1 << 30}) {
                const QByteArray where = QByteArray::number(boundary) + " at " + QByteArray::number(offset);
                int start = -1;
                int end = -1;
                const QString unit = reader->textAtOffset(offset, boundary, &start, &end);
                // Whatever the offset, the reported range lies inside [0, length], and the string
                // returned is exactly that range of the text.
                QVERIFY2(0 <= start && start <= end && end <= length, where);
                QCOMPARE(unit, text.mid(start, end - start));
                // The expected answer is worked out from the offset clamped into [0, length]: -5
                // becomes 0, and 1 << 30 becomes length.
                const int clamped = std::clamp(offset, 0, length);
                if (boundary == QAccessible::CharBoundary) {
                    // A character query gives the one character at the clamped offset, or an empty
                    // string when clamped equals length, the end of the text.
                    QCOMPARE(unit, clamped < length ? QString(text[clamped]) : QString());
                } else if (boundary == QAccessible::WordBoundary) {
                    // A word query's range holds the clamped offset, and a text that is not empty
                    // never yields an empty word, even at its end.
                    QVERIFY2(start <= clamped && clamped <= end, where);
                    QVERIFY2(length == 0 || !unit.isEmpty(), where);
                } else {
                    QCOMPARE(unit, text);  // one line: the whole text, also at its end
                }
                int beforeStart = -1;
                int beforeEnd = -1;
                const QString before = reader->textBeforeOffset(offset, boundary, &beforeStart, &beforeEnd);
                // The text before must end no later than where the unit at the offset starts, and
                // must match the range it reports.
                QVERIFY2(beforeEnd <= std::max(start, 0) && before == text.mid(beforeStart, beforeEnd - beforeStart),
                         where);
                int afterStart = -1;
                int afterEnd = -1;
                const QString after = reader->textAfterOffset(offset, boundary, &afterStart, &afterEnd);
                // The text after must start no earlier than where the unit at the offset ends, and
                // must match its own range.
                QVERIFY2(afterStart >= end && after == text.mid(afterStart, afterEnd - afterStart), where);
            }
        }
        // An end of -1, and bounds from -3 to 2^30, both give the whole text, so the ends of a
        // range are clamped as well.
        QCOMPARE(reader->text(0, -1), text);
        QCOMPARE(reader->text(-3, 1 << 30), text);
        // The interface's Value text is the field text itself, with no mask or other decoration
        // added.
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value), text);
    }

    // The MAC field's bound holds for edits from outside too; offsets from
    // outside are clamped before anything is made of them.
    void macBoundHoldsForEditsFromOutside() {
        MacEdit mac(kMaxIniValueLength, nullptr);
        mac.setText(QStringLiteral("001A2B3C4D5E"));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&mac);
        QAccessibleEditableTextInterface* editor = field->editableTextInterface();
        QVERIFY(editor);
        const test_support::ScopedHangGuard hang(20);

        // Replacing all 12 characters with 2048 bytes would go over the bound, so the whole edit
        // is refused rather than cut, and the old text stays.
        editor->replaceText(0, 12, QString(1024, QChar(0xE9)));  // 2048 bytes
        QCOMPARE(mac.text(), QStringLiteral("001A2B3C4D5E"));
        // An outside setText over the bound is refused whole in the same way.
        field->setText(QAccessible::Value, QString(2048, u'x'));
        QCOMPARE(mac.text(), QStringLiteral("001A2B3C4D5E"));
        // An insert at 2^30 is clamped to the end, offset 12, so the "!" goes after the last
        // character.
        editor->insertText(1 << 30, QStringLiteral("!"));
        QCOMPARE(mac.text(), QStringLiteral("001A2B3C4D5E!"));
        // A negative offset is clamped to 0, so the "<" goes before the first character.
        editor->insertText(-7, QStringLiteral("<"));
        QCOMPARE(mac.text(), QStringLiteral("<001A2B3C4D5E!"));
        // A delete from 1 to far past the end removes everything after the first character.
        editor->deleteText(1, 1 << 30);
        QCOMPARE(mac.text(), QStringLiteral("<"));
        field->setText(QAccessible::Value, QString(50 << 20, u'x'));  // refused before it is copied
        QCOMPARE(mac.text(), QStringLiteral("<"));
        field->setText(QAccessible::Value, QString(1023, QChar(0xE9)) + u'a');  // 2047 bytes fit
        // A text that fits exactly is taken, so the bound can be reached and not only approached.
        QCOMPARE(ByteLength(mac.text()), kMaxIniValueLength);

        // Whatever else changes the text is held to the bound as well.
        mac.setText(QString(5000, QChar(0x20AC)));
        // setText called straight on the widget is held to the bound too; this checks only "at
        // most", because that text may be cut.
        QVERIFY(ByteLength(mac.text()) <= kMaxIniValueLength);
    }

    // The extents of a range come from one measurement of the text, whatever
    // the range and the script, and cover what the characters' own boxes do.
    void rangeExtentsMeasureTheTextOnce_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("Latin") << QStringLiteral("a");
        QTest::newRow("Arabic and Latin") << QStringLiteral("\u0639a");
        QTest::newRow("Thai") << QStringLiteral("\u0E01");
    }
    void rangeExtentsMeasureTheTextOnce() {
        QFETCH(QString, unit);
        // A bound of 1 << 20 bytes keeps the 2047-unit text from being cut, since Arabic and Thai
        // letters take more than one byte each.
        MacEdit mac(1 << 20, nullptr);
        mac.resize(200, 24);
        QString text;
        while (text.size() < 2047) text += unit;
        text.truncate(2047);
        mac.setText(text);
        auto* field = dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&mac));
        QVERIFY(field);
        // TextMeasurements is a counter kept by the class; the difference counts only what the
        // single rangeRect call measures.
        const int before = FieldAccessible::TextMeasurements();
        // The range -5 to 2^30 clamps to the whole text, and it still counts as one measurement.
        const QRect all = field->rangeRect(-5, 1 << 30);
        QCOMPARE(FieldAccessible::TextMeasurements() - before, 1);
        QVERIFY(all.width() > 0 && all.height() > 0);

        QRect union12;
        // The union of the first 12 character boxes is compared with the range box for [0, 12);
        // their left and right edges must agree within 2 pixels.
        for (int i = 0; i < 12; ++i) union12 |= field->characterRect(i);
        const QRect range12 = field->rangeRect(0, 12);
        QVERIFY2(std::abs(range12.left() - union12.left()) <= 2 && std::abs(range12.right() - union12.right()) <= 2,
                 qPrintable(QStringLiteral("%1..%2 against %3..%4")
                                .arg(range12.left())
                                .arg(range12.right())
                                .arg(union12.left())
                                .arg(union12.right())));
        // An empty range, start equal to end, gives a null rectangle.
        QCOMPARE(field->rangeRect(3, 3), QRect());
    }

    // An edit from outside never leaves half a surrogate pair: offsets
    // inside a pair take the whole pair, and a text with a lone half is refused.
    void editsKeepSurrogatePairsWhole_data() {
        // The field holds "a", a smile (two UTF-16 units, at 1 and 2), "b";
        // each row replaces [start, end) with `put`.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("after");
        const QString smile = QString::fromUcs4(U"\U0001F600");
        const QString whole = u'a' + smile + u'b';
        // 2..3 starts inside the pair, so the range widens to 1..3. The whole smile goes, leaving
        // "ab".
        QTest::newRow("delete from inside") << 2 << 3 << QString() << QStringLiteral("ab");
        // 0..2 ends inside the pair, so the range widens to 0..3, leaving "b".
        QTest::newRow("delete to inside") << 0 << 2 << QString() << QStringLiteral("b");
        // An insert at 2, inside the pair, moves to the pair's start at 1, so the x comes before
        // the smile.
        QTest::newRow("insert inside") << 2 << 2 << QStringLiteral("x") << u'a' + (u'x' + smile) + u'b';
        // 2..4 widens to 1..4, so the smile and the "b" are replaced, leaving "ay".
        QTest::newRow("replace across") << 2 << 4 << QStringLiteral("y") << QStringLiteral("ay");
        // A lone half is refused wherever it would go, here at the start and, in the next row, at
        // the end (4). The text stays whole.
        QTest::newRow("lone high half") << 0 << 0 << QString(QChar(0xD83D)) << whole;
        QTest::newRow("lone low half") << 4 << 4 << QString(QChar(0xDE00)) << whole;
    }
    void editsKeepSurrogatePairsWhole() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, put);
        QFETCH(QString, after);
        MacEdit mac(kMaxIniValueLength, nullptr);
        mac.setText(u'a' + QString::fromUcs4(U"\U0001F600") + u'b');
        QAccessible::queryAccessibleInterface(&mac)->editableTextInterface()->replaceText(start, end, put);
        QCOMPARE(mac.text(), after);
        // Whatever the row, the text left is valid UTF-16.
        QVERIFY(QStringView(mac.text()).isValidUtf16());
    }

    // A paste past the bound keeps as much of its start as fits, in whole characters.
    void pasteIsCutAtTheLastWholeCharacter_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // Each x is one byte, so 2047 of them fill the bound exactly.
        QTest::newRow("ASCII") << QString(3000, u'x') << QString(2047, u'x');
        // 1023 two-byte characters make 2046 bytes; a 1024th would make 2048, which is over the
        // bound.
        QTest::newRow("two bytes each") << QString(1100, QChar(0xE9)) << QString(1023, QChar(0xE9));
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        // 511 four-byte characters make 2044 bytes; a 512th would make 2048. Each one is two
        // UTF-16 units, so the size check at 226 compares 1022 units.
        QTest::newRow("four bytes each") << emoji.repeated(600) << emoji.repeated(511);
    }
    void pasteIsCutAtTheLastWholeCharacter() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        MacEdit mac(kMaxIniValueLength, nullptr);
        // Shown and focused, so the paste key sequence reaches the field as a user's paste would.
        mac.show();
        mac.setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(&mac, QKeySequence::Paste);
        QCOMPARE(mac.text().size(), kept.size());
        QCOMPARE(mac.text(), kept);
        // Only the ASCII row fills all 2047 bytes; the other rows leave 1 or 3 bytes free, where a
        // typed key could still fit.
        if (ByteLength(kept) == kMaxIniValueLength) {
            QTest::keyClick(&mac, Qt::Key_A);  // full: a key is refused
            QCOMPARE(mac.text(), kept);
        }
    }

    // No outside edit reaches the IP field: an insert past the end, a replace and a Value setText
    // all leave the masked text as loaded.
    void ipFieldTakesNoEditFromOutside() {
        MaskedIpEdit ip(nullptr);
        ip.SetMaskedText("192.168.001.010");
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&ip);
        const test_support::ScopedHangGuard hang(20);
        field->editableTextInterface()->insertText(1 << 30, QStringLiteral("9"));
        field->editableTextInterface()->replaceText(0, 3, QStringLiteral("10"));
        field->setText(QAccessible::Value, QStringLiteral("1.2.3.4"));
        QCOMPARE(ip.MaskedText(), std::string("192.168.001.010"));
    }
};

}  // namespace vekkar

QTEST_MAIN(vekkar::FieldAccessibleTest)
#include "FieldAccessibleTest.moc"
