// SPDX-License-Identifier: MIT
#pragma once
// The program's one window: a MAC field, a masked IP field, the
// "WakeOnLan" button, a save button and the maker's link.

#include <QLineEdit>
#include <QWidget>
#include <optional>
#include <string>

#include "settings/SettingsFileSeam.h"

#include "qt-window/ClickableLabel.h"
#include "qt-window/LinkLabel.h"
#include "qt-window/MacEdit.h"
#include "qt-window/MaskedIpEdit.h"
#include "qt-window/NonDefaultButton.h"
#include "qt-window/PictureButton.h"

namespace vekkar {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The window remembers its fields in `settingsPath`: by default the
    // running program's settings file; none means defaults and no saving.
    explicit MainWindow(std::optional<std::string> settingsPath = SettingsFilePath(), QWidget* parent = nullptr);

    // Controls are found by their object names (window/Layout.h): wakeButton,
    // ipField, macField, ipLabel, macLabel, saveButton, glassesButton,
    // makerLabel and makerLink.

private:
    // The event handlers catch nothing: a failure that leaves one goes to
    // the error box.
    void Wake();
    void OpenMakerLink();

    void LoadSettings();
    void SaveSettings();

    void PlaceAtScreenCentre();

    std::optional<std::string> settingsPath_;
    // The window owns its controls for its whole life.
    NonDefaultButton* wakeButton_ = nullptr;
    MaskedIpEdit* ipField_ = nullptr;
    ClickableLabel* macLabel_ = nullptr;
    ClickableLabel* ipLabel_ = nullptr;
    MacEdit* macField_ = nullptr;
    PictureButton* saveButton_ = nullptr;
    PictureButton* glassesButton_ = nullptr;
    ClickableLabel* makerLabel_ = nullptr;
    LinkLabel* makerLink_ = nullptr;
};

}  // namespace vekkar
