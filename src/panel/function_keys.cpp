// F1-F8 with their flash, SYNCHORN, and the page area.
#include "link/trace.h"
#include "panel.h"
#include "panel_model/key_images.h"
#include "pip_page.h"
#include "placeholder_pages.h"
#include "reso_page.h"

void VA_ZERIDIVE_6284::OnFunctionKey(int controlId) {
    // Key numbers start at 1: IDC_BTN_F1 gives 1 and IDC_BTN_F1 + 7 gives 8, so the eight ids must
    // stay consecutive and in order.
    requests_.PressFunctionKey(controlId - IDC_BTN_F1 + 1);
}

void VA_ZERIDIVE_6284::ShowPage(PageKind kind) {
    LampState& lamps = Lamps();
    // Leaves the page already shown untouched instead of rebuilding it, which would drop its
    // widgets' state.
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
        // Every kind without a case of its own gets the placeholder, so m_p_page_dlg is never null
        // below.
        default:
            m_p_page_dlg = new Class_switcher_init;
            break;
    }
    m_p_page_dlg->Create(this);
    m_p_page_dlg->MoveWindow(m_page_rect.left, m_page_rect.top,
                             m_page_rect.right - m_page_rect.left,
                             m_page_rect.bottom - m_page_rect.top);
    m_p_page_dlg->show();
    // Set only after the new page is up, since the next call compares against it.
    lamps.pageShown = kind;
}
