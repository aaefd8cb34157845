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
    const int key = controlId - IDC_BTN_F1 + 1;
    state_.c_nb_fkey = 0;
    state_.c_fkey_lit = static_cast<std::uint8_t>(key);
    if (key == 1) ShowPage(kResolutionPage);
    if (key == 2) {
        SendKey(devlink::OperatorRequestOf("f2"));
    }
    SetTimer(kFunctionFlashTimer, kFlashPeriodMs);
    if (key == 3) {
        SendKey(devlink::OperatorRequestOf("f3"));
    }
}

void VA_ZERIDIVE_6284::OnFunctionFlashTick() {
    state_.c_nb_fkey =
        static_cast<std::uint8_t>(std::min<int>(state_.c_nb_fkey + kFlashStep, kFlashEnd));
    if (state_.c_nb_fkey == kFlashEnd) {
        KillTimer(kFunctionFlashTimer);
        for (int id = IDC_BTN_F1; id <= IDC_BTN_F8; ++id) lamps_.LightKey(id, false);
    } else if (state_.c_fkey_lit >= 1 && state_.c_fkey_lit <= 8) {
        lamps_.LightKey(IDC_BTN_F1 + state_.c_fkey_lit - 1, true);
    }
}

void VA_ZERIDIVE_6284::ShowPage(PageKind kind) {
    LampState& lamps = Lamps();
    if (kind == lamps.pageShown) return;
    if (m_p_page_dlg != nullptr) {
        m_p_page_dlg->hide();
        m_p_page_dlg->DestroyWindow();
        delete m_p_page_dlg;
        m_p_page_dlg = nullptr;
    }
    switch (kind) {
        case kResolutionPage:
            m_p_page_dlg = new Class_switcher_reso(PageContext{session_, state_});
            break;
        case kSourcePage:
            m_p_page_dlg = new class_switcher_src;
            break;
        case kPipPage:
            m_p_page_dlg = new class_switcher_pip(PageContext{session_, state_});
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
