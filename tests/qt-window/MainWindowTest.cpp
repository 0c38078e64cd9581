// SPDX-License-Identifier: MIT
// The window driven as a user would, on Qt's offscreen platform.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/ProgramPath.h"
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
#include "tests/support/StreamCapture.h"
#include "tests/support/TempDir.h"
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
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// WCAG's contrast ratio of two colours, 1 to 21.
// qt6ct's "darker" colour scheme, whose own link colour fails on its face.
QPalette DarkerPalette() {
    QPalette darker(QColor(0x42, 0x42, 0x45), QColor(0x42, 0x42, 0x45));
    darker.setColor(QPalette::WindowText, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::ButtonText, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::Text, QColor(0xd3, 0xd3, 0xd3));
    darker.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
    darker.setColor(QPalette::Link, QColor(0x09, 0x86, 0xd3));
    return darker;
}

QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    return dark;
}

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test_support::TempDir> dir_;
    std::string settingsPath_;
    std::unique_ptr<MainWindow> form_;

    // Makes the window as the program does, on this test's settings file,
    // and shows it active.
    void Start() {
        form_ = std::make_unique<MainWindow>(settingsPath_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    QString Expected(const char* message) const { return QString::fromLatin1(message); }

private slots:
    // As main() does, before any window exists.
    void initTestCase() { InstallAccessibility(); }
    void init() {
        dir_ = std::make_unique<test_support::TempDir>();
        settingsPath_ = dir_->File("vekkar.ini");
    }
    void cleanup() {
        form_.reset();
        dir_.reset();
    }

    void firstStartWithoutSettingsFile() {
        Start();
        QCOMPARE(form_->ipField->text(), QStringLiteral("000.000.000.000"));
        QCOMPARE(form_->macField->text(), QString());
        QCOMPARE(Focused(), form_->wakeButton);
        const QRect screen = form_->screen()->geometry();
        QCOMPARE(form_->x(), (screen.width() - form_->width()) / 2);
        QCOMPARE(form_->y(), (screen.height() - form_->height()) / 2);

        QSignalSpy clicks(form_->wakeButton, &QPushButton::clicked);
        ErrorBoxCatcher boxes;
        test_support::StreamCapture out;
        QTest::keyClick(form_->wakeButton, Qt::Key_Return);
        QTest::keyClick(form_->wakeButton, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(out.Finish(), std::string());  // the empty MAC text sends nothing
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!std::filesystem::exists(settingsPath_));  // loading writes nothing
    }

    void startFromSettingsFile() {
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.1.10\nMACAdress=00:1A:2B:3C:4D:5E\n");
        Start();
        QCOMPARE(form_->ipField->text(), QStringLiteral("192.168.1__.10_"));
        QCOMPARE(form_->macField->text(), QStringLiteral("00:1A:2B:3C:4D:5E"));

        // Tabbing through the untouched, incomplete field says nothing.
        ErrorBoxCatcher boxes;
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), form_->ipField);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), form_->macField);
        QVERIFY(boxes.seen.isEmpty());

        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_),
                 std::string("[basic]\nIPAdress=\"192.168.1  .10 \"\nMACAdress=00:1A:2B:3C:4D:5E\n"));
    }

    void geometryAndFocusOrder() {
        Start();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Vekkar"));
        QCOMPARE(form_->size(), QSize(259, 126));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!(form_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Every control by its design name, where the one layout table puts it.
        for (const layout::Control& design : layout::kControls) {
            const QString name = QString::fromLatin1(design.name.data(), static_cast<qsizetype>(design.name.size()));
            auto* control = form_->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            const layout::Place& p = design.place;
            QCOMPARE(control->pos(), QPoint(p.left, p.top));
            QCOMPARE(control->height(), p.height);
            if (p.width > 0) QCOMPARE(control->width(), p.width);
        }
        QCOMPARE(form_->makerLink->width(), form_->makerLink->sizeHint().width());
        // The design's own numbers, written out: the table above could be wrong.
        QCOMPARE(form_->wakeButton->geometry(), QRect(16, 64, 233, 41));
        QCOMPARE(form_->macField->geometry(), QRect(94, 35, 119, 21));
        QCOMPARE(form_->saveButton->geometry(), QRect(223, 35, 23, 22));

        QCOMPARE(form_->ipLabel->text(), QStringLiteral("IP Adresa :"));
        QCOMPARE(form_->macLabel->text(), QStringLiteral("MAC Adresa :"));
        QCOMPARE(form_->makerLabel->text(), QStringLiteral("Create by :"));
        QCOMPARE(form_->wakeButton->text(), QStringLiteral("WakeOnLan"));
        QVERIFY(!form_->glassesButton->isEnabled());
        QVERIFY(form_->makerLink->font().underline());
        QCOMPARE(form_->makerLink->palette().color(form_->makerLink->foregroundRole()), QColor(0, 0, 0x80));
        QCOMPARE(form_->makerLink->cursor().shape(), Qt::PointingHandCursor);

        for (QWidget* w : {static_cast<QWidget*>(form_->macLabel), static_cast<QWidget*>(form_->ipLabel),
                           static_cast<QWidget*>(form_->makerLabel), static_cast<QWidget*>(form_->makerLink),
                           static_cast<QWidget*>(form_->saveButton), static_cast<QWidget*>(form_->glassesButton)}) {
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        }
        const QWidget* order[] = {form_->ipField, form_->macField, form_->wakeButton, form_->ipField};
        for (const QWidget* next : order) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }

        // Esc never closes the window; Enter in the IP field presses nothing.
        QSignalSpy clicks(form_->wakeButton, &QPushButton::clicked);
        QTest::keyClick(Focused(), Qt::Key_Escape);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QVERIFY(form_->isVisible());
        QCOMPARE(clicks.count(), 0);
        QTest::keyClick(form_->wakeButton, Qt::Key_Escape);
        QVERIFY(form_->isVisible());

        // The disabled glasses button never reacts.
        QWidget* const before = Focused();
        ErrorBoxCatcher boxes;
        QTest::mouseClick(form_->glassesButton, Qt::LeftButton);
        QCOMPARE(Focused(), before);
        QVERIFY(boxes.seen.isEmpty());
    }

    void completenessCheck() {
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.001.010\n");
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);  // into the IP field, all selected
        QCOMPARE(Focused(), form_->ipField);
        QTest::keyClicks(form_->ipField, "10");
        QCOMPARE(form_->ipField->text(), QStringLiteral("10_.___.___.___"));

        QSignalSpy clicks(form_->wakeButton, &QPushButton::clicked);
        {
            ErrorBoxCatcher boxes;
            QTest::keyClick(form_->ipField, Qt::Key_Tab);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].title, ApplicationTitle(QString::fromStdString(RunningProgramPath())));
            QCOMPARE(boxes.seen[0].text, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QTRY_COMPARE(Focused(), form_->ipField);
        QCOMPARE(form_->ipField->cursorPosition(), 2);  // the first blank place
        QVERIFY(!form_->ipField->hasSelectedText());

        {
            ErrorBoxCatcher boxes;  // a click on "WakeOnLan" is held back
            QTest::mouseClick(form_->wakeButton, Qt::LeftButton);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(clicks.count(), 0);
            QTRY_COMPARE(Focused(), form_->ipField);
            QTest::keyClick(form_->ipField, Qt::Key_Return);
            QCOMPARE(boxes.seen.size(), 2);
        }
        QTRY_COMPARE(Focused(), form_->ipField);

        ErrorBoxCatcher boxes;
        QTest::keyClick(form_->ipField, Qt::Key_Escape);
        QCOMPARE(form_->ipField->text(), QStringLiteral("192.168.001.010"));
        QTest::keyClick(form_->ipField, Qt::Key_Tab);
        QCOMPARE(Focused(), form_->macField);
        QVERIFY(boxes.seen.isEmpty());
    }

    void completedFieldLeavesSilently() {
        Start();
        form_->ipField->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form_->ipField, "192.168.1.10");  // the dots skip groups: incomplete
        QCOMPARE(form_->ipField->text(), QStringLiteral("192.___.168.110"));
        form_->ipField->setCursorPosition(0);
        form_->ipField->selectAll();
        QTest::keyClicks(form_->ipField, "192168001010");
        QCOMPARE(form_->ipField->text(), QStringLiteral("192.168.001.010"));
        ErrorBoxCatcher boxes;
        QTest::mouseClick(form_->macField, Qt::LeftButton);
        QCOMPARE(Focused(), form_->macField);
        QVERIFY(boxes.seen.isEmpty());
    }

    void saveWithIncompleteField() {
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QTest::keyClicks(form_->ipField, "1");
        ErrorBoxCatcher boxes;
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(Focused(), form_->ipField);
        QCOMPARE(ReadFileBytes(settingsPath_), std::string("[basic]\nIPAdress=\"1  .   .   .   \"\nMACAdress=\n"));
    }

    void failedSaveShowsThePathAndALaterSaveTriesAgain() {
        Start();
        std::filesystem::create_directory(settingsPath_);  // a folder where the file should be
        form_->macField->setText(QStringLiteral("001A2B3C4D5E"));
        {
            ErrorBoxCatcher boxes;
            test_support::StreamCapture reason(STDERR_FILENO);
            QTest::mouseClick(form_->saveButton, Qt::LeftButton);
            QCOMPARE(reason.Finish(), std::string("vekkar: save failed: not a regular settings file\n"));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, QString::fromStdString("Unable to write to " + settingsPath_ + "."));
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        }
        QCOMPARE(form_->macField->text(), QStringLiteral("001A2B3C4D5E"));
        std::filesystem::remove(settingsPath_);
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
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
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || closed) return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            QVERIFY(box->icon() == QMessageBox::Critical);
            QTest::keyClick(box, Qt::Key_Return);
            closed = true;
        });
        poll.start();
        test_support::StreamCapture reason(STDERR_FILENO);
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        reason.Finish();
        poll.stop();
        QVERIFY(closed);
        QCOMPARE(seenText, QString::fromStdString("Unable to write to " + settingsPath_ + "."));
        QCOMPARE(seenTitle, ApplicationTitle(QString::fromStdString(RunningProgramPath())));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(form_->isVisible());
    }

    void closingSavesNothing() {
        WriteFileBytes(settingsPath_, "[basic]\nMACAdress=before\n");
        Start();
        form_->macField->setText(QStringLiteral("after"));
        QVERIFY(form_->close());
        QCOMPARE(ReadFileBytes(settingsPath_), std::string("[basic]\nMACAdress=before\n"));
    }

    // Any bytes survive load, field and save: untouched, after an edit in
    // the other field, and around an edit of their own.
    void bytesSurviveTheFields_data() {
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
        const auto file = [](const std::string& ip, const std::string& mac) {
            return "[basic]\nIPAdress=" + ip + "\nMACAdress=" + mac + "\n";
        };
        WriteFileBytes(settingsPath_, file(ip, mac));
        Start();
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_), file(ip, mac));

        form_->ipField->setFocus(Qt::TabFocusReason);
        form_->ipField->setCursorPosition(8);
        QTest::keyClick(form_->ipField, Qt::Key_7);
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_), file("\xE9\xC3\xA9.168.701.010", mac));

        form_->macField->setFocus();
        form_->macField->end(false);
        QTest::keyClick(form_->macField, 'X');
        form_->macField->home(false);
        QTest::keyClick(form_->macField, 'Y');
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        QCOMPARE(ReadFileBytes(settingsPath_), file("\xE9\xC3\xA9.168.701.010", "Y" + mac + "X"));
    }

    // What a save stores is what the next start shows: 2047 bytes at most.
    void macFieldHoldsWhatTheFileGivesBack() {
        Start();
        QApplication::clipboard()->setText(QString(3000, u'x'));
        form_->macField->setFocus();
        QTest::keySequence(form_->macField, QKeySequence::Paste);
        QCOMPARE(form_->macField->text().size(), 2047);

        form_->macField->setText(QString(1023, QChar(0xE9)));  // 2046 bytes
        form_->macField->end(false);
        QTest::keyClick(form_->macField, Qt::Key_A);
        QTest::keyClick(form_->macField, Qt::Key_B);  // one byte too many: refused
        QCOMPARE(form_->macField->text(), QString(1023, QChar(0xE9)) + u'a');
        QTest::mouseClick(form_->saveButton, Qt::LeftButton);
        form_.reset();
        Start();
        QCOMPARE(form_->macField->text(), QString(1023, QChar(0xE9)) + u'a');
    }

    // What a screen reader is told: names, roles, relations and actions.
    void accessibleTree() {
        Start();
        const auto named = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(named(form_->ipField), QStringLiteral("IP Adresa :"));
        QCOMPARE(named(form_->macField), QStringLiteral("MAC Adresa :"));
        QCOMPARE(named(form_->saveButton), QStringLiteral("Save"));
        QCOMPARE(named(form_->glassesButton), QStringLiteral("Glasses"));
        QCOMPARE(form_->saveButton->toolTip(), QStringLiteral("Save"));
        for (const auto& [field, label] : {std::pair<QWidget*, QWidget*>{form_->ipField, form_->ipLabel},
                                           std::pair<QWidget*, QWidget*>{form_->macField, form_->macLabel}}) {
            // Label: "the other one is my label", which AT-SPI gives as labelled-by.
            const auto relations = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            QCOMPARE(relations[0].first->object(), label);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->role(), QAccessible::Dialog);

        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form_->makerLink);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("vekkar.example"));
        QVERIFY(link->actionInterface());
        QVERIFY(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        UrlReceiver receiver;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &receiver, "open");
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(receiver.opened, QList<QUrl>{QUrl(QStringLiteral("http://vekkar.example"))});
    }

    // An assistive tool cannot write past the mask: what is shown is what is saved.
    void accessibleEditOfTheIpFieldIsRefused() {
        WriteFileBytes(settingsPath_, "[basic]\nIPAdress=192.168.001.010\n");
        Start();
        QAccessibleInterface* ip = QAccessible::queryAccessibleInterface(form_->ipField);
        QVERIFY(ip->editableTextInterface());
        ip->editableTextInterface()->insertText(0, QStringLiteral("9"));
        ip->editableTextInterface()->replaceText(0, 3, QStringLiteral("abc"));
        ip->editableTextInterface()->deleteText(4, 7);
        ip->setText(QAccessible::Value, QStringLiteral("1.2.3.4"));
        QCOMPARE(form_->ipField->text(), QStringLiteral("192.168.001.010"));
        QCOMPARE(ip->textInterface()->text(0, 15), QStringLiteral("192.168.001.010"));
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(LoadRememberedTexts(settingsPath_).ip, std::string("192.168.001.010"));
    }

    // Ctrl+S saves from any control, checks nothing and moves no focus.
    void saveKey() {
        Start();
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QTest::keyClicks(form_->ipField, "1");  // changed and incomplete
        ErrorBoxCatcher boxes;
        QTest::keySequence(form_->ipField, QKeySequence::Save);
        QCOMPARE(Focused(), form_->ipField);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(LoadRememberedTexts(settingsPath_).ip, std::string("1  .   .   .   "));

        form_->macField->setText(QStringLiteral("001A2B3C4D5E"));
        form_->wakeButton->setFocus();
        QTest::keySequence(form_->wakeButton, QKeySequence::Save);
        QCOMPARE(Focused(), form_->wakeButton);
        QCOMPARE(LoadRememberedTexts(settingsPath_).mac, std::string("001A2B3C4D5E"));
    }

    void focusShowsFromTheStart() {
        Start();
        QCOMPARE(Focused(), form_->wakeButton);
        QStyleOptionButton option;
        option.initFrom(form_->wakeButton);
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    }

    // The link is navy on a light window and a readable link colour on a
    // dark one; the disabled glasses stay clear on both.
    void drawnOnLightAndDarkPalettes() {
        const QPalette light = QApplication::palette();
        std::vector<QPalette> palettes{light, DarkPalette(), DarkerPalette()};
        if (QStyle* adwaitaDark = QStyleFactory::create(QStringLiteral("Adwaita-Dark"))) {
            palettes.push_back(adwaitaDark->standardPalette());
            delete adwaitaDark;
        }
        for (const QPalette& palette : palettes) {
            QApplication::setPalette(palette);
            Start();
            const QColor window = form_->palette().color(QPalette::Window);
            const QColor link = form_->makerLink->palette().color(form_->makerLink->foregroundRole());
            if (window.lightness() >= 128) QCOMPARE(link, QColor(0, 0, 0x80));
            QVERIFY2(ContrastRatio(link, window) >= 4.5, qPrintable(link.name() + " on " + window.name()));
            QVERIFY(form_->makerLink->font().underline());
            const QImage shown = form_->makerLink->grab().toImage();
            bool drawnInLinkColour = false;
            for (int y = 0; y < shown.height() && !drawnInLinkColour; ++y) {
                for (int x = 0; x < shown.width(); ++x) drawnInLinkColour |= QColor(shown.pixel(x, y)) == link;
            }
            QVERIFY2(drawnInLinkColour, qPrintable(QColor(shown.pixel(3, shown.height() - 2)).name()));

            const QColor button = form_->glassesButton->palette().color(QPalette::Button);
            const QImage glasses = form_->glassesButton->icon().pixmap(QSize(18, 18), 1.0, QIcon::Disabled).toImage();
            double best = 1;
            for (int y = 0; y < glasses.height(); ++y) {
                for (int x = 0; x < glasses.width(); ++x) {
                    if (qAlpha(glasses.pixel(x, y)) == 255)
                        best = std::max(best, ContrastRatio(glasses.pixel(x, y), button));
                }
            }
            QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
            form_.reset();
        }
        QApplication::setPalette(light);
    }

    // A whole 17-character MAC shows inside the fixed 119 pixels.
    void macFieldShowsAWholeMac() {
        Start();
        for (const QString& name : {QStringLiteral("Fusion"), QStringLiteral("Adwaita")}) {
            QStyle* style = QStyleFactory::create(name);
            if (!style) continue;  // Adwaita where it is installed
            form_->macField->setStyle(style);
            form_->macField->setText(QStringLiteral("00:1A:2B:3C:4D:5E"));
            QStyleOptionFrame option;
            option.initFrom(form_->macField);
            option.rect = form_->macField->rect();
            option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, form_->macField);
            const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, form_->macField)
                                       .marginsRemoved(form_->macField->textMargins());
            const int room = contents.width() - 2 * 2;  // the line edit's own margin each side
            const int needed = form_->macField->fontMetrics().horizontalAdvance(form_->macField->text());
            QVERIFY2(needed <= room, qPrintable(name + ": " + QString::number(needed) + " > " + QString::number(room)));
            form_->macField->setStyle(nullptr);
            delete style;
        }
    }

    void picturesStaySharpAtEveryScale() {
        QSet<QRgb> colours;
        const QIcon floppy = FloppyGlyph();
        const QImage reference = floppy.pixmap(QSize(18, 18), 1.0).toImage();
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) colours.insert(reference.pixel(x, y));
        }
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            const QImage image = floppy.pixmap(QSize(18, 18), scale).toImage();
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
        QTest::mouseClick(form_->makerLink, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(receiver.opened.size(), 1);
        QCOMPARE(receiver.opened[0], QUrl(QStringLiteral("http://vekkar.example")));
        QCOMPARE(Focused(), form_->wakeButton);
    }

    void wakeOnLanDeliversTheFrame() {
        test_support::PrivateNetwork net(test_support::WithRoute::Yes);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        test_support::BroadcastListener listener(2050);
        QVERIFY(listener.Ok());
        Start();
        form_->macField->setFocus();
        QTest::keyClicks(form_->macField, "00:1a:2b:3c:4d:5e");
        ErrorBoxCatcher boxes;
        QTest::mouseClick(form_->wakeButton, Qt::LeftButton);
        const auto datagram = listener.Receive(std::chrono::milliseconds(2000));
        QVERIFY(datagram.has_value());
        QVERIFY(datagram->payload == test_support::GoldenFrameBytes());
        QCOMPARE(datagram->destination, std::string("255.255.255.255"));
        QVERIFY(boxes.seen.isEmpty());
    }

    void failedWakeIsShown() {
        test_support::PrivateNetwork net(test_support::WithRoute::No);
        VEKKAR_QREQUIRE_PRIVATE_NETWORK(net);
        Start();
        form_->macField->setText(QStringLiteral("001A2B3C4D5E"));
        ErrorBoxCatcher boxes;
        test_support::StreamCapture out;
        QTest::mouseClick(form_->wakeButton, Qt::LeftButton);
        // Qt Test's own messages share standard output; the line is there once.
        const QString written = QString::fromStdString(out.Finish());
        QCOMPARE(written.count(QStringLiteral("There was an error\r\n")), 1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("There was an error."));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
