// SPDX-License-Identifier: MIT
#pragma once
// The program's one window: a MAC field, a masked IP field, the
// "WakeOnLan" button, a save button and the maker's link.

#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>

#include "settings/SettingsFile.h"

#include "qt-window/BitBtn.h"
#include "qt-window/Edit.h"
#include "qt-window/Label.h"
#include "qt-window/MaskEdit.h"
#include "qt-window/SpeedButton.h"

namespace vekkar {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The window remembers its fields in `settingsPath`: by default the
    // running program's settings file; none means defaults and no saving.
    explicit TForm1(std::optional<std::string> settingsPath = SettingsFilePath(), QWidget* parent = nullptr);

    // The window owns its controls for its whole life.
    TBitBtn* BitBtn1;
    TMaskEdit* meIP;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* eMAC;
    TSpeedButton* sbSave;
    TSpeedButton* SpeedButton1;
    TLabel* Label3;
    TLinkLabel* lbWww;

    // The event handlers catch nothing: a failure that leaves one goes to
    // the error box.
    void BitBtn1Click();
    void sbSaveClick();
    void FormCreate();
    void lbWwwClick();

    void LoadSettings();
    void SaveSettings();

private:
    void PlaceAtScreenCentre();

    std::optional<std::string> settingsPath_;
};

}  // namespace vekkar
