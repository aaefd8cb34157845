// The output resolution page of the panel's page area.
#pragma once

#include "my_group_box.h"
#include "settings_page.h"

class Class_switcher_reso : public CSettingsPage {
  public:
    Class_switcher_reso();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    CMyGroupBox m_group;
};
