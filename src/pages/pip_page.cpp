#include "pip_page.h"

#include "page_layout.h"
#include "resource.h"

class_switcher_pip::class_switcher_pip() : CSettingsPage(IDD_PAGE_PIP) {}

void class_switcher_pip::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_PIP, m_group);
}

bool class_switcher_pip::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    PlaceGroupBox(m_group);
    return true;
}
