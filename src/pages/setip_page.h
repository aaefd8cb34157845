// The "Configure" pop-up of the main window: gives the selected switcher a
// new IP address. Created once by the gear key and only hidden when closed.
#pragma once

#include "button_st.h"
#include "ip_address_ctrl.h"
#include "page_context.h"
#include "settings_page.h"

class class_switcher_setip : public CSettingsPage {
  public:
    explicit class_switcher_setip(const PageContext& context);
    // Puts an address in the field for the operator to check and send.
    void SuggestAddress(std::uint32_t ip);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;

  private:
    void OnBnClickedChange();

    PageContext context_;
    CIPAddressCtrl* m_ip_address = nullptr;
    CShadeButtonST m_btn_change;
};
