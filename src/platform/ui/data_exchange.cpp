/*
 * Finds a dialog's control by its number and attaches the bound object to it; Attach receives null
 * when the dialog has no such control.
 */
#include "data_exchange.h"

#include "bound_control.h"
#include "dialog.h"

namespace vaz::ui::detail {

QWidget* DialogControl(CDataExchange* pDX, int id) {
    return pDX->m_pDlgWnd->GetDlgItem(id);
}

}  // namespace vaz::ui::detail

void DDX_Control(CDataExchange* pDX, int id, CBoundControl& control) {
    control.Attach(vaz::ui::detail::DialogControl(pDX, id));
}
