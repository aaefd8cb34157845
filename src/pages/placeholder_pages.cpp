/*
 * Both pages work alike: the constructor picks the dialog resource, the data exchange binds the
 * group box to its control, and the init step moves that box to the common page position. Neither
 * adds message handlers.
 */
#include "placeholder_pages.h"

#include "page_layout.h"
#include "resource.h"

Class_switcher_init::Class_switcher_init() : CSettingsPage(IDD_PAGE_INIT) {}

void Class_switcher_init::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_INIT, m_group);
}

bool Class_switcher_init::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    return true;
}

class_switcher_src::class_switcher_src() : CSettingsPage(IDD_PAGE_SRC) {}

void class_switcher_src::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_SRC, m_group);
}

bool class_switcher_src::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    return true;
}
