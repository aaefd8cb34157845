#include "reso_page.h"

#include "page_layout.h"
#include "resource.h"

Class_switcher_reso::Class_switcher_reso() : CSettingsPage(IDD_PAGE_RESO) {}

void Class_switcher_reso::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_RESO, m_group);
}

bool Class_switcher_reso::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    return true;
}
