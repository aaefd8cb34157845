// The gear key: the device IP window, created once and shown again on every
// later press where it was left.
#include "link/trace.h"
#include "main_window.h"
#include "setip_page.h"

void CVA_ZERIDIVEDlg::OnBnClickedSet() {
    if (m_p_setip_dlg == nullptr) {
        devlink::Trace("set ip \n");
        m_p_setip_dlg = new class_switcher_setip(page_context());
        m_p_setip_dlg->Create(this);
        const QRect main = frameGeometry();
        m_p_setip_dlg->MoveWindow(main.left() + 340, main.top() + 100, 480, 400, true);
    }
    m_p_setip_dlg->show();
}

void CVA_ZERIDIVEDlg::SuggestSwitcherIp(std::uint32_t ip) {
    OnBnClickedSet();
    m_p_setip_dlg->SuggestAddress(ip);
}
