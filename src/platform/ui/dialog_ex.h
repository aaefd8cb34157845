// The extended dialog class that the about box derives from; it adds
// nothing the program uses beyond CDialog.
#pragma once

#include "dialog.h"

class CDialogEx : public CDialog {
  public:
    using CDialog::CDialog;
};
