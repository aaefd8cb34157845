#include "app.h"

#include "main_window.h"
#include "net/posix_system.h"

CVA_ZERIDIVEApp::CVA_ZERIDIVEApp() : CWinApp("VA_ZERIDIVE") {}

bool CVA_ZERIDIVEApp::InitInstance() {
    net::PosixSystem system;
    auto* dialog = new CVA_ZERIDIVEDlg(system);
    m_pMainWnd = dialog;
    dialog->DoModal();
    delete dialog;
    return false;  // the run ends with the main window
}
