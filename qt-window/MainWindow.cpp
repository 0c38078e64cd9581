// SPDX-License-Identifier: MIT
#include "qt-window/MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include "qt-window/ByteText.h"
#include "qt-window/ErrorBox.h"
#include "qt-window/Glyphs.h"
#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "wake/SendWakeFrame.h"
#include "window/Layout.h"
#include "window/Messages.h"

namespace vekkar {
namespace {

// Each byte becomes one Latin-1 character, so the design texts are taken byte for byte.
QString Text(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Gives the control the design's object name, by which controls are found.
void Place(QWidget* control, const layout::Control& design) {
    const layout::Place& p = design.place;
    control->setObjectName(Text(design.name));
    if (p.width > 0) {
        control->setGeometry(p.left, p.top, p.width, p.height);
    } else {
        // A design width of zero or less lets the control take its own size hint, which depends on
        // the font already set.
        control->setGeometry(p.left, p.top, control->sizeHint().width(), p.height);
    }
}

QFont WindowFont() {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")) ? QFont(QStringLiteral("MS Sans Serif"))
                                                                           : QApplication::font();
    // The pixel size is fixed whichever family is used, so the design's fixed places hold.
    font.setPixelSize(layout::kFontPixels);
    return font;
}

void RightAligned(ClickableLabel* label) { label->setAlignment(Qt::AlignRight | Qt::AlignTop); }

// Shows the focus from the first activation on: Qt hides it until a Tab,
// but Enter presses "WakeOnLan" from the start.
class FocusShownAtStart : public QObject {
    Q_OBJECT
public:
    // Parented to the window, the filter lives and dies with it.
    explicit FocusShownAtStart(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            auto* window = static_cast<QWidget*>(watched);
            // With this attribute set, the style draws the focus frame on the focused button; the
            // filter then removes itself, so this runs on the first activation only, and returning
            // false lets the event go on.
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            window->update();
            window->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

MainWindow::MainWindow(std::optional<std::string> settingsPath, QWidget* parent)
    : QWidget(parent), settingsPath_(std::move(settingsPath)) {
    wakeButton_ = new NonDefaultButton(Text(layout::kWakeButton.text), this);
    ipField_ = new MaskedIpEdit(this);
    macLabel_ = new ClickableLabel(Text(layout::kMacLabel.text), this);
    ipLabel_ = new ClickableLabel(Text(layout::kIpLabel.text), this);
    // No more than the settings file gives back, so that what a save stores
    // is what the next start shows.
    macField_ = new MacEdit(kMaxIniValueLength, this);
    saveButton_ = new PictureButton(&FloppyGlyph, Text(layout::kSaveButton.text), this);
    glassesButton_ = new PictureButton(&GlassesGlyph, Text(layout::kGlassesButton.text), this);
    makerLabel_ = new ClickableLabel(Text(layout::kMakerLabel.text), this);
    makerLink_ = new LinkLabel(Text(layout::kMakerLink.text), this);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);

    glassesButton_->setEnabled(false);
    RightAligned(macLabel_);
    RightAligned(ipLabel_);
    RightAligned(makerLabel_);
    // A label's buddy names its field for assistive tools, and relates the two.
    ipLabel_->setBuddy(ipField_);
    macLabel_->setBuddy(macField_);

    // Each handler runs to its end; what fails in it is shown in the box.
    connect(wakeButton_, &QPushButton::clicked, this, [this] {
        // A click while the error box is open does nothing; otherwise any UserFailure thrown by
        // Wake is shown in the box.
        if (!ErrorBoxIsOpen()) ShowFailures(this, [this] { Wake(); });
    });
    connect(saveButton_, &QToolButton::clicked, this, [this] {
        if (!ErrorBoxIsOpen()) ShowFailures(this, [this] { SaveSettings(); });
    });
    // The platform's Save key does what the save button does, from any
    // control, and leaves the focus where it is.
    connect(saveKey, &QShortcut::activated, this, [this] {
        if (!ErrorBoxIsOpen()) ShowFailures(this, [this] { SaveSettings(); });
    });
    connect(makerLink_, &ClickableLabel::clicked, this, [this] { ShowFailures(this, [this] { OpenMakerLink(); }); });

    // Set before the controls are placed, because a control placed with its size hint is measured
    // in this font.
    setFont(WindowFont());

    Place(ipLabel_, layout::kIpLabel);
    Place(ipField_, layout::kIpField);
    Place(glassesButton_, layout::kGlassesButton);
    Place(macLabel_, layout::kMacLabel);
    Place(macField_, layout::kMacField);
    Place(saveButton_, layout::kSaveButton);
    Place(wakeButton_, layout::kWakeButton);
    Place(makerLabel_, layout::kMakerLabel);
    Place(makerLink_, layout::kMakerLink);

    // Only these take the focus from the IP field with a click.
    ipField_->HoldBackClicksOn({wakeButton_, macField_});

    setTabOrder(wakeButton_, ipField_);
    setTabOrder(ipField_, macField_);
    // The wake button starts with the focus, so Enter presses it at once.
    wakeButton_->setFocus();
    new FocusShownAtStart(this);

    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    int widestRow = 0;
    for (const QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // geometry().right() is the last pixel column, so one is added: a control at left 100,
        // width 50 gives 150.
        widestRow = std::max(widestRow, control->geometry().right() + 1);
    }
    // The widest row, the design width and the row end margin go to layout::ClientWidthFor for the
    // fixed width; the height is the design's.
    setFixedSize(layout::ClientWidthFor(widestRow, layout::kClientWidth, layout::kRowEndMargin), layout::kClientHeight);
    setWindowTitle(Text(layout::kCaption));
    // Comes after the fixed size, since centring uses width() and height().
    PlaceAtScreenCentre();

    // Loaded last, once every field exists; the MAC text passes through the field's byte bound
    // like any other change.
    LoadSettings();
}

void MainWindow::PlaceAtScreenCentre() {
    // Before it is shown the window may have no screen, so the primary one is used; with neither,
    // the window keeps its place.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect area = shown->geometry();
    // Half the spare room on each axis, never negative: an 800 wide screen and a 300 wide window
    // give x 250, and a window larger than the screen sits at its top-left corner.
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
}

void MainWindow::Wake() {
    std::string reason;
    if (SendWakeFrame(BytesFromText(macField_->text()), reason) == WakeOutcome::Failed) {
        // SendWakeFrame fills in the reason; the throw leaves the handler for ShowFailures to
        // show.
        throw UserFailure(kWakeFailedMessage, reason);
    }
}

// fromUserInput accepts text without a scheme, such as a bare host name, and makes a URL of it.
void MainWindow::OpenMakerLink() { QDesktopServices::openUrl(QUrl::fromUserInput(makerLink_->text())); }

void MainWindow::LoadSettings() {
    const RememberedTexts texts = LoadRememberedTexts(settingsPath_);
    ipField_->SetMaskedText(texts.ip);
    // Should the stored MAC exceed the field's bound, HoldBound puts back the last fitting text,
    // empty at this point.
    macField_->setText(TextFromBytes(texts.mac));
}

void MainWindow::SaveSettings() {
    // The MAC text is turned back into bytes as TextFromBytes read it, so a save stores what the
    // next start shows.
    SaveRememberedTexts(settingsPath_, {ipField_->MaskedText(), BytesFromText(macField_->text())});
}

}  // namespace vekkar

#include "MainWindow.moc"
