// SPDX-License-Identifier: MIT
#include "win32-window/MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/ProgramPathSeam.h"
#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "wake/SendWakeFrame.h"
#include "win32-window/Desktop.h"
#include "win32-window/Dpi.h"
#include "win32-window/PictureButton.h"
#include "win32/WideText.h"
#include "window/ErrorBoxRules.h"
#include "window/Layout.h"
#include "window/LinkColour.h"
#include "window/MacBound.h"
#include "window/Messages.h"
#include "window/PixelArt.h"

namespace vekkar {
namespace {

constexpr wchar_t kClassName[] = L"VekkarMainWindow";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;  // a close button only
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;           // a dialog frame, no icon

using ControlId = MainWindow::ControlId;
constexpr int Id(ControlId id) { return static_cast<int>(id); }
constexpr int kSaveKeyCommand = 200;  // the accelerator's command

std::wstring Text(std::string_view text) { return Widen(text); }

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
// Sans Serif, or an outline MS Sans Serif where one is installed); the
// system's message font where neither is there (Tahoma under Wine, whose
// MS Sans Serif is bitmaps only).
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

// One past the rightmost column that `text` inks, drawn from x = 0 in the
// font selected into `like`, on a bitmap of `room`; 0 where none can be made.
int InkRight(HDC like, const std::wstring& text, SIZE room) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, room.cx, -room.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(like);
    const HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    int right = 0;
    if (bitmap && bits) {
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ oldFont = SelectObject(dc, GetCurrentObject(like, OBJ_FONT));
        PatBlt(dc, 0, 0, room.cx, room.cy, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int y = 0; y < room.cy; ++y) {
            for (int x = room.cx - 1; x >= right; --x) {
                if ((pixels[y * room.cx + x] & 0xFFFFFF) != 0xFFFFFF) {
                    right = x + 1;
                    break;
                }
            }
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return right;
}

// The size of `text` in `control`'s own font, as wide as it is drawn: some
// fonts draw beyond their own measure at some sizes (Wine's Tahoma at 14 px
// by 3 px), and a control as wide as the measure would cut the last letter.
SIZE TextExtent(HWND control, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    extent.cx = std::max<LONG>(extent.cx, InkRight(dc, text, {extent.cx * 2 + extent.cy, extent.cy}));
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent;
}

void RegisterOnce(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = procedure;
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

}  // namespace

std::wstring ProgramTitle() {
    // Where the system does not tell the program's path, its installed name.
    const std::string& program = RunningProgramPath();
    const std::wstring path = Widen(program.empty() ? kInstalledProgramName : program);
    const auto lower = [](wchar_t c) {
        return static_cast<wchar_t>(
            reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c)))));
    };
    return ApplicationTitle(std::wstring_view(path), std::wstring_view(L"\\/:"), lower);
}

std::wstring ErrorBoxText(std::string_view message, std::string_view detail) {
    const std::wstring text = ErrorBoxMessage(std::wstring_view(Widen(message)));
    return detail.empty() ? text : text + L"\n\n" + ReasonLine(std::wstring_view(Widen(detail)));
}

MainWindow::MainWindow(std::optional<std::string> settingsPath) : settingsPath_(std::move(settingsPath)) {
    RegisterOnce(&MainWindow::Proc);
    // Proc takes `this` at WM_NCCREATE, so that the window's own handler
    // sees every message from then on.
    if (!CreateWindowExW(kExStyle, kClassName, Text(layout::kCaption).c_str(), kStyle, 0, 0, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), this)) {
        throw std::runtime_error("CreateWindowExW: " + SystemMessage(GetLastError()));
    }

    // Made in this order for the tab order (wakeButton_, ipField_, macField_) and so
    // that each field follows its label, which names it for assistive tools.
    wakeButton_ = Child(window_, L"BUTTON", Text(layout::kWakeButton.text), WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                        Id(ControlId::WakeButton));
    ipLabel_ = Child(window_, L"STATIC", Text(layout::kIpLabel.text), SS_RIGHT, Id(ControlId::IpLabel));
    ipField_ = std::make_unique<MaskedIpEdit>(window_, Id(ControlId::IpField));
    glassesButton_ = CreatePictureButton(window_, Id(ControlId::GlassesButton),
                                         Text(layout::kGlassesButton.text).c_str(), pixel_art::kGlasses);
    macLabel_ = Child(window_, L"STATIC", Text(layout::kMacLabel.text), SS_RIGHT, Id(ControlId::MacLabel));
    macField_ = Child(window_, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, Id(ControlId::MacField), WS_EX_CLIENTEDGE);
    saveButton_ = CreatePictureButton(window_, Id(ControlId::SaveButton), Text(layout::kSaveButton.text).c_str(),
                                      pixel_art::kFloppy);
    makerLabel_ = Child(window_, L"STATIC", Text(layout::kMakerLabel.text), SS_RIGHT, Id(ControlId::MakerLabel));
    makerLink_ =
        Child(window_, L"STATIC", Text(layout::kMakerLink.text), SS_NOTIFY | SS_LEFT, Id(ControlId::MakerLink));

    EnableWindow(glassesButton_, FALSE);
    // No more than the settings file gives back, so that what a save
    // stores is what the next start shows.
    SendMessageW(macField_, EM_LIMITTEXT, kMaxIniValueLength, 0);
    // The platform's Save key does what the save button does, from any control.
    ACCEL save{FCONTROL | FVIRTKEY, 'S', kSaveKeyCommand};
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
    const int widestRow = PlaceControls(dpi);
    SizeFrame(dpi, widestRow);
}

int MainWindow::PlaceControls(UINT dpi) {
    const auto scaled = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    const HFONT oldFont = font_;
    const HFONT oldLinkFont = linkFont_;
    font_ = WindowFont(dpi, false);
    linkFont_ = WindowFont(dpi, true);
    const std::pair<HWND, const layout::Control*> controls[] = {
        {wakeButton_, &layout::kWakeButton},       {ipField_->Window(), &layout::kIpField},
        {macLabel_, &layout::kMacLabel},           {ipLabel_, &layout::kIpLabel},
        {macField_, &layout::kMacField},           {saveButton_, &layout::kSaveButton},
        {glassesButton_, &layout::kGlassesButton}, {makerLabel_, &layout::kMakerLabel},
        {makerLink_, &layout::kMakerLink}};
    int widestRow = 0;
    for (const auto& [control, design] : controls) {
        const HFONT font = control == makerLink_ ? linkFont_ : font_;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        int left = scaled(design->place.left);
        int width = scaled(design->place.width);
        int height = scaled(design->place.height);
        // A label is never narrower or lower than its text in its own font,
        // whatever the font and the DPI: a right-aligned one grows to the
        // left and keeps its right edge, the link grows to the right.
        const bool label =
            control == macLabel_ || control == ipLabel_ || control == makerLabel_ || control == makerLink_;
        if (label) {
            const SIZE extent = TextExtent(control, font, WindowText(control));
            if (extent.cx > width) {
                if (control != makerLink_) left -= extent.cx - width;
                width = extent.cx;
            }
            height = std::max<int>(height, extent.cy);
        }
        MoveWindow(control, left, scaled(design->place.top), width, height, TRUE);
        widestRow = std::max(widestRow, left + width);
    }
    if (oldFont) DeleteObject(oldFont);
    if (oldLinkFont) DeleteObject(oldLinkFont);
    return widestRow;
}

void MainWindow::SizeFrame(UINT dpi, int widestRow) {
    const auto scaled = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    const int clientWidth =
        layout::ClientWidthFor(widestRow, scaled(layout::kClientWidth), scaled(layout::kRowEndMargin));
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
    return RunShowingFailures(std::forward<Action>(action),
                              [this](const std::string& message, const std::string& detail) {
                                  const bool wasOpen = std::exchange(boxOpen_, true);
                                  ShowErrorBox(window_, ProgramTitle(), ErrorBoxText(message, detail));
                                  boxOpen_ = wasOpen;
                              });
}

void MainWindow::Wake() {
    std::string reason;
    if (SendWakeFrame(macBytes_.BytesFor(MacText()), reason) == WakeOutcome::Failed) {
        throw UserFailure(kWakeFailedMessage, reason);
    }
}

void MainWindow::OpenMakerLink() { OpenAddress(window_, L"http://" + Text(layout::kWebAddress)); }

void MainWindow::LoadSettings() {
    const RememberedTexts texts = LoadRememberedTexts(settingsPath_);
    ipField_->SetMaskedText(texts.ip);
    const std::wstring mac = macBytes_.Load(texts.mac);
    holdingBound_ = true;
    SetWindowTextW(macField_, mac.c_str());
    holdingBound_ = false;
    lastFittingMac_ = mac;
}

void MainWindow::SaveSettings() {
    SaveRememberedTexts(settingsPath_, {ipField_->MaskedText(), macBytes_.BytesFor(MacText())});
}

std::wstring MainWindow::MacText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(macField_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(macField_, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The MAC field's text is held to the bytes a settings file gives back,
// whatever changed it: a change past the bound is put back.
void MainWindow::HoldMacBound() {
    if (holdingBound_) return;
    const auto bytesOf = [this](std::wstring_view t) { return macBytes_.BytesFor(t).size(); };
    const std::wstring text = MacText();
    if (bytesOf(text) <= kMaxIniValueLength) {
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
    const auto fitted = CutInsertToFit(std::wstring_view(text), head, text.size() - tail, kMaxIniValueLength, bytesOf);
    const std::wstring kept = fitted ? fitted->text : before;
    holdingBound_ = true;
    SetWindowTextW(macField_, kept.c_str());
    const std::size_t caret = fitted ? fitted->caret : before.size();
    SendMessageW(macField_, EM_SETSEL, caret, caret);
    holdingBound_ = false;
    lastFittingMac_ = kept;
    DefaultBeep();
}

bool MainWindow::LeaveIpField() {
    const std::wstring refusal = ipField_->Check();
    if (refusal.empty()) return true;
    ShowErrorBox(window_, ProgramTitle(), ErrorBoxMessage(std::wstring_view(refusal)));
    ipField_->ReturnAfterFailedCheck();
    return false;
}

bool MainWindow::PreTranslate(const MSG& message) {
    if (!IsWindow(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    if (keys_ && TranslateAcceleratorW(window_, keys_, const_cast<MSG*>(&message))) return true;
    const HWND focus = GetFocus();
    const bool inIp = focus == ipField_->Window();
    if (message.message == WM_KEYDOWN) {
        switch (message.wParam) {
            case VK_TAB:
                if (inIp && !LeaveIpField()) return true;
                break;
            case VK_RETURN:
                if (inIp) {
                    LeaveIpField();
                } else if (focus == wakeButton_) {
                    // Enter presses "WakeOnLan" while it has the focus, like Space.
                    if (!(message.lParam & (1 << 30))) SendMessageW(wakeButton_, BM_CLICK, 0, 0);
                }
                return true;  // never a default button, never IDOK
            case VK_ESCAPE:
                if (inIp) ipField_->Escape();
                return true;  // Esc never closes the window
            default: break;
        }
    }
    // A press on another control that takes the focus is held back while
    // the IP field may not be left, so that the click never happens.
    if ((message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK) && inIp &&
        (message.hwnd == wakeButton_ || message.hwnd == macField_) && !ipField_->MayBeLeft()) {
        LeaveIpField();
        return true;
    }
    return IsDialogMessageW(window_, const_cast<MSG*>(&message)) != 0;
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->window_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);  // before WM_NCCREATE, or after the end
    return window->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            const bool pressed = !boxOpen_;
            if (pressed && id == Id(ControlId::WakeButton) && code == BN_CLICKED) ShowFailures([this] { Wake(); });
            if (pressed && id == Id(ControlId::SaveButton) && code == BN_CLICKED)
                ShowFailures([this] { SaveSettings(); });
            if (pressed && id == kSaveKeyCommand && code == 1)
                ShowFailures([this] { SaveSettings(); });  // from the accelerator
            if (id == Id(ControlId::MakerLink) && code == STN_CLICKED) ShowFailures([this] { OpenMakerLink(); });
            if (id == Id(ControlId::MacField) && code == EN_CHANGE) HoldMacBound();
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(
                dc, reinterpret_cast<HWND>(lParam) == makerLink_ ? LinkTextColour() : GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // A new colour scheme (high contrast among them): drawn again in it.
            InvalidateRect(window_, nullptr, TRUE);
            break;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == makerLink_) {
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
                const HWND back = lastFocus_ && IsChild(window_, lastFocus_) ? lastFocus_ : wakeButton_;
                if (ipField_ && back == ipField_->Window()) {
                    ipField_->TakeFocusBack();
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
