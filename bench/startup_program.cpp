// The program's main window as it starts, with the program's own look,
// ending at its first paint.
#include <QApplication>

#include "first_paint_probe.h"
#include "main_window.h"
#include "net/posix_system.h"
#include "program_look.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vaz::ui::UseProgramLook();
    const vaz::ui::FontDatabaseWarmUp fonts;  // as the program's start does
    net::PosixSystem system;
    CVA_ZERIDIVEDlg window(system);
    FirstPaintProbe probe(&window);
    window.Create(nullptr);
    window.show();
    return QApplication::exec();
}
