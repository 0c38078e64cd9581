// Vekkar: wakes a computer over the local network (the Windows program).

#include <windows.h>

#include <commctrl.h>

#include "base/ProgramPath.h"
#include "win32-window/Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    // Once, at start: an update that replaces the program file later must
    // not move its settings file. The program reads no command line.
    vekkar::RunningProgramPath();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vekkar::TForm1 Form1;
    ShowWindow(Form1.Handle(), show == SW_SHOWDEFAULT ? SW_SHOWNORMAL : show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (Form1.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
