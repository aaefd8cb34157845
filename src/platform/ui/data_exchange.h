// Dialog data exchange: binding member objects to a dialog's controls by
// number, run from DoDataExchange during the dialog's set-up.
#pragma once

#include <QWidget>

class CBoundControl;
class CDialog;

class CDataExchange {
  public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members; false: members to controls
};

namespace vaz::ui::detail {
QWidget* DialogControl(CDataExchange* pDX, int id);
}

// Binds a framework object (button, static, group box) to control id.
void DDX_Control(CDataExchange* pDX, int id, CBoundControl& control);

// Binds a pointer member to control id when the control is of that Qt type.
template <class Widget>
void DDX_Control(CDataExchange* pDX, int id, Widget*& control) {
    control = qobject_cast<Widget*>(vaz::ui::detail::DialogControl(pDX, id));
}
