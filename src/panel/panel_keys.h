// The panel's 40 keys (1013-1052). They belong to the main window and outlive
// every panel: each new panel binds them to its buttons again.
#pragma once

#include <array>

#include "button_st.h"
#include "panel_model/panel_lamps.h"
#include "resource.h"

class PanelKeys final : public KeyLampSink {
  public:
    CShadeButtonST& KeyButton(int controlId);
    void ShowKeyImage(int controlId, int bitmapId) override;

  private:
    std::array<CShadeButtonST, IDC_BTN_AUTO - IDC_BTN_F1 + 1> buttons_;
};
