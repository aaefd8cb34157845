#include "placeholder_pages.h"

#include "resource.h"

namespace {
// Where every settings page puts its group box.
constexpr int kGroupX = 5;
constexpr int kGroupY = 5;
constexpr int kGroupWidth = 310;
constexpr int kGroupHeight = 350;
}  // namespace

Class_switcher_init::Class_switcher_init() : CSettingsPage(IDD_PAGE_INIT) {}

void Class_switcher_init::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_INIT, m_group);
}

bool Class_switcher_init::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    m_group.MoveWindow(kGroupX, kGroupY, kGroupWidth, kGroupHeight);
    return true;
}

class_switcher_src::class_switcher_src() : CSettingsPage(IDD_PAGE_SRC) {}

void class_switcher_src::DoDataExchange(CDataExchange* pDX) {
    CSettingsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GROUP_SRC, m_group);
}

bool class_switcher_src::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    m_group.MoveWindow(kGroupX, kGroupY, kGroupWidth, kGroupHeight);
    return true;
}
