// SPDX-License-Identifier: MIT
#include "win32-window/MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>

#include "base/DiagnosticLine.h"
#include "base/ProgramPath.h"
#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"
#include "win32-window/Dpi.h"
#include "win32-window/PictureButton.h"
#include "win32-window/Seams.h"
#include "win32/WideText.h"
#include "window/Layout.h"
#include "window/LinkColour.h"
#include "window/PixelArt.h"
#include "window/WindowRules.h"

namespace vekkar {
namespace {

constexpr wchar_t kClassName[] = L"VekkarMainWindow";                           // the installer looks for it too
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;  // a close button only
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;           // a dialog frame, no icon

enum ControlId : int { kWakeButton = 100, kIpField, kMacField, kSaveButton, kGlassesButton, kMakerLink, kSaveKey };

std::wstring Text(std::string_view text) { return Widen(text); }

std::wstring Title() {
    // Where the system does not tell the program's path, its installed name.
    const std::string& program = RunningProgramPath();
    const std::wstring path = program.empty() ? L"vekkar" : Widen(program);
    const auto lower = [](wchar_t c) {
        return static_cast<wchar_t>(
            reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c)))));
    };
    return ApplicationTitle(std::wstring_view(path), std::wstring_view(L"\\/:"), lower);
}

HWND Child(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style, int id = -1, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Whether the system has `face` (in outline form only, with `outline`).
bool LookForFont(const wchar_t* face, bool outline) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    struct Search {
        bool outline;
        bool found;
    } search{outline, false};
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
            auto* search = reinterpret_cast<Search*>(data);
            if (search->outline && !(type & TRUETYPE_FONTTYPE)) return 1;  // go on looking
            search->found = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&search), 0);
    ReleaseDC(nullptr, dc);
    return search.found;
}

// As LookForFont, asked of the system once a run: fonts are looked up at
// every arrangement, and the system's answer does not change meanwhile.
bool FontInstalled(const wchar_t* face, bool outline) {
    static std::map<std::pair<std::wstring, bool>, bool> known;
    const auto key = std::make_pair(std::wstring(face), outline);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    return known[key] = LookForFont(face, outline);
}

// "MS Sans Serif" 8 point, its height scaled by the window's DPI. At 96
// DPI its bitmap face, exact there; at any other an outline face of the
// same design, as the bitmap face has only a few sizes (Windows' Microsoft
// Sans Serif, or the outline MS Sans Serif that Wine's fonts hold); the
// system's message font where neither is there.
HFONT WindowFont(UINT dpi, bool underlined) {
    LOGFONTW font{};
    if (dpi == 96 && FontInstalled(L"MS Sans Serif", false)) {
        wcsncpy(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE - 1);
    } else if (FontInstalled(L"Microsoft Sans Serif", true)) {
        wcsncpy(font.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE - 1);
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    } else if (FontInstalled(L"MS Sans Serif", true)) {
        wcsncpy(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE - 1);
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    } else {
        font = MessageFontForDpi(dpi);
    }
    font.lfHeight = -MulDiv(layout::kFontPixels, static_cast<int>(dpi), 96);
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfUnderline = underlined;
    font.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&font);
}

// The link's colour on this system's colour scheme: the windows' one rule
// over the window face and the system's hot-track (link) colour.
COLORREF LinkTextColour() {
    const auto rgb = [](COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; };
    const Rgb colour = LinkColour(rgb(GetSysColor(COLOR_BTNFACE)), rgb(GetSysColor(COLOR_HOTLIGHT)));
    return RGB(colour.red, colour.green, colour.blue);
}

std::wstring WindowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The size of `text` in `control`'s own font.
SIZE TextExtent(HWND control, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent;
}

void RegisterOnce() {
    static const ATOM atom = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        type.hIcon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type);
    }();
    (void)atom;
}

class WakeFailed : public std::runtime_error {
public:
    WakeFailed() : std::runtime_error(std::string(kFailureMessage)) {}
};

}  // namespace

MainWindow::MainWindow(std::optional<std::string> settingsPath) : settingsPath_(std::move(settingsPath)) {
    RegisterOnce();
    window_ = CreateWindowExW(kExStyle, kClassName, Text(layout::kCaption).c_str(), kStyle, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::Proc));

    // Made in this order for the tab order (wakeButton, ipField, macField) and so
    // that each field follows its label, which names it for assistive tools.
    wakeButton =
        Child(window_, L"BUTTON", Text(layout::kWakeButton.text), WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kWakeButton);
    ipLabel = Child(window_, L"STATIC", Text(layout::kIpLabel.text), SS_RIGHT);
    ipField = std::make_unique<MaskedIpEdit>(window_, kIpField);
    glassesButton =
        CreatePictureButton(window_, kGlassesButton, Text(layout::kGlassesButton.text).c_str(), pixel_art::kGlasses);
    macLabel = Child(window_, L"STATIC", Text(layout::kMacLabel.text), SS_RIGHT);
    macField = Child(window_, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kMacField, WS_EX_CLIENTEDGE);
    saveButton = CreatePictureButton(window_, kSaveButton, Text(layout::kSaveButton.text).c_str(), pixel_art::kFloppy);
    makerLabel = Child(window_, L"STATIC", Text(layout::kMakerLabel.text), SS_RIGHT);
    makerLink = Child(window_, L"STATIC", Text(layout::kMakerLink.text), SS_NOTIFY | SS_LEFT, kMakerLink);

    EnableWindow(glassesButton, FALSE);
    // No more than the settings file gives back, so that what a save
    // stores is what the next start shows.
    SendMessageW(macField, EM_LIMITTEXT, kMaxIniValueLength, 0);
    // The platform's Save key does what the save button does, from any control.
    ACCEL save{FCONTROL | FVIRTKEY, 'S', kSaveKey};
    keys_ = CreateAcceleratorTableW(&save, 1);

    Arrange(WindowDpi(window_));
    Centre();
    LoadSettings();
}

MainWindow::~MainWindow() {
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (keys_) DestroyAcceleratorTable(keys_);
    if (font_) DeleteObject(font_);
    if (linkFont_) DeleteObject(linkFont_);
}

void MainWindow::Arrange(UINT dpi) {
    const auto scaled = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    const HFONT oldFont = font_;
    const HFONT oldLinkFont = linkFont_;
    font_ = WindowFont(dpi, false);
    linkFont_ = WindowFont(dpi, true);
    const std::pair<HWND, const layout::Control*> controls[] = {
        {wakeButton, &layout::kWakeButton},       {ipField->Window(), &layout::kIpField},
        {macLabel, &layout::kMacLabel},           {ipLabel, &layout::kIpLabel},
        {macField, &layout::kMacField},           {saveButton, &layout::kSaveButton},
        {glassesButton, &layout::kGlassesButton}, {makerLabel, &layout::kMakerLabel},
        {makerLink, &layout::kMakerLink}};
    for (const auto& [control, design] : controls) {
        const HFONT font = control == makerLink ? linkFont_ : font_;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        int left = scaled(design->place.left);
        int width = scaled(design->place.width);
        int height = scaled(design->place.height);
        // A label is never narrower or lower than its text in its own font,
        // whatever the font and the DPI: a right-aligned one grows to the
        // left and keeps its right edge, the link grows to the right.
        const bool label = control == macLabel || control == ipLabel || control == makerLabel || control == makerLink;
        if (label) {
            const SIZE extent = TextExtent(control, font, WindowText(control));
            if (extent.cx > width) {
                if (control != makerLink) left -= extent.cx - width;
                width = extent.cx;
            }
            height = std::max<int>(height, extent.cy);
        }
        MoveWindow(control, left, scaled(design->place.top), width, height, TRUE);
    }
    if (oldFont) DeleteObject(oldFont);
    if (oldLinkFont) DeleteObject(oldLinkFont);

    const int clientWidth = scaled(layout::kClientWidth);
    const int clientHeight = scaled(layout::kClientHeight);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustFrameForDpi(frame, kStyle, kExStyle, dpi);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is drawn at another DPI than asked (a system that
    // scales windows for us), the client area is made exact by what it is.
    RECT client;
    GetClientRect(window_, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        width += clientWidth - client.right;
        height += clientHeight - client.bottom;
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::Centre() {
    RECT frame;
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

template <class Action>
bool MainWindow::ShowFailures(Action&& action) {
    std::wstring message;
    try {
        action();
        return true;
    } catch (const std::exception& failure) {
        message = Widen(failure.what());
    } catch (...) {
    }
    ShowErrorBox(window_, Title(), ErrorBoxMessage(std::wstring_view(message)));
    return false;
}

void MainWindow::Wake() {
    if (SendWakeFrame(macBytes_.BytesFor(MacText())) == WakeOutcome::Failed) throw WakeFailed();
}

void MainWindow::OpenMakerLink() { OpenAddress(window_, L"http://" + Text(layout::kWebAddress)); }

void MainWindow::LoadSettings() {
    const RememberedTexts texts = LoadRememberedTexts(settingsPath_);
    ipField->SetMaskedText(texts.ip);
    const std::wstring mac = macBytes_.Load(texts.mac);
    holdingBound_ = true;
    SetWindowTextW(macField, mac.c_str());
    holdingBound_ = false;
    lastFittingMac_ = mac;
}

void MainWindow::SaveSettings() {
    try {
        SaveRememberedTexts(settingsPath_, {ipField->MaskedText(), macBytes_.BytesFor(MacText())});
    } catch (const SettingsFileError& failure) {
        // The box names the file; the reason goes where a user can look it up.
        WriteDiagnosticLine("save failed", failure.Failure().Reason());
        throw;
    }
}

std::wstring MainWindow::MacText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(macField)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(macField, text.data(), static_cast<int>(text.size()))));
    return text;
}

void MainWindow::SetMacText(const std::wstring& text) { SetWindowTextW(macField, text.c_str()); }

// The MAC field's text is held to the bytes a settings file gives back,
// whatever changed it: a change past the bound is put back.
void MainWindow::HoldMacBound() {
    if (holdingBound_) return;
    const std::wstring text = MacText();
    const auto fits = [this](const std::wstring& t) { return macBytes_.BytesFor(t).size() <= kMaxIniValueLength; };
    if (fits(text)) {
        lastFittingMac_ = text;
        return;
    }
    // Of what the change put in, as much of its start as fits, in whole
    // characters, as the Linux field cuts a paste; the rest stays as it was.
    const std::wstring& before = lastFittingMac_;
    std::size_t head = 0;
    while (head < before.size() && head < text.size() && before[head] == text[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < text.size() - head &&
           before[before.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    const std::wstring_view inserted = std::wstring_view(text).substr(head, text.size() - head - tail);
    // The first n units of the insert, never half a surrogate pair.
    const auto whole = [&](std::size_t n) { return n > 0 && IS_HIGH_SURROGATE(inserted[n - 1]) ? n - 1 : n; };
    const auto joined = [&](std::size_t n) {
        return text.substr(0, head) + std::wstring(inserted.substr(0, whole(n))) + text.substr(text.size() - tail);
    };
    // A longer start never takes fewer bytes, so the longest that fits is
    // found by halving: a few conversions of the text, not one a unit.
    std::size_t low = 0, high = inserted.size();  // the longest that fits lies in [low, high]
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (fits(joined(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const std::size_t keptUnits = whole(low);
    const std::wstring kept = fits(joined(keptUnits)) ? joined(keptUnits) : before;
    holdingBound_ = true;
    SetWindowTextW(macField, kept.c_str());
    const std::size_t caret = kept == before ? before.size() : head + keptUnits;
    SendMessageW(macField, EM_SETSEL, caret, caret);
    holdingBound_ = false;
    lastFittingMac_ = kept;
    DefaultBeep();
}

bool MainWindow::LeaveIpField() {
    const std::wstring refusal = ipField->Check();
    if (refusal.empty()) return true;
    ShowErrorBox(window_, Title(), ErrorBoxMessage(std::wstring_view(refusal)));
    ipField->ReturnAfterFailedCheck();
    return false;
}

bool MainWindow::PreTranslate(const MSG& message) {
    if (!IsWindow(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    if (keys_ && TranslateAcceleratorW(window_, keys_, const_cast<MSG*>(&message))) return true;
    const HWND focus = GetFocus();
    const bool inIp = focus == ipField->Window();
    if (message.message == WM_KEYDOWN) {
        switch (message.wParam) {
            case VK_TAB:
                if (inIp && !LeaveIpField()) return true;
                break;
            case VK_RETURN:
                if (inIp) {
                    LeaveIpField();
                } else if (focus == wakeButton) {
                    // Enter presses "WakeOnLan" while it has the focus, like Space.
                    if (!(message.lParam & (1 << 30))) SendMessageW(wakeButton, BM_CLICK, 0, 0);
                }
                return true;  // never a default button, never IDOK
            case VK_ESCAPE:
                if (inIp) ipField->Escape();
                return true;  // Esc never closes the window
            default: break;
        }
    }
    // A press on another control that takes the focus is held back while
    // the IP field may not be left, so that the click never happens.
    if ((message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK) && inIp &&
        (message.hwnd == wakeButton || message.hwnd == macField) && !ipField->MayBeLeft()) {
        LeaveIpField();
        return true;
    }
    return IsDialogMessageW(window_, const_cast<MSG*>(&message)) != 0;
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == kWakeButton && code == BN_CLICKED) ShowFailures([this] { Wake(); });
            if (id == kSaveButton && code == BN_CLICKED) ShowFailures([this] { SaveSettings(); });
            if (id == kSaveKey && code == 1) ShowFailures([this] { SaveSettings(); });  // from the accelerator
            if (id == kMakerLink && code == STN_CLICKED) ShowFailures([this] { OpenMakerLink(); });
            if (id == kMacField && code == EN_CHANGE) HoldMacBound();
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(
                dc, reinterpret_cast<HWND>(lParam) == makerLink ? LinkTextColour() : GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // A new colour scheme (high contrast among them): drawn again in it.
            InvalidateRect(window_, nullptr, TRUE);
            break;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == makerLink) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                lastFocus_ = GetFocus();
            } else {
                // At the first activation the focus goes to WakeOnLan, so that
                // Enter sends at once; later it goes back where it was.
                const HWND back = lastFocus_ && IsChild(window_, lastFocus_) ? lastFocus_ : wakeButton;
                if (back == ipField->Window()) {
                    ipField->TakeFocusBack();
                } else {
                    SetFocus(back);
                }
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            Arrange(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE: DestroyWindow(window_); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace vekkar
