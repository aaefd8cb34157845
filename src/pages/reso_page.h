// The output resolution page of the panel's page area: one list of the seven
// output formats; a choice waits for the switcher's acknowledgement, which
// stores the format the switcher reports.
#pragma once

#include <QComboBox>

#include "my_group_box.h"
#include "page_context.h"
#include "settings_page.h"

class Class_switcher_reso : public CSettingsPage {
  public:
    explicit Class_switcher_reso(const PageContext& context);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;

  private:
    void OnSelchangeReso();

    session::SwitcherSession* session_;
    CMyGroupBox m_group;
    QComboBox* m_combo_reso = nullptr;
};
