// The main window as a page reaches it: through the global pointer, with the
// trace line that says so when it is missing.
#pragma once

#include "link/trace.h"
#include "main_window.h"

inline CVA_ZERIDIVEDlg* PageHubOrTrace() {
    if (m_p_glo_main_set_or_get_dlg == nullptr) devlink::Trace("main dlg p is null ,return \n");
    return m_p_glo_main_set_or_get_dlg;
}
