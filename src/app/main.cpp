#include <QStringList>
#include <cstdio>

#include "app.h"
#include "panel_command_line.h"
#include "process/parent_console.h"

int main(int argc, char** argv) {
    platform::UseParentConsole();
    // --help and --version need no window, nor a display to open one on.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* answer = std::get_if<CommandLineAnswer>(&parsed)) {
        std::fputs(answer->text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    CVA_ZERIDIVEApp theApp;
    return theApp.Run(argc, argv);
}
