#include "qt-window/Unit1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <stdexcept>

#include "base/DiagnosticLine.h"
#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "qt-window/Accessibility.h"
#include "qt-window/ByteText.h"
#include "qt-window/ErrorBox.h"
#include "qt-window/Glyphs.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"

namespace vekkar {
namespace {

constexpr int kClientWidth = 259;
constexpr int kClientHeight = 126;

class WakeFailed : public std::runtime_error {
public:
    WakeFailed() : std::runtime_error(std::string(kFailureMessage)) {}
};

QFont WindowFont() {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")) ? QFont(QStringLiteral("MS Sans Serif"))
                                                                          : QApplication::font();
    font.setPixelSize(11);
    return font;
}

void RightAligned(TLabel* label) { label->setAlignment(Qt::AlignRight | Qt::AlignTop); }

// Shows the focus from the first activation on: Qt hides it until a Tab,
// but Enter presses "WakeOnLan" from the start.
class FocusShownAtStart : public QObject {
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
    InstallAccessibility();
    BitBtn1 = new TBitBtn(QStringLiteral("WakeOnLan"), this);
    meIP = new TMaskEdit(this);
    Label1 = new TLabel(QStringLiteral("MAC Adresa :"), this);
    Label2 = new TLabel(QStringLiteral("IP Adresa :"), this);
    // No more than the settings file gives back, so that what a save stores
    // is what the next start shows.
    eMAC = new TEdit(kMaxIniValueLength, this);
    sbSave = new TSpeedButton([](const QPalette&) { return FloppyGlyph(); }, QStringLiteral("Save"), this);
    SpeedButton1 = new TSpeedButton(&GlassesGlyph, QStringLiteral("Glasses"), this);
    Label3 = new TLabel(QStringLiteral("Create by :"), this);
    lbWww = new TLinkLabel(QString::fromLatin1(kWebAddress), this);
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

    Label2->setGeometry(16, 8, 75, 13);
    meIP->setGeometry(94, 5, 119, 21);
    SpeedButton1->setGeometry(223, 4, 23, 22);
    Label1->setGeometry(16, 40, 75, 13);
    eMAC->setGeometry(94, 35, 119, 21);
    sbSave->setGeometry(223, 35, 23, 22);
    BitBtn1->setGeometry(16, 64, 233, 41);
    Label3->setGeometry(64, 111, 75, 13);
    lbWww->move(144, 111);
    lbWww->resize(lbWww->sizeHint().width(), 13);

    setTabOrder(BitBtn1, meIP);
    setTabOrder(meIP, eMAC);
    BitBtn1->setFocus();
    new FocusShownAtStart(this);

    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(QStringLiteral("Vekkar"));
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
    if (SendWakeFrame(BytesFromText(eMAC->text())) == WakeOutcome::Failed) throw WakeFailed();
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
