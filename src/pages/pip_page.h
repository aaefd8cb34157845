// The PIP page of the panel's page area: border, colour, width, window size
// and position of the picture-in-picture window.
#pragma once

#include "my_group_box.h"
#include "settings_page.h"

class class_switcher_pip : public CSettingsPage {
  public:
    class_switcher_pip();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    CMyGroupBox m_group;
};
