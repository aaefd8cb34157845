// The two pages of the panel's page area that carry no settings: the
// placeholder page shown while no settings page is open, and the empty
// source page. Each only places its group box.
#pragma once

#include "my_group_box.h"
#include "settings_page.h"

class Class_switcher_init : public CSettingsPage {
  public:
    Class_switcher_init();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    CMyGroupBox m_group;
};

class class_switcher_src : public CSettingsPage {
  public:
    class_switcher_src();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    CMyGroupBox m_group;
};
