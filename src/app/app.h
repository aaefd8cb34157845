// The application object: runs the main window as a modal dialog for the
// whole run, on the real network.
#pragma once

#include "win_app.h"

class CVA_ZERIDIVEApp : public CWinApp {
  public:
    CVA_ZERIDIVEApp();

  protected:
    bool InitInstance() override;
};
