// The "Configure" pop-up of the main window: gives the selected switcher a
// new IP address. Created once by the gear key and only hidden when closed.
#pragma once

#include "button_st.h"
#include "ip_address_ctrl.h"
#include "settings_page.h"

class class_switcher_setip : public CSettingsPage {
  public:
    class_switcher_setip();

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;

  private:
    void OnBnClickedChange();

    CIPAddressCtrl* m_ip_address = nullptr;
    CShadeButtonST m_btn_change;
};
