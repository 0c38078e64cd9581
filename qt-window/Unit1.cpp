// SPDX-License-Identifier: MIT
#include "qt-window/Unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <stdexcept>

#include "base/DiagnosticLine.h"
#include "qt-window/ByteText.h"
#include "qt-window/ErrorBox.h"
#include "qt-window/Glyphs.h"
#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"
#include "window/Layout.h"

namespace vekkar {
namespace {

QString Text(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

void Place(QWidget* control, const layout::Control& design) {
    const layout::Place& p = design.place;
    control->setObjectName(Text(design.name));
    if (p.width > 0) {
        control->setGeometry(p.left, p.top, p.width, p.height);
    } else {
        control->setGeometry(p.left, p.top, control->sizeHint().width(), p.height);
    }
}

QFont WindowFont() {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")) ? QFont(QStringLiteral("MS Sans Serif"))
                                                                           : QApplication::font();
    font.setPixelSize(layout::kFontPixels);
    return font;
}

void RightAligned(TLabel* label) { label->setAlignment(Qt::AlignRight | Qt::AlignTop); }

// Shows the focus from the first activation on: Qt hides it until a Tab,
// but Enter presses "WakeOnLan" from the start.
class FocusShownAtStart : public QObject {
    Q_OBJECT
public:
    explicit FocusShownAtStart(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            auto* window = static_cast<QWidget*>(watched);
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            window->update();
            window->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

TForm1::TForm1(std::optional<std::string> settingsPath, QWidget* parent)
    : QWidget(parent), settingsPath_(std::move(settingsPath)) {
    BitBtn1 = new TBitBtn(Text(layout::kBitBtn1.text), this);
    meIP = new TMaskEdit(this);
    Label1 = new TLabel(Text(layout::kLabel1.text), this);
    Label2 = new TLabel(Text(layout::kLabel2.text), this);
    // No more than the settings file gives back, so that what a save stores
    // is what the next start shows.
    eMAC = new TEdit(kMaxIniValueLength, this);
    sbSave = new TSpeedButton([](const QPalette&) { return FloppyGlyph(); }, Text(layout::kSbSave.text), this);
    SpeedButton1 = new TSpeedButton(&GlassesGlyph, Text(layout::kSpeedButton1.text), this);
    Label3 = new TLabel(Text(layout::kLabel3.text), this);
    lbWww = new TLinkLabel(Text(layout::kLbWww.text), this);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);

    SpeedButton1->setEnabled(false);
    RightAligned(Label1);
    RightAligned(Label2);
    RightAligned(Label3);
    // A label's buddy names its field for assistive tools, and relates the two.
    Label2->setBuddy(meIP);
    Label1->setBuddy(eMAC);

    // Each handler runs to its end; what fails in it is shown in the box.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowFailures(this, [this] { BitBtn1Click(); }); });
    connect(sbSave, &QToolButton::clicked, this, [this] { ShowFailures(this, [this] { sbSaveClick(); }); });
    // The platform's Save key does what the save button does, from any
    // control, and leaves the focus where it is.
    connect(saveKey, &QShortcut::activated, this, [this] { ShowFailures(this, [this] { sbSaveClick(); }); });
    connect(lbWww, &TLabel::clicked, this, [this] { ShowFailures(this, [this] { lbWwwClick(); }); });

    setFont(WindowFont());

    Place(Label2, layout::kLabel2);
    Place(meIP, layout::kMeIP);
    Place(SpeedButton1, layout::kSpeedButton1);
    Place(Label1, layout::kLabel1);
    Place(eMAC, layout::kEMac);
    Place(sbSave, layout::kSbSave);
    Place(BitBtn1, layout::kBitBtn1);
    Place(Label3, layout::kLabel3);
    Place(lbWww, layout::kLbWww);

    // Only these take the focus from the IP field with a click.
    meIP->HoldBackClicksOn({BitBtn1, eMAC});

    setTabOrder(BitBtn1, meIP);
    setTabOrder(meIP, eMAC);
    BitBtn1->setFocus();
    new FocusShownAtStart(this);

    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setWindowTitle(Text(layout::kCaption));
    setObjectName(QStringLiteral("Form1"));
    PlaceAtScreenCentre();

    FormCreate();
}

void TForm1::PlaceAtScreenCentre() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect area = shown->geometry();
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
}

void TForm1::FormCreate() { LoadSettings(); }

void TForm1::BitBtn1Click() {
    // The same words as the line on standard output, which is not translated.
    if (SendWakeFrame(BytesFromText(eMAC->text())) == WakeOutcome::Failed) throw UserFailure(tr("There was an error"));
}

void TForm1::sbSaveClick() { SaveSettings(); }

void TForm1::lbWwwClick() { QDesktopServices::openUrl(QUrl::fromUserInput(lbWww->text())); }

void TForm1::LoadSettings() {
    const RememberedTexts texts = LoadRememberedTexts(settingsPath_);
    meIP->SetMaskedText(texts.ip);
    eMAC->setText(TextFromBytes(texts.mac));
}

void TForm1::SaveSettings() {
    try {
        SaveRememberedTexts(settingsPath_, {meIP->MaskedText(), BytesFromText(eMAC->text())});
    } catch (const EIniFileException& failure) {
        // The box names the file; the reason goes where a user can look it up.
        WriteDiagnosticLine("save failed", failure.Failure().Reason());
        throw;
    }
}

}  // namespace vekkar

#include "Unit1.moc"
