// SPDX-License-Identifier: MIT
#pragma once
// The program's one window on Windows: the same controls, texts, places,
// tab order and rules as the Linux window, as a native Win32 window.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingsFileSeam.h"
#include "win32-window/FieldText.h"
#include "win32-window/MaskedIpEdit.h"

namespace vekkar {

// The caption of the program's boxes: the application title formed from
// the program file's name (its installed name where the system does not
// tell the path).
std::wstring ProgramTitle();

// A box's text: the message with its "." (ErrorBoxMessage) and, where
// there is one, the detail as its second paragraph.
std::wstring ErrorBoxText(std::string_view message, std::string_view detail);

class MainWindow {
public:
    // The window remembers its fields in `settingsPath`: by default the
    // running program's settings file; none means defaults and no saving.
    explicit MainWindow(std::optional<std::string> settingsPath = SettingsFilePath());
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Window() const { return window_; }

    // The keys the window takes before its controls do, as a dialog does:
    // Tab, Enter, Esc and Ctrl+S; and a click on a control that would take
    // the focus from an IP field that may not be left. True when `message`
    // was taken; the message loop then goes on to the next one.
    bool PreTranslate(const MSG& message);

    // Each control's id, by which GetDlgItem(Window(), id) finds it.
    enum class ControlId : int {
        WakeButton = 100,
        IpField,
        MacField,
        SaveButton,
        GlassesButton,
        MakerLink,
        IpLabel,
        MacLabel,
        MakerLabel,
    };

private:
    // The event handlers catch nothing: a failure that leaves one goes to
    // the error box.
    void Wake();
    void OpenMakerLink();

    void LoadSettings();
    void SaveSettings();

    // The MAC field's text.
    std::wstring MacText() const;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Places the controls at `dpi`, then sizes the frame around them.
    void Arrange(UINT dpi);
    // Each control at its design place, scaled, in the fonts of `dpi`; a
    // label as wide as its text. Gives the right edge of the widest row.
    int PlaceControls(UINT dpi);
    // The frame around a client area that holds the widest row.
    void SizeFrame(UINT dpi, int widestRow);
    void Centre();
    void HoldMacBound();
    // Runs the IP field's check where the focus would leave it; false
    // (after the error box) when it may not.
    bool LeaveIpField();
    template <class Action>
    bool ShowFailures(Action&& action);

    std::optional<std::string> settingsPath_;
    HWND window_ = nullptr;
    // The window owns its controls for its whole life.
    HWND wakeButton_ = nullptr;
    std::unique_ptr<MaskedIpEdit> ipField_;
    HWND macLabel_ = nullptr;
    HWND ipLabel_ = nullptr;
    HWND macField_ = nullptr;
    HWND saveButton_ = nullptr;
    HWND glassesButton_ = nullptr;
    HWND makerLabel_ = nullptr;
    HWND makerLink_ = nullptr;
    HFONT font_ = nullptr;
    HFONT linkFont_ = nullptr;
    HACCEL keys_ = nullptr;
    HWND lastFocus_ = nullptr;
    FieldText macBytes_;
    std::wstring lastFittingMac_;
    bool holdingBound_ = false;
    // While an error box is open, WakeOnLan and Save do nothing: an
    // assistive tool pressing them meanwhile opens no box inside it.
    bool boxOpen_ = false;
};

}  // namespace vekkar
