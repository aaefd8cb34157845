// The program's main window as it starts, ending at its first paint.
#include <QApplication>

#include "first_paint_probe.h"
#include "main_window.h"
#include "net/posix_system.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    net::PosixSystem system;
    CVA_ZERIDIVEDlg window(system);
    FirstPaintProbe probe(&window);
    window.Create(nullptr);
    window.show();
    return QApplication::exec();
}
