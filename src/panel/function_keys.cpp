// F1-F8 with their flash, SYNCHORN, and the page area.
#include "key_images.h"
#include "link/trace.h"
#include "panel.h"
#include "pip_page.h"
#include "placeholder_pages.h"
#include "reso_page.h"

using devlink::Trace;

namespace {

constexpr std::uint8_t kFlashEnd = 40;
constexpr std::uint8_t kFlashStep = 2;
constexpr int kFlashPeriodMs = 5;

}  // namespace

void VA_ZERIDIVE_6284::OnFunctionKey(int controlId) {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    const int key = controlId - IDC_BTN_F1 + 1;
    hub->c_nb_fkey = 0;
    hub->c_fkey_lit = static_cast<std::uint8_t>(key);
    if (key == 1) ShowPage(kResolutionPage);
    if (key == 2) hub->SendCommand(devlink::CMD_F2);
    SetTimer(kFunctionFlashTimer, kFlashPeriodMs);
    if (key == 3) {
        if (CVA_ZERIDIVEDlg* present = MainWindowOrTrace()) present->SendCommand(devlink::CMD_F3);
    }
}

void VA_ZERIDIVE_6284::OnFunctionFlashTick() {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    hub->c_nb_fkey =
        static_cast<std::uint8_t>(std::min<int>(hub->c_nb_fkey + kFlashStep, kFlashEnd));
    if (hub->c_nb_fkey == kFlashEnd) {
        KillTimer(kFunctionFlashTimer);
        for (int id = IDC_BTN_F1; id <= IDC_BTN_F8; ++id) LightKey(id, false);
    } else if (hub->c_fkey_lit >= 1 && hub->c_fkey_lit <= 8) {
        LightKey(IDC_BTN_F1 + hub->c_fkey_lit - 1, true);
    }
}

void VA_ZERIDIVE_6284::ShowPage(std::uint8_t kind) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (kind == lamps.pageShown) return;
    if (m_p_page_dlg != nullptr) {
        m_p_page_dlg->hide();
        m_p_page_dlg->DestroyWindow();
        delete m_p_page_dlg;
        m_p_page_dlg = nullptr;
    }
    switch (kind) {
        case kResolutionPage:
            m_p_page_dlg = new Class_switcher_reso;
            break;
        case kSourcePage:
            m_p_page_dlg = new class_switcher_src;
            break;
        case kPipPage:
            m_p_page_dlg = new class_switcher_pip;
            break;
        default:
            m_p_page_dlg = new Class_switcher_init;
            break;
    }
    m_p_page_dlg->Create(this);
    m_p_page_dlg->MoveWindow(m_page_rect.left, m_page_rect.top,
                             m_page_rect.right - m_page_rect.left,
                             m_page_rect.bottom - m_page_rect.top);
    m_p_page_dlg->show();
    lamps.pageShown = kind;
}
