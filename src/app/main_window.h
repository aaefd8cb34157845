// The main window and the program's shared hub: the link with the
// switchers, the device list, the hosted control panel, the panel's lamp
// record and the 40 key buttons the panels bind to.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <array>
#include <cstdint>

#include "button_st.h"
#include "dialog.h"
#include "lamp_state.h"
#include "link/device_link.h"
#include "resource.h"

class VA_ZERIDIVE_6284;
class class_switcher_setip;

// A window rectangle: left, top, right, bottom.
struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class CVA_ZERIDIVEDlg : public CDialog, public devlink::DeviceLink, public devlink::LinkWindows {
  public:
    explicit CVA_ZERIDIVEDlg(net::System& system);
    ~CVA_ZERIDIVEDlg() override;

    // The key button bound to panel control 1013-1052.
    CShadeButtonST& KeyButton(int controlId);
    // Gives a panel key the bitmap with this resource number.
    void SetKeyImage(int controlId, int bitmapId);

    // The selection step: a fresh panel for the device m_device_index names.
    void SelectDevice() override;

    QIcon m_hIcon;
    CShadeButtonST m_btn_min;
    CShadeButtonST m_btn_max;
    CShadeButtonST m_btn_close;
    CShadeButtonST m_btn_scan;
    CShadeButtonST m_btn_set;
    QComboBox* m_combo_device = nullptr;
    LampState m_lamp_state;
    VA_ZERIDIVE_6284* m_p_mian_show_dlg = nullptr;
    CStatic m_static_panel_area;
    RECT m_rect_panel;
    // The panel's keys 1013-1052 in control order; they outlive every panel.
    std::array<CShadeButtonST, IDC_BTN_AUTO - IDC_BTN_F1 + 1> m_key_buttons;
    std::uint8_t audioLamp = 0;  // 1 AFV lit, 2 audio MIX lit
    std::uint8_t c_nb_auto = 0;
    std::uint8_t c_nb_fkey = 0;
    std::uint8_t c_fkey_lit = 0;
    class_switcher_setip* m_p_setip_dlg = nullptr;
    std::array<std::uint8_t, devlink::kSetIpPayloadLength> m_new_ip_payload{};

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    std::span<const MessageMapEntry> GetMessageMap() const override;
    bool OnEraseBkgnd(QPainter& dc) override;
    void OnPaint(QPainter& dc) override;
    void OnLButtonDown(const QPoint& point) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void SetUpButton(CShadeButtonST& button, int x, int y, int width, int height, int bitmapId);
    void OnSysCommand(unsigned id);
    void ShowSystemMenu(const QPoint& globalPos);
    void OnBnClickedMin();
    void OnBnClickedMax();
    void OnBnClickedClose();
    void OnBnClickedScan();
    void OnBnClickedSet();
    void OnSelchangeComboDevice();

    // What the link asks of the windows.
    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;
    int DeviceListCount() override;
    void ClearDeviceList() override;
    void InsertDeviceEntry(int index, const std::string& text) override;
    void SelectDeviceEntry(int index) override;
};

// The main window, for the panel and the pages; null until its set-up.
extern CVA_ZERIDIVEDlg* m_p_glo_main_set_or_get_dlg;

// The main window as a handler reaches it; null, after the trace line that
// says so, when there is none.
CVA_ZERIDIVEDlg* MainWindowOrTrace();
