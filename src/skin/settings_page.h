// What every settings page shares: the plain grey page background (bitmap
// 206 stretched over the page) and the skin's control colours.
#pragma once

#include "dialog.h"

class CSettingsPage : public CDialog {
  public:
    using CDialog::CDialog;

  protected:
    bool OnEraseBkgnd(QPainter& dc) override;
    std::optional<CtlColors> OnCtlColor(CtlColorKind kind) override;
};
