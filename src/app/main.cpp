#include "app.h"
#include "process/parent_console.h"

int main(int argc, char** argv) {
    platform::UseParentConsole();
    CVA_ZERIDIVEApp theApp;
    return theApp.Run(argc, argv);
}
