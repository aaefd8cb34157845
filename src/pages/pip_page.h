// The PIP page of the panel's page area: border, colour, width, window size
// and position of the picture-in-picture window. Every setting waits for the
// switcher's acknowledgement, which stores what the switcher reports.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "my_group_box.h"
#include "page_context.h"
#include "settings_page.h"

class class_switcher_pip : public CSettingsPage {
  public:
    explicit class_switcher_pip(const PageContext& context);

    // Sends a position when the mouse is released over a slider; swallows
    // Enter and Esc.
    bool PreTranslateMessage(WindowMessage* pMsg) override;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;

  private:
    void SetSliderRanges(int sizeIndex);
    void OnSelchangeBorderEnable();
    void OnSelchangeBorderWidth();
    void OnSelchangeBorderColor();
    void OnSelchangeWindowSize();
    void OnCustomdrawPosition(int controlId);
    void OnPositionReleased(bool horizontal);

    PageContext context_;
    CMyGroupBox m_group;
    QComboBox* m_combo_bor_en = nullptr;
    QComboBox* m_combo_bor_width = nullptr;
    QComboBox* m_combo_bor_color = nullptr;
    QComboBox* m_combo_size = nullptr;
    QSlider* m_slider_x = nullptr;
    QSlider* m_slider_y = nullptr;
    QLineEdit* m_edit_x = nullptr;
    QLineEdit* m_edit_y = nullptr;
};
