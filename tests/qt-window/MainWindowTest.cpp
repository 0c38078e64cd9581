// SPDX-License-Identifier: MIT
// The window driven as a user would, on Qt's offscreen platform.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/ProgramPathSeam.h"
#include "qt-window/Accessibility.h"
#include "qt-window/ApplicationTitle.h"
#include "qt-window/ErrorBox.h"
#include "qt-window/Glyphs.h"
#include "qt-window/LinkLabel.h"
#include "qt-window/MainWindow.h"
#include "settings/RememberedTexts.h"
#include "tests/qt-window/ErrorBoxCatcher.h"
#include "tests/support/BroadcastListener.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/QtContrast.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TunnelClient.h"
#include "tests/support/VirtualLan.h"
#include "window/Layout.h"

using namespace vekkar;

// Skips the test when no private network can be made, except on CI, where
// that is a failure. It must stand in the test's own body: QSKIP and QFAIL
// only return from the function they are written in.
#define VEKKAR_QREQUIRE_PRIVATE_NETWORK(net)                                                           \
    do {                                                                                               \
        if (!(net).Isolated()) {                                                                       \
            const QByteArray why = QByteArray("no private network namespace: ") + (net).Why().c_str(); \
            if (test_support::NamespacesRequired()) QFAIL(why.constData());                            \
            QSKIP(why.constData());                                                                    \
        }                                                                                              \
    } while (0)
using test_support::ErrorBoxCatcher;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// Receives what the link hands to the desktop's opener.
class UrlReceiver : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in the order it arrived.
    QList<QUrl> opened;
public slots:
    // The slot's name must match the "open" string given to QDesktopServices::setUrlHandler, which
    // calls the handler by that name.
    void open(const QUrl& url) { opened.push_back(url); }
};

// WCAG's contrast ratio of two colours, 1 to 21.
// qt6ct's "darker" colour scheme, whose own link colour fails on its face.
QPalette DarkerPalette() {
    // Button and window colours are given together in the constructor; the roles set below
    // override what it derives from them.
    QPalette darker(QColor(0x42, 0x42, 0x45), QColor(0x42, 0x42, 0x45));
    darker.setColor(QPalette::WindowText, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::ButtonText, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::Text, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
    // The scheme's own link colour. On this dark window the test at 773 asks only that the link
    // shown reaches a 4.5 contrast ratio, not that it is navy.
    darker.setColor(QPalette::Link, QColor(0x09, 0x86, 0xd3));
    return darker;
}

// A second dark scheme, with a lighter link colour than DarkerPalette.
QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    return dark;
}

// Every test gets a fresh temporary directory from init, and cleanup destroys the window before
// the directory.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the temporary folder; it is reset after the window so the window goes before the folder
    // is removed.
    std::unique_ptr<test_support::TempDir> dir_;
    std::string settingsPath_;
    std::unique_ptr<MainWindow> window_;

    // Makes the window as the program does, on this test's settings file,
    // and shows it active.
    void Start() {
        // The window is given the settings path. Tests that want a file read write it before
        // Start.
        window_ = std::make_unique<MainWindow>(settingsPath_);
        window_->show();
        // A failure here returns only from Start; the test that called it carries on, but Qt Test
        // has already recorded the failure.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    // The window's controls, found by their object names as a tool would.
    template <class Control>
    Control* Find(const char* name) const {
        // A missing name ends the whole run with qFatal rather than handing null to the calls that
        // follow.
        auto* control = window_->findChild<Control*>(QString::fromLatin1(name));
        if (!control) qFatal("no control named %s", name);
        return control;
    }
    QPushButton* WakeButton() const { return Find<QPushButton>("wakeButton"); }
    QLineEdit* IpField() const { return Find<QLineEdit>("ipField"); }
    QLineEdit* MacField() const { return Find<QLineEdit>("macField"); }
    QLabel* IpLabel() const { return Find<QLabel>("ipLabel"); }
    QLabel* MacLabel() const { return Find<QLabel>("macLabel"); }
    QLabel* MakerLabel() const { return Find<QLabel>("makerLabel"); }
    QLabel* MakerLink() const { return Find<QLabel>("makerLink"); }
    QToolButton* SaveButton() const { return Find<QToolButton>("saveButton"); }
    QToolButton* GlassesButton() const { return Find<QToolButton>("glassesButton"); }
    QString Expected(const char* message) const { return QString::fromLatin1(message); }

private slots:
    // As main() does, before any window exists.
    void initTestCase() { InstallAccessibility(); }
    // The settings file does not exist until a test writes it or a save creates it.
    void init() {
        dir_ = std::make_unique<test_support::TempDir>();
        settingsPath_ = dir_->File("vekkar.ini");
    }
    // The window goes first, then the folder that holds its settings file.
    void cleanup() {
        window_.reset();
        dir_.reset();
    }

    void firstStartWithoutSettingsFile() {
        Start();
        // With no file, the IP field shows all zeros and the MAC field is empty.
        QCOMPARE(IpField()->text(), QStringLiteral("000.000.000.000"));
        QCOMPARE(MacField()->text(), QString());
        QCOMPARE(Focused(), WakeButton());
        const QRect screen = window_->screen()->geometry();
        // The window is centred with integer division: on an 800-pixel-wide screen, x is (800 -
        // 259) / 2 = 270.
        QCOMPARE(window_->x(), (screen.width() - window_->width()) / 2);
        QCOMPARE(window_->y(), (screen.height() - window_->height()) / 2);

        QSignalSpy clicks(WakeButton(), &QPushButton::clicked);
        // While boxes lives, any box the window would show lands in boxes.seen instead of on
        // screen.
        ErrorBoxCatcher boxes;
        test_support::StreamCapture out;
        // Return and Space each click the focused push button, which makes the two clicks counted
        // below.
        QTest::keyClick(WakeButton(), Qt::Key_Return);
        QTest::keyClick(WakeButton(), Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(out.Finish(), std::string());  // the empty MAC text sends nothing
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!std::filesystem::exists(settingsPath_));  // loading writes nothing
    }

    void startFromSettingsFile() {
        // The keys are spelt "IPAdress" and "MACAdress", as the window reads them.
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.1.10\nMACAdress=00:1A:2B:3C:4D:5E\n");
        Start();
        // Each short group is padded to three places with underscores: "1" shows as "1__" and "10"
        // as "10_".
        QCOMPARE(IpField()->text(), QStringLiteral("192.168.1__.10_"));
        QCOMPARE(MacField()->text(), QStringLiteral("00:1A:2B:3C:4D:5E"));

        // Tabbing through the untouched, incomplete field says nothing.
        ErrorBoxCatcher boxes;
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), IpField());
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), MacField());
        QVERIFY(boxes.seen.isEmpty());

        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        // On save the blanks are written as spaces, and the IP value, which now holds spaces,
        // comes back quoted; the MAC is written as it was read.
        QCOMPARE(ReadFileBytes(settingsPath_),
                 std::string("[basic]\nIPAdress=\"192.168.1  .10 \"\nMACAdress=00:1A:2B:3C:4D:5E\n"));
    }

    void geometryAndFocusOrder() {
        Start();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Vekkar"));
        // A fixed size of 259 by 126; minimum equal to maximum means the window cannot be resized.
        QCOMPARE(window_->size(), QSize(259, 126));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(!(window_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Every control by its design name, where the one layout table puts it.
        for (const layout::Control& design : layout::kControls) {
            const QString name = QString::fromLatin1(design.name.data(), static_cast<qsizetype>(design.name.size()));
            auto* control = window_->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            const layout::Place& p = design.place;
            QCOMPARE(control->pos(), QPoint(p.left, p.top));
            QCOMPARE(control->height(), p.height);
            if (p.width > 0) QCOMPARE(control->width(), p.width);
        }
        // The link is as wide as its own text asks, not a width from the table.
        QCOMPARE(MakerLink()->width(), MakerLink()->sizeHint().width());
        // The design's own numbers, written out: the table above could be wrong.
        QCOMPARE(WakeButton()->geometry(), QRect(16, 64, 233, 41));
        QCOMPARE(MacField()->geometry(), QRect(94, 35, 119, 21));
        QCOMPARE(SaveButton()->geometry(), QRect(223, 35, 23, 22));

        QCOMPARE(IpLabel()->text(), QStringLiteral("IP Adresa :"));
        QCOMPARE(MacLabel()->text(), QStringLiteral("MAC Adresa :"));
        QCOMPARE(MakerLabel()->text(), QStringLiteral("Create by :"));
        QCOMPARE(WakeButton()->text(), QStringLiteral("WakeOnLan"));
        QVERIFY(!GlassesButton()->isEnabled());
        QVERIFY(MakerLink()->font().underline());
        // On the default light palette the link is navy.
        QCOMPARE(MakerLink()->palette().color(MakerLink()->foregroundRole()), QColor(0, 0, 0x80));
        QCOMPARE(MakerLink()->cursor().shape(), Qt::PointingHandCursor);

        // The labels, the link and both tool buttons never take focus, so Tab moves only through
        // the two fields and the wake button.
        for (QWidget* w : {static_cast<QWidget*>(MacLabel()), static_cast<QWidget*>(IpLabel()),
                           static_cast<QWidget*>(MakerLabel()), static_cast<QWidget*>(MakerLink()),
                           static_cast<QWidget*>(SaveButton()), static_cast<QWidget*>(GlassesButton())}) {
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        }
        // From the wake button, Tab goes to the IP field, then the MAC field, then the wake
        // button, and wraps round to the IP field.
        const QWidget* order[] = {IpField(), MacField(), WakeButton(), IpField()};
        for (const QWidget* next : order) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }

        // Esc never closes the window; Enter in the IP field presses nothing.
        QSignalSpy clicks(WakeButton(), &QPushButton::clicked);
        // Focus is in the IP field here, after the last Tab.
        QTest::keyClick(Focused(), Qt::Key_Escape);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QVERIFY(window_->isVisible());
        QCOMPARE(clicks.count(), 0);
        // Esc on the button does not close the window either.
        QTest::keyClick(WakeButton(), Qt::Key_Escape);
        QVERIFY(window_->isVisible());

        // The disabled glasses button never reacts.
        QWidget* const before = Focused();
        ErrorBoxCatcher boxes;
        QTest::mouseClick(GlassesButton(), Qt::LeftButton);
        QCOMPARE(Focused(), before);
        QVERIFY(boxes.seen.isEmpty());
    }

    void completenessCheck() {
        // Only the IP is in the file, so the MAC field starts empty.
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.001.010\n");
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);  // into the IP field, all selected
        QCOMPARE(Focused(), IpField());
        // Typing replaces the selection: "10" fills the first two places of the first group, and
        // every other place is blank.
        QTest::keyClicks(IpField(), "10");
        QCOMPARE(IpField()->text(), QStringLiteral("10_.___.___.___"));

        QSignalSpy clicks(WakeButton(), &QPushButton::clicked);
        {
            ErrorBoxCatcher boxes;
            // Leaving the changed, incomplete field with Tab shows one box and takes the focus
            // back.
            QTest::keyClick(IpField(), Qt::Key_Tab);
            QCOMPARE(boxes.seen.size(), 1);
            // The box's title is ApplicationTitle of the running program's path.
            QCOMPARE(boxes.seen[0].title, ApplicationTitle(QString::fromStdString(RunningProgramPath())));
            QCOMPARE(boxes.seen[0].text, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // The focus may come back only after pending events are handled, so QTRY_COMPARE keeps
        // retrying for a while.
        QTRY_COMPARE(Focused(), IpField());
        // Position 2 is the first blank in "10_".
        QCOMPARE(IpField()->cursorPosition(), 2);  // the first blank place
        QVERIFY(!IpField()->hasSelectedText());

        {
            ErrorBoxCatcher boxes;  // a click on "WakeOnLan" is held back
            QTest::mouseClick(WakeButton(), Qt::LeftButton);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(clicks.count(), 0);
            QTRY_COMPARE(Focused(), IpField());
            // Return in the incomplete field shows a second box and presses nothing.
            QTest::keyClick(IpField(), Qt::Key_Return);
            QCOMPARE(boxes.seen.size(), 2);
        }
        QTRY_COMPARE(Focused(), IpField());

        ErrorBoxCatcher boxes;
        // Esc puts back the text the field had when it got the focus, the loaded one, after which
        // Tab leaves silently.
        QTest::keyClick(IpField(), Qt::Key_Escape);
        QCOMPARE(IpField()->text(), QStringLiteral("192.168.001.010"));
        QTest::keyClick(IpField(), Qt::Key_Tab);
        QCOMPARE(Focused(), MacField());
        QVERIFY(boxes.seen.isEmpty());
    }

    // Leaving the window for another and coming back is no new arrival of
    // the focus: Esc still puts back the text the field had when it got it.
    void escapeAfterTheWindowWasLeftAndActivatedAgain() {
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.001.010\n");
        Start();
        // TabFocusReason makes this an arrival of the focus, which records the text that Esc goes
        // back to.
        IpField()->setFocus(Qt::TabFocusReason);
        IpField()->setCursorPosition(0);
        // Typing at position 0 overwrites the first place rather than inserting: "192" becomes
        // "992".
        QTest::keyClick(IpField(), Qt::Key_9);
        QCOMPARE(IpField()->text(), QStringLiteral("992.168.001.010"));
        // Focus out and in with ActiveWindowFocusReason, as when the window is left and activated
        // again; the events are sent straight to the field.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(IpField(), &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(IpField(), &in);
        QTest::keyClick(IpField(), Qt::Key_Escape);
        // Esc still gives the text from before the first arrival, not the text as it stood when
        // focus came back.
        QCOMPARE(IpField()->text(), QStringLiteral("192.168.001.010"));
    }

    void completedFieldLeavesSilently() {
        Start();
        IpField()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(IpField(), "192.168.1.10");  // the dots skip groups: incomplete
        // As the result shows, the dot typed after a full first group skips a whole group, so
        // group two stays blank.
        QCOMPARE(IpField()->text(), QStringLiteral("192.___.168.110"));
        IpField()->setCursorPosition(0);
        // With everything selected, twelve digits fill all the places; the mask supplies the dots.
        IpField()->selectAll();
        QTest::keyClicks(IpField(), "192168001010");
        QCOMPARE(IpField()->text(), QStringLiteral("192.168.001.010"));
        ErrorBoxCatcher boxes;
        // A click into the MAC field leaves the completed IP field with no box.
        QTest::mouseClick(MacField(), Qt::LeftButton);
        QCOMPARE(Focused(), MacField());
        QVERIFY(boxes.seen.isEmpty());
    }

    void saveWithIncompleteField() {
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QTest::keyClicks(IpField(), "1");
        ErrorBoxCatcher boxes;
        // The save button checks nothing, keeps the focus in the IP field, and writes the blanks
        // as spaces and an empty MAC key.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Focused(), IpField());
        QCOMPARE(ReadFileBytes(settingsPath_), std::string("[basic]\nIPAdress=\"1  .   .   .   \"\nMACAdress=\n"));
    }

    void failedSaveShowsThePathAndALaterSaveTriesAgain() {
        Start();
        std::filesystem::create_directory(settingsPath_);  // a folder where the file should be
        MacField()->setText(QStringLiteral("001A2B3C4D5E"));
        {
            ErrorBoxCatcher boxes;
            // Captures standard error, where the reason for the failure is written.
            test_support::StreamCapture reason(STDERR_FILENO);
            QTest::mouseClick(SaveButton(), Qt::LeftButton);
            QCOMPARE(reason.Finish(), std::string("vekkar: save failed: not a regular settings file\n"));
            QCOMPARE(boxes.seen.size(), 1);
            // The box names the full path it could not write.
            QCOMPARE(boxes.seen[0].text, QString::fromStdString("Unable to write to " + settingsPath_ + "."));
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        }
        // A failed save leaves the field text as it was.
        QCOMPARE(MacField()->text(), QStringLiteral("001A2B3C4D5E"));
        std::filesystem::remove(settingsPath_);
        // With the folder gone, the same click writes the file: the default zeros unquoted, and
        // the MAC as typed, with no colons added.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_),
                 std::string("[basic]\nIPAdress=000.000.000.000\nMACAdress=001A2B3C4D5E\n"));
    }

    // The real box, once: modal, critical, captioned with the application
    // title, and Return closes it.
    void realErrorBoxClosesWithReturn() {
        Start();
        std::filesystem::create_directory(settingsPath_);
        QString seenTitle;
        QString seenText;
        bool closed = false;
        // The real box runs its own modal loop inside mouseClick. A 10 ms timer fires inside that
        // loop, finds the box as the active modal widget, and closes it.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Waits until the box is visible, and acts only once.
            if (!box || !box->isVisible() || closed) return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            // A failure here returns only from the lambda; it is still recorded for the test.
            QVERIFY(box->icon() == QMessageBox::Critical);
            QTest::keyClick(box, Qt::Key_Return);
            closed = true;
        });
        poll.start();
        test_support::StreamCapture reason(STDERR_FILENO);
        // Returns only after the box has been closed by the timer.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        // The reason written to standard error is dropped; only the box is checked here.
        reason.Finish();
        poll.stop();
        QVERIFY(closed);
        QCOMPARE(seenText, QString::fromStdString("Unable to write to " + settingsPath_ + "."));
        QCOMPARE(seenTitle, ApplicationTitle(QString::fromStdString(RunningProgramPath())));
        // No modal widget is left, and the window is still shown.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(window_->isVisible());
    }

    void closingSavesNothing() {
        WriteFileBytes(settingsPath_, "[basic]\nMACAdress=before\n");
        Start();
        MacField()->setText(QStringLiteral("after"));
        // Closing succeeds and writes nothing, even though the MAC was changed.
        QVERIFY(window_->close());
        QCOMPARE(ReadFileBytes(settingsPath_), std::string("[basic]\nMACAdress=before\n"));
    }

    // Any bytes survive load, field and save: untouched, after an edit in
    // the other field, and around an edit of their own.
    void bytesSurviveTheFields_data() {
        // Each row is the raw bytes of the MAC value, written to and read back from the file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1") << QByteArray("caf\xE9");
        QTest::newRow("broken utf-8") << QByteArray("\xC3\xA9t\xC3 \xF0\x9F\x98 \xED\xA0\x80 \xC0\xAF");
        QTest::newRow("valid utf-8") << QByteArray("caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80");
        QTest::newRow("escape look-alike") << QByteArray("\xED\xB3\xA9");  // U+DCE9 written out: not valid UTF-8
    }
    void bytesSurviveTheFields() {
        QFETCH(QByteArray, bytes);
        const std::string mac = bytes.toStdString();
        const std::string ip = "\xE9\xC3\xA9.168.001.010";  // each place of the mask holds one byte
        // Builds the whole settings file from an IP and a MAC value.
        const auto file = [](const std::string& ip, const std::string& mac) {
            return "[basic]\nIPAdress=" + ip + "\nMACAdress=" + mac + "\n";
        };
        WriteFileBytes(settingsPath_, file(ip, mac));
        Start();
        // A save with no edits writes back the very same bytes.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_), file(ip, mac));

        IpField()->setFocus(Qt::TabFocusReason);
        // Place 8 is the first of the third group, so 7 replaces the first "0" of "001".
        IpField()->setCursorPosition(8);
        QTest::keyClick(IpField(), Qt::Key_7);
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        // Only the edited place changes; the raw bytes in the first group stay as they were.
        QCOMPARE(ReadFileBytes(settingsPath_), file("\xE9\xC3\xA9.168.701.010", mac));

        MacField()->setFocus();
        // X goes at the end and Y at the start, and the bytes in between come back unchanged.
        MacField()->end(false);
        QTest::keyClick(MacField(), 'X');
        MacField()->home(false);
        QTest::keyClick(MacField(), 'Y');
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_), file("\xE9\xC3\xA9.168.701.010", "Y" + mac + "X"));
    }

    // What a save stores is what the next start shows: 2047 bytes at most.
    void macFieldHoldsWhatTheFileGivesBack() {
        Start();
        QApplication::clipboard()->setText(QString(3000, u'x'));
        MacField()->setFocus();
        QTest::keySequence(MacField(), QKeySequence::Paste);
        // The 3000 x's are cut to 2047, the byte bound.
        QCOMPARE(MacField()->text().size(), 2047);

        MacField()->setText(QString(1023, QChar(0xE9)));  // 2046 bytes
        MacField()->end(false);
        QTest::keyClick(MacField(), Qt::Key_A);
        QTest::keyClick(MacField(), Qt::Key_B);  // one byte too many: refused
        QCOMPARE(MacField()->text(), QString(1023, QChar(0xE9)) + u'a');
        // After a save, a new window on the same file shows the same 2047-byte text.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        window_.reset();
        Start();
        QCOMPARE(MacField()->text(), QString(1023, QChar(0xE9)) + u'a');
    }

    // What a screen reader is told: names, roles, relations and actions.
    void accessibleTree() {
        Start();
        // The accessible name each control is given.
        const auto named = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(named(IpField()), QStringLiteral("IP Adresa :"));
        QCOMPARE(named(MacField()), QStringLiteral("MAC Adresa :"));
        QCOMPARE(named(SaveButton()), QStringLiteral("Save"));
        QCOMPARE(named(GlassesButton()), QStringLiteral("Glasses"));
        QCOMPARE(SaveButton()->toolTip(), QStringLiteral("Save"));
        // Each field's Label relation points to exactly one object, its own label.
        for (const auto& [field, label] : {std::pair<QWidget*, QWidget*>{IpField(), IpLabel()},
                                           std::pair<QWidget*, QWidget*>{MacField(), MacLabel()}}) {
            // Label: "the other one is my label", which AT-SPI gives as labelled-by.
            const auto relations = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            QCOMPARE(relations[0].first->object(), label);
        }
        // The window is reported as a dialog.
        QCOMPARE(QAccessible::queryAccessibleInterface(window_.get())->role(), QAccessible::Dialog);

        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(MakerLink());
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("vekkar.example"));
        QVERIFY(link->actionInterface());
        QVERIFY(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        UrlReceiver receiver;
        // http URLs are routed to receiver.open instead of the desktop, and the handler is removed
        // again before the check.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &receiver, "open");
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Pressing the link opens its http URL exactly once.
        QCOMPARE(receiver.opened, QList<QUrl>{QUrl(QStringLiteral("http://vekkar.example"))});
    }

    // An assistive tool cannot write past the mask: what is shown is what is saved.
    void accessibleEditOfTheIpFieldIsRefused() {
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.001.010\n");
        Start();
        QAccessibleInterface* ip = QAccessible::queryAccessibleInterface(IpField());
        QVERIFY(ip->editableTextInterface());
        ip->editableTextInterface()->insertText(0, QStringLiteral("9"));
        ip->editableTextInterface()->replaceText(0, 3, QStringLiteral("abc"));
        ip->editableTextInterface()->deleteText(4, 7);
        ip->setText(QAccessible::Value, QStringLiteral("1.2.3.4"));
        QCOMPARE(IpField()->text(), QStringLiteral("192.168.001.010"));
        QCOMPARE(ip->textInterface()->text(0, 15), QStringLiteral("192.168.001.010"));
        // Ctrl+S on the window saves, and the saved IP is the one shown, untouched by the refused
        // edits.
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(LoadRememberedTexts(settingsPath_).ip, std::string("192.168.001.010"));
    }

    // Ctrl+S saves from any control, checks nothing and moves no focus.
    void saveKey() {
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QTest::keyClicks(IpField(), "1");  // changed and incomplete
        ErrorBoxCatcher boxes;
        // QKeySequence::Save from inside the incomplete field saves, with no box and no move of
        // the focus.
        QTest::keySequence(IpField(), QKeySequence::Save);
        QCOMPARE(Focused(), IpField());
        QVERIFY(boxes.seen.isEmpty());
        // The loaded value holds spaces for the blanks, with no quotes.
        QCOMPARE(LoadRememberedTexts(settingsPath_).ip, std::string("1  .   .   .   "));

        MacField()->setText(QStringLiteral("001A2B3C4D5E"));
        WakeButton()->setFocus();
        // Save from the wake button as well, and the focus stays on the button.
        QTest::keySequence(WakeButton(), QKeySequence::Save);
        QCOMPARE(Focused(), WakeButton());
        QCOMPARE(LoadRememberedTexts(settingsPath_).mac, std::string("001A2B3C4D5E"));
    }

    void focusShowsFromTheStart() {
        Start();
        QCOMPARE(Focused(), WakeButton());
        QStyleOptionButton option;
        // initFrom reads the widget's state. HasFocus together with KeyboardFocusChange means the
        // focus is drawn from the start, before any key is pressed.
        option.initFrom(WakeButton());
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    }

    // The link is navy on a light window and a readable link colour on a
    // dark one; the disabled glasses stay clear on both.
    void drawnOnLightAndDarkPalettes() {
        const QPalette light = QApplication::palette();
        // The default light palette, the two dark ones above, and Adwaita-Dark's standard palette
        // where that style exists.
        std::vector<QPalette> palettes{light, DarkPalette(), DarkerPalette()};
        if (QStyle* adwaitaDark = QStyleFactory::create(QStringLiteral("Adwaita-Dark"))) {
            palettes.push_back(adwaitaDark->standardPalette());
            delete adwaitaDark;
        }
        for (const QPalette& palette : palettes) {
            // Set before Start, so the new window takes the palette.
            QApplication::setPalette(palette);
            Start();
            const QColor window = window_->palette().color(QPalette::Window);
            const QColor link = MakerLink()->palette().color(MakerLink()->foregroundRole());
            // Navy is asked for only on light windows, lightness 128 or more; every window needs a
            // contrast ratio of at least 4.5.
            if (window.lightness() >= 128) QCOMPARE(link, QColor(0, 0, 0x80));
            QVERIFY2(test_support::ContrastRatio(link, window) >= 4.5,
                     qPrintable(link.name() + " on " + window.name()));
            QVERIFY(MakerLink()->font().underline());
            // Renders the link and looks for any pixel in exactly the link colour; a failure shows
            // the colour of a pixel near the bottom left.
            const QImage shown = MakerLink()->grab().toImage();
            bool drawnInLinkColour = false;
            for (int y = 0; y < shown.height() && !drawnInLinkColour; ++y) {
                for (int x = 0; x < shown.width(); ++x) drawnInLinkColour |= QColor(shown.pixel(x, y)) == link;
            }
            QVERIFY2(drawnInLinkColour, qPrintable(QColor(shown.pixel(3, shown.height() - 2)).name()));

            const QColor button = GlassesButton()->palette().color(QPalette::Button);
            // The disabled icon at 18 by 18 and scale 1. Only fully opaque pixels count, and the
            // best contrast among them must reach 3.
            const QImage glasses = GlassesButton()->icon().pixmap(QSize(18, 18), 1.0, QIcon::Disabled).toImage();
            double best = 1;
            for (int y = 0; y < glasses.height(); ++y) {
                for (int x = 0; x < glasses.width(); ++x) {
                    if (qAlpha(glasses.pixel(x, y)) == 255)
                        best = std::max(best, test_support::ContrastRatio(glasses.pixel(x, y), button));
                }
            }
            QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
            // The window goes before the next palette; Start makes a new one.
            window_.reset();
        }
        // Puts the light palette back for the tests that follow.
        QApplication::setPalette(light);
    }

    // A whole 17-character MAC shows inside the fixed 119 pixels.
    void macFieldShowsAWholeMac() {
        Start();
        for (const QString& name : {QStringLiteral("Fusion"), QStringLiteral("Adwaita")}) {
            QStyle* style = QStyleFactory::create(name);
            if (!style) continue;  // Adwaita where it is installed
            MacField()->setStyle(style);
            MacField()->setText(QStringLiteral("00:1A:2B:3C:4D:5E"));
            QStyleOptionFrame option;
            option.initFrom(MacField());
            option.rect = MacField()->rect();
            // The frame width is asked of the same style whose content rectangle is measured.
            option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, MacField());
            const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, MacField())
                                       .marginsRemoved(MacField()->textMargins());
            const int room = contents.width() - 2 * 2;  // the line edit's own margin each side
            // The width the text takes in the field's own font.
            const int needed = MacField()->fontMetrics().horizontalAdvance(MacField()->text());
            QVERIFY2(needed <= room, qPrintable(name + ": " + QString::number(needed) + " > " + QString::number(room)));
            // Returns the field to the application's style before this one is deleted.
            MacField()->setStyle(nullptr);
            delete style;
        }
    }

    void picturesStaySharpAtEveryScale() {
        QSet<QRgb> colours;
        // The colours of the picture at scale 1 are collected. At every other scale each pixel
        // must be one of them, so scaling blends no new colours.
        const QIcon floppy = FloppyGlyph(QPalette());
        const QImage reference = floppy.pixmap(QSize(18, 18), 1.0).toImage();
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) colours.insert(reference.pixel(x, y));
        }
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            const QImage image = floppy.pixmap(QSize(18, 18), scale).toImage();
            // 18 times the scale, rounded: 1.25 gives 22.5, which qRound makes 23; 1.5 gives 27; 2
            // gives 36.
            QCOMPARE(image.size(), QSize(qRound(18 * scale), qRound(18 * scale)));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(colours.contains(image.pixel(x, y)), "a blended pixel");
            }
        }
    }

    void linkGoesToTheDesktopOpener() {
        Start();
        UrlReceiver receiver;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &receiver, "open");
        QTest::mouseClick(MakerLink(), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(receiver.opened.size(), 1);
        QCOMPARE(receiver.opened[0], QUrl(QStringLiteral("http://vekkar.example")));
        // A mouse click on the link leaves the focus on the wake button.
        QCOMPARE(Focused(), WakeButton());
    }

    void wakeOnLanDeliversTheFrame() {
        // A private network with a route; the macro skips or fails when one cannot be made.
        test_support::PrivateNetwork net(test_support::WithRoute::Yes);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        // Listens on port 2050 for the broadcast.
        test_support::BroadcastListener listener(2050);
        QVERIFY(listener.Ok());
        Start();
        MacField()->setFocus();
        // Typed in lower case with colons.
        QTest::keyClicks(MacField(), "00:1a:2b:3c:4d:5e");
        ErrorBoxCatcher boxes;
        QTest::mouseClick(WakeButton(), Qt::LeftButton);
        const auto datagram = listener.Receive(std::chrono::milliseconds(2000));
        QVERIFY(datagram.has_value());
        // The payload must equal the golden frame, sent to 255.255.255.255.
        QVERIFY(datagram->payload == test_support::GoldenFrameBytes());
        QCOMPARE(datagram->destination, std::string("255.255.255.255"));
        QVERIFY(boxes.seen.isEmpty());
    }

    // A full-tunnel VPN holds the route: the LAN still gets its copy.
    void wakeOnLanReachesTheLanPastAVpn() {
        test_support::PrivateNetwork net(test_support::WithRoute::No);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        // One virtual LAN link, lan0, whose received datagrams are read back by index.
        test_support::VirtualLan lan(2050, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
        QVERIFY2(lan.Ok(), lan.Why().c_str());
        test_support::TunnelClient vpn("tun0", "10.8.0.2/24");
        QVERIFY2(vpn.Ok(), vpn.Why().c_str());
        std::string why;
        // Two /1 routes through tun0 cover all of IPv4 and are more specific than a default route,
        // as a full-tunnel VPN sets them.
        QVERIFY2(test_support::VirtualLan::Ip({"route", "add", "0.0.0.0/1", "dev", "tun0"}, why), why.c_str());
        QVERIFY2(test_support::VirtualLan::Ip({"route", "add", "128.0.0.0/1", "dev", "tun0"}, why), why.c_str());
        Start();
        MacField()->setText(QStringLiteral("001A2B3C4D5E"));
        ErrorBoxCatcher boxes;
        QTest::mouseClick(WakeButton(), Qt::LeftButton);
        // Link 0, lan0, must receive exactly one copy, the golden frame.
        const auto received = lan.Received(0, std::chrono::milliseconds(2000));
        QCOMPARE(received.size(), std::size_t(1));
        QVERIFY(received[0].payload == test_support::GoldenFrameBytes());
        QVERIFY(boxes.seen.isEmpty());
    }

    void failedWakeIsShown() {
        // No route, so the send fails.
        test_support::PrivateNetwork net(test_support::WithRoute::No);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        Start();
        MacField()->setText(QStringLiteral("001A2B3C4D5E"));
        ErrorBoxCatcher boxes;
        test_support::StreamCapture out;
        QTest::mouseClick(WakeButton(), Qt::LeftButton);
        // Qt Test's own messages share standard output; the line is there once.
        const QString written = QString::fromStdString(out.Finish());
        // The error line, with CRLF, appears exactly once on standard output.
        QCOMPARE(written.count(QStringLiteral("There was an error\r\n")), 1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("There was an error."));
        // The detail names the send error and that no link carries a broadcast.
        QCOMPARE(boxes.seen[0].detail,
                 QStringLiteral("Sendto: Network is unreachable, and no link carries a broadcast."));
    }

    // While the box is up, WakeOnLan and Save pressed from outside (an
    // assistive tool's action) open no box inside it.
    void oneBoxAtATime() {
        test_support::PrivateNetwork net(test_support::WithRoute::No);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        Start();
        MacField()->setText(QStringLiteral("001A2B3C4D5E"));
        int boxes = 0;
        bool pressesArrived = false;
        // Called for the first box; any box opened inside it is only counted.
        SetErrorBoxStandIn([&](const ErrorBoxContent&) {
            // Later boxes return at once, so only the count shows that they happened.
            if (++boxes > 1) return;
            QSignalSpy wakeClicked(WakeButton(), &QAbstractButton::clicked);
            QSignalSpy saveClicked(SaveButton(), &QAbstractButton::clicked);
            for (QAbstractButton* button :
                 {static_cast<QAbstractButton*>(WakeButton()), static_cast<QAbstractButton*>(SaveButton())}) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                // Both buttons are pressed through accessibility while the first box is up.
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
            // The box's own event loop, in which the presses arrive (an
            // action's click comes after a moment) and are handled.
            pressesArrived =
                QTest::qWaitFor([&] { return wakeClicked.count() == 1 && saveClicked.count() == 1; }, 5000);
        });
        test_support::StreamCapture out;
        QTest::mouseClick(WakeButton(), Qt::LeftButton);
        out.Finish();
        SetErrorBoxStandIn({});
        QVERIFY2(pressesArrived, "the two presses did not arrive within 5 s while the box was up");
        // Exactly one box, even though both presses arrived and were handled.
        QCOMPARE(boxes, 1);
    }
};

// QTEST_MAIN makes the application object and runs every test slot in order.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
