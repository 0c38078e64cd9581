// SPDX-License-Identifier: MIT
// The Windows window, driven by the messages a user's keys and clicks
// make: layout, focus, the masked IP field's rules, saving, the MAC bound,
// the link and the error box (caught through the desktop's stand-ins).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "tests/support/TempDir.h"
#include "tests/win32/support/StreamCapture.h"
#include "tests/win32/support/WineNetwork.h"
#include "win32-window/Desktop.h"
#include "win32-window/Dpi.h"
#include "win32-window/MainWindow.h"
#include "win32/WideText.h"
#include "window/Layout.h"
#include "window/LinkColour.h"

namespace vekkar {
namespace {

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

struct Box {
    std::wstring title, text;
};

// A 32-bit bitmap selected into a memory DC, to draw on and read back.
struct Canvas {
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    const std::uint32_t* pixels = nullptr;

    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        if (dc) bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) old = SelectObject(dc, bitmap);
        pixels = static_cast<const std::uint32_t*>(bits);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        if (old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    bool Ok() const {
        if (!pixels) ADD_FAILURE() << "no bitmap to draw on";
        return pixels != nullptr;
    }
    // The pixel at x, y as a COLORREF (the bitmap holds it as 0x00RRGGBB).
    COLORREF At(int x, int y) const {
        const std::uint32_t p = pixels[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

class Win32MainWindow : public ::testing::Test {
protected:
    test_support::TempDir dir_;
    std::string path_ = dir_.File("vekkar.ini");
    std::unique_ptr<MainWindow> window_;
    std::vector<Box> boxes_;
    std::vector<std::wstring> opened_;
    int beeps_ = 0;

    void SetUp() override {
        StandIns().errorBox = [this](const std::wstring& title, const std::wstring& text) {
            boxes_.push_back({title, text});
        };
        StandIns().open = [this](const std::wstring& address) { opened_.push_back(address); };
        StandIns().beep = [this] { ++beeps_; };
    }
    void TearDown() override {
        window_.reset();
        StandIns() = {};
    }

    void Start() {
        window_ = std::make_unique<MainWindow>(path_);
        ShowWindow(window_->Window(), SW_SHOWNORMAL);
        SetForegroundWindow(window_->Window());
        SetActiveWindow(window_->Window());
        Pump();
    }
    // The window's controls, found by their ids as a tool would.
    HWND Control(MainWindow::ControlId id) const { return GetDlgItem(window_->Window(), static_cast<int>(id)); }
    HWND WakeButton() const { return Control(MainWindow::ControlId::WakeButton); }
    HWND IpField() const { return Control(MainWindow::ControlId::IpField); }
    HWND MacField() const { return Control(MainWindow::ControlId::MacField); }
    HWND IpLabel() const { return Control(MainWindow::ControlId::IpLabel); }
    HWND MacLabel() const { return Control(MainWindow::ControlId::MacLabel); }
    HWND MakerLabel() const { return Control(MainWindow::ControlId::MakerLabel); }
    HWND MakerLink() const { return Control(MainWindow::ControlId::MakerLink); }
    HWND SaveButton() const { return Control(MainWindow::ControlId::SaveButton); }
    HWND GlassesButton() const { return Control(MainWindow::ControlId::GlassesButton); }
    // The IP field's text as shown, blank places as '_'.
    std::wstring ShownIp() { return TextOf(IpField()); }
    // Sets the MAC field's text as a program's WM_SETTEXT would.
    void SetMacText(const std::wstring& text) { SetWindowTextW(MacField(), text.c_str()); }
    // Handles what is queued, as the program's message loop does.
    void Pump() {
        MSG message;
        for (int i = 0; i < 200 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (window_ && window_->PreTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // One message through the loop, to the control with the focus.
    void Send(UINT type, WPARAM wParam, LPARAM lParam = 0, HWND to = nullptr) {
        MSG message{to ? to : GetFocus(), type, wParam, lParam, GetTickCount(), {}};
        if (!window_->PreTranslate(message)) DispatchMessageW(&message);
        Pump();
    }
    void Key(WPARAM key) {
        Send(WM_KEYDOWN, key);
        Send(WM_KEYUP, key, 0xC0000001);
    }
    void Type(const std::wstring& text) {
        for (const wchar_t c : text) Send(WM_CHAR, c);
    }
    void Click(HWND control) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), control);
        Send(WM_LBUTTONUP, 0, MAKELPARAM(3, 3), control);
    }
    std::wstring TextOf(HWND control) {
        wchar_t buffer[4096];
        return std::wstring(buffer, static_cast<std::size_t>(GetWindowTextW(control, buffer, 4096)));
    }
    // A label's text as it draws it: its size, its font's metrics and face.
    struct DrawnText {
        SIZE extent{};
        TEXTMETRICW metrics{};
        std::wstring face;
    };
    DrawnText Measure(HWND label) {
        DrawnText drawn;
        const HDC dc = GetDC(label);
        const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        const std::wstring text = TextOf(label);
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &drawn.extent);
        GetTextMetricsW(dc, &drawn.metrics);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        drawn.face = face;
        SelectObject(dc, previous);
        ReleaseDC(label, dc);
        return drawn;
    }
    // Where the ink of a label's text ends, drawn from x = 0 in its own font
    // on a white bitmap with room to spare: one past its rightmost inked
    // column, whatever the font's measure says.
    int InkRight(HWND label) {
        const DrawnText measured = Measure(label);
        const std::wstring text = TextOf(label);
        Canvas canvas(measured.extent.cx * 2 + 64, measured.extent.cy + 8);
        if (!canvas.Ok()) return 0;
        const HGDIOBJ oldFont = SelectObject(canvas.dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        PatBlt(canvas.dc, 0, 0, canvas.width, canvas.height, WHITENESS);
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextColor(canvas.dc, RGB(0, 0, 0));
        RECT all{0, 0, canvas.width, canvas.height};
        DrawTextW(canvas.dc, text.c_str(), static_cast<int>(text.size()), &all, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        GdiFlush();
        int right = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = canvas.width - 1; x >= right; --x) {
                if (canvas.At(x, y) != RGB(0xFF, 0xFF, 0xFF)) {
                    right = x + 1;
                    break;
                }
            }
        }
        SelectObject(canvas.dc, oldFont);
        return right;
    }
    // How wide the picture on `button` is drawn: its pixels unlike the face,
    // inside the 2-pixel edge, as the button paints itself into a bitmap.
    static int ArtWidth(HWND button) {
        RECT area;
        GetClientRect(button, &area);
        Canvas canvas(area.right, area.bottom);
        if (!canvas.Ok()) return 0;
        SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
        GdiFlush();
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        int left = canvas.width, right = 0;
        for (int y = 2; y < canvas.height - 2; ++y) {
            for (int x = 2; x < canvas.width - 2; ++x) {
                if (canvas.At(x, y) == face) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        return std::max(0, right - left);
    }
    static Rgb AsRgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }
    // The colour the window draws the link's text in, as it answers WM_CTLCOLORSTATIC.
    COLORREF LinkDrawnIn() {
        const HDC dc = GetDC(MakerLink());
        SendMessageW(window_->Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(MakerLink()));
        const COLORREF drawn = GetTextColor(dc);
        ReleaseDC(MakerLink(), dc);
        return drawn;
    }
    RECT PlaceOf(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, window_->Window(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::wstring CheckMessage() { return L"Invalid input value.  Use escape key to abandon changes."; }
};

TEST_F(Win32MainWindow, LayoutTitleFrameAndPlace) {
    Start();
    const HWND window = window_->Window();
    EXPECT_EQ(TextOf(window), L"Vekkar");
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, layout::kClientWidth);
    EXPECT_EQ(client.bottom, layout::kClientHeight);
    // The design's own numbers, written out: the table above could be wrong.
    EXPECT_EQ(client.right, 259);
    EXPECT_EQ(client.bottom, 126);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2));
    EXPECT_EQ(frame.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2));

    const std::pair<HWND, layout::Control> controls[] = {
        {WakeButton(), layout::kWakeButton},       {IpField(), layout::kIpField},
        {MacLabel(), layout::kMacLabel},           {IpLabel(), layout::kIpLabel},
        {MacField(), layout::kMacField},           {SaveButton(), layout::kSaveButton},
        {GlassesButton(), layout::kGlassesButton}, {MakerLabel(), layout::kMakerLabel},
        {MakerLink(), layout::kMakerLink}};
    for (const auto& [control, design] : controls) {
        const RECT r = PlaceOf(control);
        EXPECT_EQ(r.left, design.place.left) << design.name;
        EXPECT_EQ(r.top, design.place.top) << design.name;
        if (design.place.width > 0) {
            EXPECT_EQ(r.right - r.left, design.place.width) << design.name;
        }
        EXPECT_EQ(r.bottom - r.top, design.place.height) << design.name;
        if (!design.text.empty()) {
            EXPECT_EQ(TextOf(control), Widen(design.text)) << design.name;
        }
    }
    const auto placeIs = [](RECT r, RECT design) {
        return r.left == design.left && r.top == design.top && r.right == design.right && r.bottom == design.bottom;
    };
    EXPECT_TRUE(placeIs(PlaceOf(WakeButton()), RECT{16, 64, 16 + 233, 64 + 41}));
    EXPECT_TRUE(placeIs(PlaceOf(MacField()), RECT{94, 35, 94 + 119, 35 + 21}));
    EXPECT_TRUE(placeIs(PlaceOf(SaveButton()), RECT{223, 35, 223 + 23, 35 + 22}));
    EXPECT_GT(PlaceOf(MakerLink()).right, 144);
    EXPECT_FALSE(IsWindowEnabled(GlassesButton()));
}

// At 192 DPI, as WM_DPICHANGED gives it, the window and every place are
// twice the design's, the labels' text is about twice as high (an outline
// face draws capitals a little smaller than the 96 DPI bitmap), and each
// label holds its whole text: a right-aligned one keeps its right edge.
TEST_F(Win32MainWindow, TwiceTheDpiTwiceTheWindowAndNoLabelCut) {
    Start();
    const HWND window = window_->Window();
    const auto inkHeight = [this](HWND label) {
        const TEXTMETRICW metrics = Measure(label).metrics;
        return metrics.tmAscent - metrics.tmInternalLeading;  // the capitals' height
    };
    const int before = inkHeight(MacLabel());
    RECT suggested{0, 0, 0, 0};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 2 * 259);
    EXPECT_EQ(client.bottom, 2 * 126);
    EXPECT_EQ(PlaceOf(WakeButton()).left, 2 * 16);
    EXPECT_EQ(PlaceOf(WakeButton()).top, 2 * 64);
    EXPECT_GE(inkHeight(MacLabel()), before * 17 / 10) << "from " << before;

    const std::pair<HWND, layout::Control> labels[] = {{MacLabel(), layout::kMacLabel},
                                                       {IpLabel(), layout::kIpLabel},
                                                       {MakerLabel(), layout::kMakerLabel},
                                                       {MakerLink(), layout::kMakerLink}};
    for (const auto& [label, design] : labels) {
        const SIZE extent = Measure(label).extent;
        const RECT r = PlaceOf(label);
        EXPECT_GE(r.right - r.left, extent.cx) << design.name;
        EXPECT_GE(r.bottom - r.top, extent.cy) << design.name;
        if (design.place.width > 0) {
            EXPECT_EQ(r.right, 2 * (design.place.left + design.place.width)) << design.name;
        }
    }
}

// A text far wider than the design's, as a wider font gives: each label
// grows with it, a right-aligned one to the left.
TEST_F(Win32MainWindow, WiderTextCutsNoLabel) {
    Start();
    for (const HWND label : {MacLabel(), IpLabel(), MakerLabel()}) {
        SetWindowTextW(label, (L"WWWWWWWW " + TextOf(label)).c_str());
    }
    RECT suggested{0, 0, 0, 0};
    SendMessageW(window_->Window(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    const std::pair<HWND, layout::Control> labels[] = {
        {MacLabel(), layout::kMacLabel}, {IpLabel(), layout::kIpLabel}, {MakerLabel(), layout::kMakerLabel}};
    for (const auto& [label, design] : labels) {
        const RECT r = PlaceOf(label);
        EXPECT_GT(r.right - r.left, design.place.width) << design.name;
        EXPECT_EQ(r.right, design.place.left + design.place.width) << design.name;
    }
}

// The link is drawn in the windows' one colour rule over the system's
// window face and hot-track colour (a black scheme is set, on a server of
// its own, by Win32MainWindowAtSystemSettings; changing the scheme in this
// run would end Wine's desktop process in the middle of it).
TEST_F(Win32MainWindow, LinkIsDrawnByTheColourRule) {
    Start();
    const COLORREF drawn = LinkDrawnIn();
    const Rgb expected = LinkColour(AsRgb(GetSysColor(COLOR_BTNFACE)), AsRgb(GetSysColor(COLOR_HOTLIGHT)));
    EXPECT_EQ(drawn, RGB(expected.red, expected.green, expected.blue));
    EXPECT_GE(ContrastRatio(AsRgb(drawn), AsRgb(GetSysColor(COLOR_BTNFACE))), kTextContrast);
}

// Run by tests/win32/system_settings.sh alone, once for each system DPI
// and colour scheme it gives Wine (LogPixels and the scheme set, then a
// Wine server of its own started afresh), with VEKKAR_SYSTEM_DPI and
// VEKKAR_SYSTEM_SCHEME telling what was set. The process is per-monitor
// DPI aware, as the program's manifest makes the program.
class Win32MainWindowAtSystemSettings : public Win32MainWindow {};

TEST_F(Win32MainWindowAtSystemSettings, ScaledTextUncutLabelsAndAReadableLink) {
    const char* wantedDpi = std::getenv("VEKKAR_SYSTEM_DPI");
    ASSERT_TRUE(wantedDpi) << "run by tests/win32/system_settings.sh";
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, else at least the system's DPI.
    if (!setContext || !setContext(reinterpret_cast<HANDLE>(-4))) SetProcessDPIAware();
    Start();
    const int dpi = std::atoi(wantedDpi);
    const auto scaled = [dpi](int v) { return MulDiv(v, dpi, 96); };
    EXPECT_EQ(static_cast<int>(WindowDpi(window_->Window())), dpi) << "the system's DPI was not taken";
    RECT client{};
    ASSERT_TRUE(GetClientRect(window_->Window(), &client));
    const char* fonts = std::getenv("VEKKAR_SYSTEM_FONTS");
    const bool designFont = !(fonts && std::string(fonts) == "without-ms-sans-serif");
    // Never narrower than its widest row, and wider only where one needs it.
    int widestRow = 0;
    for (HWND child = GetWindow(window_->Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        widestRow = std::max(widestRow, static_cast<int>(PlaceOf(child).right));
    }
    EXPECT_EQ(client.right, std::max(scaled(259), widestRow + scaled(10)));
    if (dpi == 96 && designFont) {
        EXPECT_EQ(client.right, 259);
    }
    EXPECT_EQ(client.bottom, scaled(126));
    EXPECT_EQ(PlaceOf(WakeButton()).left, scaled(16));
    EXPECT_EQ(PlaceOf(WakeButton()).top, scaled(64));
    EXPECT_EQ(PlaceOf(MacField()).right, scaled(94) + scaled(119));

    const std::pair<HWND, layout::Control> labels[] = {{MacLabel(), layout::kMacLabel},
                                                       {IpLabel(), layout::kIpLabel},
                                                       {MakerLabel(), layout::kMakerLabel},
                                                       {MakerLink(), layout::kMakerLink}};
    for (const auto& [label, design] : labels) {
        const auto [extent, metrics, face] = Measure(label);
        // The font's em, 11 pixels at 96 DPI, grows with the DPI.
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, scaled(11), 1) << design.name;
        const RECT r = PlaceOf(label);
        EXPECT_EQ(r.top, scaled(design.place.top)) << design.name;
        EXPECT_GE(r.right - r.left, extent.cx) << design.name << ": its whole text";
        // What is drawn, not only its measure, lies inside the control: a
        // right-aligned static starts its text at its width less the measure.
        const int start = (GetWindowLongW(label, GWL_STYLE) & SS_RIGHT) ? (r.right - r.left) - extent.cx : 0;
        EXPECT_LE(start + InkRight(label), r.right - r.left)
            << design.name << ": its ink, " << InkRight(label) << " px against a measure of " << extent.cx;
        EXPECT_GE(r.bottom - r.top, extent.cy) << design.name << ": its whole text";
        EXPECT_LE(r.right, client.right) << design.name << ": inside the window";
        if (design.place.width > 0) {
            EXPECT_EQ(r.right, scaled(design.place.left) + scaled(design.place.width)) << design.name;
        }
    }

    if (!designFont) {
        EXPECT_NE(Measure(MacLabel()).face, L"MS Sans Serif") << "the fonts were not taken away";
    }

    // The glasses reach both edges of their picture: their ink is the picture's
    // whole width, as large as the Linux window draws it (qRound(18 * scale)).
    const std::pair<int, int> artAtDpi[] = {{96, 18}, {120, 23}, {144, 27}, {192, 36}};
    for (const auto& [at, pixels] : artAtDpi) {
        if (at == dpi) {
            EXPECT_EQ(ArtWidth(GlassesButton()), pixels) << "the picture at " << dpi << " DPI";
        }
    }

    const COLORREF drawn = LinkDrawnIn();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_GE(ContrastRatio(AsRgb(drawn), AsRgb(face)), kTextContrast);
    const char* scheme = std::getenv("VEKKAR_SYSTEM_SCHEME");
    if (scheme && std::string(scheme) == "high-contrast-black") {
        EXPECT_EQ(face, RGB(0, 0, 0)) << "the scheme was not taken";
        EXPECT_NE(drawn, RGB(0, 0, 0x80)) << "navy on black";
    } else {
        EXPECT_EQ(drawn, RGB(0, 0, 0x80)) << "navy on a light face";
    }
}

TEST_F(Win32MainWindow, FirstStartFocusAndTabOrder) {
    Start();
    EXPECT_EQ(TextOf(IpField()), L"000.000.000.000");
    EXPECT_EQ(TextOf(MacField()), L"");
    EXPECT_FALSE(std::filesystem::exists(path_)) << "loading writes nothing";
    EXPECT_EQ(GetFocus(), WakeButton());
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), IpField());
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), MacField());
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), WakeButton());
    // The picture buttons take no focus, even when clicked.
    Click(SaveButton());
    EXPECT_EQ(GetFocus(), WakeButton());
    Key(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window_->Window())) << "Esc never closes the window";
}

TEST_F(Win32MainWindow, TypingIntoTheIpField) {
    Start();
    Key(VK_TAB);  // selects the whole field
    Type(L"192168001010");
    EXPECT_EQ(ShownIp(), L"192.168.001.010");
    EXPECT_EQ(beeps_, 0);

    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_TAB);  // round to the field again, all selected
    Type(L"x");   // a letter over the selection blanks it all, and beeps
    EXPECT_EQ(ShownIp(), L"___.___.___.___");
    EXPECT_EQ(beeps_, 1);
    Type(L"192.168.1.10");  // dots move on; the second and third are refused
    EXPECT_EQ(ShownIp(), L"192.___.168.110");
    EXPECT_EQ(beeps_, 3);
    SendMessageW(IpField(), EM_SETSEL, 0, 0);
    Key(VK_DELETE);
    EXPECT_EQ(ShownIp(), L"_92.___.168.110");
}

// Leaving the window for another and coming back is no new arrival of
// the focus: Esc still puts back the text the field had when it got it.
TEST_F(Win32MainWindow, EscAfterTheWindowWasLeftAndActivatedAgain) {
    WriteFileBytes(path_, "[basic]\nIPAdress=192.168.001.010\n");
    Start();
    Key(VK_TAB);
    SendMessageW(IpField(), EM_SETSEL, 0, 0);
    Type(L"9");
    ASSERT_EQ(ShownIp(), L"992.168.001.010");
    SendMessageW(window_->Window(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);  // the focus goes with the window
    SendMessageW(window_->Window(), WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_EQ(GetFocus(), IpField());
    Key(VK_ESCAPE);
    EXPECT_EQ(ShownIp(), L"192.168.001.010");
}

TEST_F(Win32MainWindow, LeaveCheckAndEsc) {
    WriteFileBytes(path_, "[basic]\nIPAdress=192.168.001.010\n");
    Start();
    Key(VK_TAB);
    Type(L"1");
    Key(VK_TAB);  // a blank place: the field may not be left
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, CheckMessage());
    EXPECT_EQ(boxes_[0].title, L"win32_window_tests");  // the program file's name, as it is
    EXPECT_EQ(GetFocus(), IpField());
    DWORD start = 0;
    SendMessageW(IpField(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 1u) << "the caret on the first blank place";
    EXPECT_GE(beeps_, 1);

    Key(VK_RETURN);  // Enter checks it too
    EXPECT_EQ(boxes_.size(), 2u);
    Click(WakeButton());  // a click elsewhere is held back
    EXPECT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(GetFocus(), IpField());

    Key(VK_ESCAPE);  // back to the text it had when it got the focus
    EXPECT_EQ(ShownIp(), L"192.168.001.010");
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), MacField());
    EXPECT_EQ(boxes_.size(), 3u);
}

TEST_F(Win32MainWindow, SaveButtonAndSaveKey) {
    WriteFileBytes(path_, "; mine\r\n[basic]\r\nIPAdress=192.168.1.10\r\n");
    Start();
    EXPECT_EQ(ShownIp(), L"192.168.1__.10_");
    Key(VK_TAB);
    Type(L"1");  // unfinished, and saved as it is without a box
    SetMacText(L"001A2B3C4D5E");
    Click(SaveButton());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(GetFocus(), IpField());
    EXPECT_EQ(ReadFileBytes(path_), "; mine\r\n[basic]\r\nIPAdress=\"1  .   .   .   \"\r\nMACAdress=001A2B3C4D5E\r\n");

    Key(VK_ESCAPE);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Send(WM_KEYDOWN, 'S');
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(ReadFileBytes(path_), "; mine\r\n[basic]\r\nIPAdress=\"192.168.1  .10 \"\r\nMACAdress=001A2B3C4D5E\r\n");
}

TEST_F(Win32MainWindow, FailedSaveShowsThePathAndTheReason) {
    Start();
    std::filesystem::create_directory(path_);  // a folder where the file should be
    test_support::StreamCapture reason(STD_ERROR_HANDLE);
    Click(SaveButton());
    EXPECT_EQ(reason.Finish(), "vekkar: save failed: not a regular settings file\r\n");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, L"Unable to write to " + Widen(path_) + L".");
    std::filesystem::remove(path_);
    Click(SaveButton());  // a later save tries again, into a new file: CR LF, as Windows writes them
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\r\nIPAdress=000.000.000.000\r\nMACAdress=\r\n");
}

// The system's own box, with no stand-in: the stop icon and the message,
// and Return, pressed as a user would on its OK button, closes it.
TEST_F(Win32MainWindow, RealErrorBoxClosesWithReturn) {
    Start();
    StandIns().errorBox = nullptr;
    std::filesystem::create_directory(path_);  // a folder where the file should be
    const DWORD windowThread = GetCurrentThreadId();
    std::wstring text;
    bool icon = false, closed = false;
    std::thread user([&] {
        HWND box = nullptr;
        for (int i = 0; i < 200 && !box; ++i) {
            EnumThreadWindows(
                windowThread,
                [](HWND w, LPARAM found) {
                    wchar_t type[16] = {};
                    GetClassNameW(w, type, 16);
                    if (std::wstring(type) != L"#32770") return TRUE;
                    *reinterpret_cast<HWND*>(found) = w;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (!box) Sleep(50);
        }
        if (!box) return;
        // Shown, with the focus on its OK button, as a user meets it.
        bool focused = false;
        for (int i = 0; i < 250 && !focused; ++i) {
            GUITHREADINFO input{};
            input.cbSize = sizeof input;
            focused = GetGUIThreadInfo(windowThread, &input) && input.hwndFocus == GetDlgItem(box, IDOK);
            if (!focused) Sleep(20);
        }
        if (!focused) ADD_FAILURE() << "the box's OK button had no focus within 5 s";
        wchar_t shown[512] = {};
        GetDlgItemTextW(box, 0xFFFF, shown, 512);  // the box's message
        text = shown;
        // The box's icon: the system's stop icon in a static control.
        struct Search {
            HICON stop;
            bool found;
        } search{LoadIconW(nullptr, IDI_ERROR), false};
        EnumChildWindows(
            box,
            [](HWND child, LPARAM data) {
                auto* search = reinterpret_cast<Search*>(data);
                const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && shown == search->stop) {
                    search->found = true;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        icon = search.found;
        const HWND ok = GetDlgItem(box, IDOK);
        PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        PostMessageW(ok, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001));
        for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
        closed = !IsWindow(box);
        if (!closed) PostMessageW(box, WM_COMMAND, IDOK, 0);  // not to hang the run
    });
    Click(SaveButton());  // returns once the box is closed
    user.join();
    std::filesystem::remove(path_);
    EXPECT_EQ(text, L"Unable to write to " + Widen(path_) + L".");
    EXPECT_TRUE(icon) << "no stop icon";
    EXPECT_TRUE(closed) << "Return did not close the box";
}

TEST_F(Win32MainWindow, MacBytesSurviveAndTheBoundHolds) {
    WriteFileBytes(path_, "[basic]\nMACAdress=caf\xE9 \xC3\x28\n");  // not UTF-8
    Start();
    EXPECT_FALSE(TextOf(MacField()).empty());
    Click(SaveButton());
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nMACAdress=caf\xE9 \xC3\x28\nIPAdress=000.000.000.000\n");
}

TEST_F(Win32MainWindow, MacBoundHoldsWhateverChangesTheText) {
    Start();
    SetMacText(std::wstring(1023, L'\u00E9') + L"a");  // 2047 bytes of UTF-8 fit
    EXPECT_EQ(TextOf(MacField()).size(), 1024u);
    Click(SaveButton());
    EXPECT_EQ(LoadRememberedTexts(path_).mac.size(), kMaxIniValueLength);
    SetMacText(std::wstring(3000, L'x'));  // cut to what fits
    EXPECT_EQ(TextOf(MacField()), std::wstring(2047, L'x'));
    // As an automation tool sets a value: a long text is cut in a few
    // passes, and never inside a surrogate pair.
    SetMacText(L"");
    SetMacText(std::wstring(100000, L'y'));
    EXPECT_EQ(TextOf(MacField()), std::wstring(2047, L'y'));
    SetMacText(L"");
    SetMacText(std::wstring(2046, L'z') + L"😀😀");
    EXPECT_EQ(TextOf(MacField()), std::wstring(2046, L'z'));

    // A paste past the bound keeps as much of its start as fits, in whole characters.
    SetMacText(L"");
    SetFocus(MacField());
    const std::wstring emoji = L"\U0001F600";
    std::wstring pasted;
    for (int i = 0; i < 600; ++i) pasted += emoji;  // 2400 bytes
    ASSERT_TRUE(OpenClipboard(window_->Window()));
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    SendMessageW(MacField(), WM_PASTE, 0, 0);
    std::wstring kept;
    for (int i = 0; i < 511; ++i) kept += emoji;  // 2044 bytes: one more would not fit
    EXPECT_EQ(TextOf(MacField()), kept);
}

TEST_F(Win32MainWindow, LinkOpensTheAddress) {
    Start();
    SendMessageW(window_->Window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(MakerLink()), STN_CLICKED),
                 reinterpret_cast<LPARAM>(MakerLink()));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], L"http://vekkar.example");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(Win32MainWindow, ClosingSavesNothingAndEndsTheLoop) {
    WriteFileBytes(path_, "[basic]\nMACAdress=before\n");
    Start();
    SetMacText(L"after");
    SendMessageW(window_->Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_->Window()));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nMACAdress=before\n");
}

// Run where the private network refuses the broadcast.
using Win32MainWindowWithoutRoute = Win32MainWindow;
TEST_F(Win32MainWindowWithoutRoute, FailedWakeIsShown) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    Start();
    SetMacText(L"001A2B3C4D5E");
    test_support::StreamCapture out(STD_OUTPUT_HANDLE);
    Key(VK_RETURN);  // on WakeOnLan, which has the focus
    EXPECT_EQ(out.Finish(), "There was an error\r\n");
    ASSERT_EQ(boxes_.size(), 1u);
    // The reason stands under the message, as standard error has it.
    EXPECT_EQ(boxes_[0].text.rfind(L"There was an error.\n\nSendto: ", 0), 0u) << Narrow(boxes_[0].text);
    EXPECT_TRUE(IsWindow(window_->Window()));
}

// While the box is up, WakeOnLan and Save pressed from outside (an
// assistive tool's action, which comes as BM_CLICK) open no box inside it.
TEST_F(Win32MainWindowWithoutRoute, OneBoxAtATime) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    Start();
    SetMacText(L"001A2B3C4D5E");
    StandIns().errorBox = [this](const std::wstring& title, const std::wstring& text) {
        boxes_.push_back({title, text});
        if (boxes_.size() > 1) return;
        for (const auto id : {MainWindow::ControlId::WakeButton, MainWindow::ControlId::SaveButton}) {
            SendMessageW(Control(id), BM_CLICK, 0, 0);
        }
    };
    test_support::StreamCapture out(STD_OUTPUT_HANDLE);
    Key(VK_RETURN);
    out.Finish();
    EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace
}  // namespace vekkar
