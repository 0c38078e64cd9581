// Vekkar: wakes a computer over the local network.

#include <QApplication>

#include "ui/Glyphs.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    // The program reads no command line: Qt is given only the program's name.
    int qtArgc = 1;
    char fallbackName[] = "vekkar";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setWindowIcon(vekkar::ProgramIcon());

    vekkar::TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
