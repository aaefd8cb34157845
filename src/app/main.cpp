#include "app.h"

int main(int argc, char** argv) {
    CVA_ZERIDIVEApp theApp;
    return theApp.Run(argc, argv);
}
