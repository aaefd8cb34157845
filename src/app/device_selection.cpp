// SCANNING, the device list and the hosting of the panel for the device
// chosen; what the link asks of the windows.
#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "panel.h"

using devlink::Trace;

namespace {

constexpr unsigned kLanguageUsEnglish = 0x0409;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void CVA_ZERIDIVEDlg::OnBnClickedScan() {
    SearchDevices();
}

void CVA_ZERIDIVEDlg::OnSelchangeComboDevice() {
    m_device_index = static_cast<std::int8_t>(m_combo_device->currentIndex() & 0xFF);
    SelectDevice();
}

void CVA_ZERIDIVEDlg::SelectDevice() {
    Trace("m_device_index = %d \n ", m_device_index);
    if (m_device_index < 0 || m_combo_device->count() == 0 || m_device_index >= m_device_count) {
        return;
    }
    m_lamp_state = {};
    CloseLinkSocket();
    if (m_p_mian_show_dlg != nullptr) {
        m_p_mian_show_dlg->hide();
        m_p_mian_show_dlg->DestroyWindow();
        delete m_p_mian_show_dlg;
        m_p_mian_show_dlg = nullptr;
    }
    if (devlink::IsPanelDevice(m_device_table[static_cast<std::size_t>(m_device_index)])) {
        m_p_mian_show_dlg = new VA_ZERIDIVE_6284;
        m_p_mian_show_dlg->Create(this);
    }
    if (m_p_mian_show_dlg != nullptr) {
        m_p_mian_show_dlg->MoveWindow(m_rect_panel.left, m_rect_panel.top,
                                      m_rect_panel.right - m_rect_panel.left,
                                      m_rect_panel.bottom - m_rect_panel.top);
        m_p_mian_show_dlg->show();
    } else {
        Trace("m_p_mian_show_dlg is null \n");
    }
}

void CVA_ZERIDIVEDlg::ShowAppMessage(std::string_view text) {
    AfxMessageBox(FromUtf8(text), MB_OK);
}

void CVA_ZERIDIVEDlg::ShowErrorMessage(std::string_view text, std::string_view caption) {
    MessageBoxEx(nullptr, FromUtf8(text), FromUtf8(caption), MB_OKCANCEL, kLanguageUsEnglish);
}

int CVA_ZERIDIVEDlg::DeviceListCount() {
    return m_combo_device->count();
}

void CVA_ZERIDIVEDlg::ClearDeviceList() {
    m_combo_device->clear();
}

void CVA_ZERIDIVEDlg::InsertDeviceEntry(int index, const std::string& text) {
    m_combo_device->insertItem(index, QString::fromStdString(text));
}

void CVA_ZERIDIVEDlg::SelectDeviceEntry(int index) {
    m_combo_device->setCurrentIndex(index);
}
