// The panel's keyboard shortcuts and the cue list's GO, wherever the focus is
// in the main window or the panel: not while a text field has it, a list is
// open or another window is in front.
#include <QApplication>
#include <QLineEdit>

#include "main_window.h"
#include "panel_model/keyboard_shortcuts.h"

bool CVA_ZERIDIVEDlg::TakesKeyboardShortcuts(const QWidget* target) const {
    if (target == nullptr || target->window() != this) return false;
    if (QApplication::activePopupWidget() != nullptr) return false;
    return qobject_cast<const QLineEdit*>(QApplication::focusWidget()) == nullptr &&
           qobject_cast<const QLineEdit*>(target) == nullptr;
}

void CVA_ZERIDIVEDlg::PressCueGo() {
    if (m_intake->cues().state().phase == cue::ShowState::Phase::kEmpty) return;
    // The window's status line shows a refusal.
    MadeCueWindow().PressGo();
}

bool CVA_ZERIDIVEDlg::PreTranslateMessage(WindowMessage* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == kCueGoShortcut.key &&
        pMsg->control == kCueGoShortcut.control && TakesKeyboardShortcuts(pMsg->hwnd)) {
        if (!pMsg->repeat) PressCueGo();
        return true;
    }
    if (pMsg->message == WM_KEYDOWN && m_p_mian_show_dlg != nullptr &&
        FindKeyboardShortcut(pMsg->wParam, pMsg->control) != nullptr &&
        TakesKeyboardShortcuts(pMsg->hwnd)) {
        // A held key does not repeat a take; its repeats go nowhere else either.
        if (!pMsg->repeat) m_p_mian_show_dlg->PressKeyboardShortcut(pMsg->wParam, pMsg->control);
        return true;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
