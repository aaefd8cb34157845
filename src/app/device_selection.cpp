// SCANNING, the device list and the hosting of the panel for the device
// chosen; what the link asks of the windows.
#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "panel.h"

using devlink::Trace;

namespace {

// The length is passed along because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void CVA_ZERIDIVEDlg::OnBnClickedScan() {
    m_combo_device->clear();
    const devlink::SearchResult result = m_session.Search();
    m_searched = result.socket_opened;
    // Nothing found, or found where it cannot be reached: why, and the fix.
    ShowDoctor();
    // Without a socket the list stays empty and SelectDevice is not called.
    if (!result.socket_opened) return;
    ShowSearchResult(result);
    SelectDevice();
    devlink::TraceSearchOver();
}

void CVA_ZERIDIVEDlg::ShowSearchResult(const devlink::SearchResult& result) {
    if (result.found == 0) {
        m_combo_device->insertItem(0, "No Device Found");
    }
    // List entries keep the order of found(), since OnSelchangeComboDevice hands the list's index
    // to the session as the device's.
    for (std::size_t i = 0; i < result.found; ++i) {
        m_combo_device->insertItem(static_cast<int>(i),
                                   QString::fromStdString(DeviceEntryText(m_session.found()[i])));
    }
    m_combo_device->setCurrentIndex(0);
}

void CVA_ZERIDIVEDlg::OnSelchangeComboDevice() {
    m_session.Choose(m_combo_device->currentIndex());
    SelectDevice();
}

void CVA_ZERIDIVEDlg::SelectDevice() {
    const std::int8_t index = m_session.chosen_index();
    Trace("m_device_index = %d \n ", index);
    // Leaves before the panel on show is touched.
    if (!m_session.has_switcher() || m_combo_device->count() == 0) return;
    // The lamps belong to the device shown before, so they are cleared before a new panel is
    // handed this state.
    m_panel_state.m_lamp_state = {};
    m_session.Choose(index);
    // The old panel goes first and its pointer becomes null, as a switcher that is no panel device
    // gets no new one and the test further down relies on that.
    if (m_p_mian_show_dlg != nullptr) {
        m_p_mian_show_dlg->hide();
        m_p_mian_show_dlg->DestroyWindow();
        delete m_p_mian_show_dlg;
        m_p_mian_show_dlg = nullptr;
    }
    if (devlink::IsPanelDevice(m_session.switcher())) {
        m_p_mian_show_dlg =
            new VA_ZERIDIVE_6284(PanelContext{&m_session, m_panel_state, m_key_buttons});
        m_p_mian_show_dlg->Create(this);
    }
    if (m_p_mian_show_dlg != nullptr) {
        // The rectangle holds edges, while MoveWindow takes a width and a height.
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
    // The button pressed is not passed on, so callers cannot tell OK from Cancel.
    MessageBoxEx(nullptr, FromUtf8(text), FromUtf8(caption), MB_OKCANCEL, kLanguageUsEnglish);
}
