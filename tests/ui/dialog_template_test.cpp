// Dialog templates: every window gets the controls of its template, of the
// right kind, at the places the windows' set-up gives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "control_factory.h"
#include "dialog.h"
#include "ip_address_ctrl.h"
#include "resource.h"

namespace {

using vaz::res::ControlKind;

// The casts turn a null or unrelated widget into null, so the answer is then false. Kinds that
// share a Qt class are told apart by a property: isDefault for the two push buttons and isEditable
// for the two combo boxes.
bool HasKind(QWidget* w, ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return qobject_cast<QPushButton*>(w) && !qobject_cast<QPushButton*>(w)->isDefault();
        case ControlKind::DefPushButton:
            return qobject_cast<QPushButton*>(w) && qobject_cast<QPushButton*>(w)->isDefault();
        case ControlKind::StaticText:
            return qobject_cast<QLabel*>(w) != nullptr;
        case ControlKind::StaticFrame:
            // QLabel derives from QFrame, so a label satisfies this case as well.
            return qobject_cast<QFrame*>(w) != nullptr;
        case ControlKind::GroupBox:
            return qobject_cast<QGroupBox*>(w) != nullptr;
        case ControlKind::ComboDropDown:
            return qobject_cast<QComboBox*>(w) && qobject_cast<QComboBox*>(w)->isEditable();
        case ControlKind::ComboDropList:
            return qobject_cast<QComboBox*>(w) && !qobject_cast<QComboBox*>(w)->isEditable();
        case ControlKind::Trackbar:
            return qobject_cast<QSlider*>(w) != nullptr;
        case ControlKind::Edit:
            return qobject_cast<QLineEdit*>(w) != nullptr;
        case ControlKind::IpAddress:
            // Unlike qobject_cast, dynamic_cast does not need the class to carry Qt's meta-object
            // macro.
            return dynamic_cast<CIPAddressCtrl*>(w) != nullptr;
    }
    // Reached only for a value outside the listed kinds. With no default label, a compiler can
    // warn when a new kind is not handled above.
    return false;
}

// The parameter is the resource number of a dialog.
class EveryTemplate : public ::testing::TestWithParam<int> {};

// The expected values come from the template data itself, so this checks that creation follows the
// data. Whether the data is right is checked by the literal places in
// ControlsSitWhereTheWindowsPlaceThem.
TEST_P(EveryTemplate, CreatesEachNumberedControlAsTheTemplateSays) {
    const vaz::res::DialogTemplate* t = vaz::res::FindDialogTemplate(GetParam());
    ASSERT_NE(t, nullptr);
    CDialog dialog(GetParam());
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.size(), QSize(t->width, t->height));
    for (const vaz::res::ControlTemplate& c : t->controls) {
        // Controls that are never addressed share this number, so a lookup by it could not single
        // one out.
        if (c.id == IDC_STATIC) continue;
        QWidget* w = dialog.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr) << "control " << c.id;
        EXPECT_TRUE(HasKind(w, c.kind)) << "control " << c.id;
        // For a combo box, the height in a Windows dialog template includes the opened list. The
        // closed field is therefore compared with the fixed field height, and every other kind
        // with its own height.
        const bool combo =
            c.kind == ControlKind::ComboDropDown || c.kind == ControlKind::ComboDropList;
        const int height = combo ? vaz::ui::kComboFieldHeight : c.rect.height;
        EXPECT_EQ(w->geometry(), QRect(c.rect.x, c.rect.y, c.rect.width, height))
            << "control " << c.id;
        // The dialog has not been shown, so the test asks whether the control would be visible
        // with it. Only the hidden style bit may make the answer no.
        EXPECT_EQ(w->isVisibleTo(&dialog), (c.style & vaz::res::kHidden) == 0)
            << "control " << c.id;
    }
}

// Each number becomes a test of its own. A new dialog has to be added here to be covered.
INSTANTIATE_TEST_SUITE_P(Windows, EveryTemplate,
                         ::testing::Values(IDD_ABOUTBOX, IDD_VA_ZERIDIVE_DIALOG, IDD_SWITCHER_PANEL,
                                           IDD_PAGE_PIP, IDD_PAGE_INIT, IDD_PAGE_RESO,
                                           IDD_PAGE_SETIP, IDD_PAGE_SRC));

// Places and captions as the windows' descriptions give them.
TEST(DialogTemplates, ControlsSitWhereTheWindowsPlaceThem) {
    struct Case {
        int dialog;
        int control;
        QRect place;
        const char* caption;
    };
    // Places are relative to the dialog: CUT covers x 650 to 717 and y 425 to 489. The group boxes
    // at 5, 5 measuring 310 x 350 leave a margin of 5 px on all sides of the panel's 320 x 360
    // page area. IDC_BTN_F1 + 4 reaches F5 because the function keys are numbered in sequence.
    const Case cases[] = {
        {IDD_VA_ZERIDIVE_DIALOG, IDC_BTN_MIN, {1150, 0, 47, 35}, "min"},
        {IDD_VA_ZERIDIVE_DIALOG, IDC_BTN_CLOSE, {1236, 0, 42, 35}, "close"},
        {IDD_VA_ZERIDIVE_DIALOG, IDC_BTN_SCAN, {580, 55, 138, 50}, "scan"},
        {IDD_VA_ZERIDIVE_DIALOG, IDC_BTN_SET, {2, 690, 25, 30}, "set"},
        {IDD_VA_ZERIDIVE_DIALOG, IDC_STATIC_PANEL_AREA, {20, 110, 1250, 580}, ""},
        {IDD_SWITCHER_PANEL, IDC_BTN_F1 + 4, {318, 50, 57, 58}, "F5"},
        {IDD_SWITCHER_PANEL, IDC_BTN_FTB, {661, 50, 57, 58}, "FTB"},
        {IDD_SWITCHER_PANEL, IDC_BTN_WIPE_L, {495, 147, 50, 50}, "L"},
        {IDD_SWITCHER_PANEL, IDC_BTN_WIPE_D, {440, 197, 50, 50}, "D"},
        {IDD_SWITCHER_PANEL, IDC_BTN_PGM3, {280, 315, 68, 65}, "3"},
        {IDD_SWITCHER_PANEL, IDC_BTN_PVW_BAR, {500, 432, 68, 65}, "BAR"},
        {IDD_SWITCHER_PANEL, IDC_BTN_RATE3, {810, 315, 58, 56}, "RATE3"},
        {IDD_SWITCHER_PANEL, IDC_BTN_CUT, {650, 425, 68, 65}, "CUT"},
        {IDD_SWITCHER_PANEL, IDC_BTN_SYNCHORN, {770, 140, 72, 50}, "SYNCHORN"},
        {IDD_SWITCHER_PANEL, IDC_SLIDER_VOL2, {180, 220, 100, 30}, ""},
        {IDD_SWITCHER_PANEL, IDC_STATIC_VOL1_VALUE, {280, 167, 30, 30}, "100"},
        {IDD_SWITCHER_PANEL, IDC_STATIC_PAGE_AREA, {920, 100, 320, 360}, ""},
        {IDD_PAGE_PIP, IDC_GROUP_PIP, {5, 5, 310, 350}, ""},
        {IDD_PAGE_PIP, IDC_SLIDER_PIP_X, {60, 250, 120, 20}, ""},
        {IDD_PAGE_PIP, IDC_STATIC_PIP_X, {70, 220, 170, 20}, "Horizontal position"},
        // 40 wide, not 30: four digits in our dialog font.
        {IDD_PAGE_PIP, IDC_EDIT_PIP_Y, {190, 310, 40, 20}, ""},
        {IDD_PAGE_SETIP, IDC_BTN_CHANGE, {180, 150, 70, 30}, "change"},
        {IDD_PAGE_INIT, IDC_GROUP_INIT, {5, 5, 310, 350}, ""},
        {IDD_PAGE_SRC, IDC_GROUP_SRC, {5, 5, 310, 350}, ""},
        {IDD_PAGE_RESO, IDC_GROUP_RESO, {5, 5, 310, 350}, ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each row keeps the rows independent of one another.
        CDialog dialog(c.dialog);
        ASSERT_TRUE(dialog.Create(nullptr));
        QWidget* w = dialog.GetDlgItem(c.control);
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(w->geometry(), c.place) << c.control;
        // Controls without text, such as sliders and group boxes with no title, are expected to
        // give an empty string.
        EXPECT_EQ(dialog.GetDlgItemText(c.control), QString::fromUtf8(c.caption)) << c.control;
    }
}

TEST(DialogTemplates, EveryControlOfThePanelExists) {
    CDialog panel(IDD_SWITCHER_PANEL);
    ASSERT_TRUE(panel.Create(nullptr));
    // Relies on the key numbers being consecutive from F1 to AUTO. A number put into this range
    // without a push button on the panel fails here.
    for (int id = IDC_BTN_F1; id <= IDC_BTN_AUTO; ++id) {
        EXPECT_NE(panel.GetDlgItemAs<QPushButton>(id), nullptr) << id;  // the 40 hub-held keys
    }
    // These are checked for existence only, whatever their kind; EveryTemplate compares the kinds.
    for (int id : {IDC_SLIDER_VOL1, IDC_SLIDER_VOL2, IDC_COMBO_CH2, IDC_COMBO_CH1, IDC_STATIC_CH1,
                   IDC_STATIC_CH2, IDC_STATIC_VOL1, IDC_STATIC_VOL2, IDC_STATIC_PAGE_AREA,
                   IDC_STATIC_VOL1_VALUE, IDC_STATIC_VOL2_VALUE, IDC_BTN_SYNCHORN}) {
        EXPECT_NE(panel.GetDlgItem(id), nullptr) << id;
    }
    // The same size as the panel area of the main dialog, 1250 x 580 at 20, 110 in the cases
    // above, so the two have to change together.
    EXPECT_EQ(panel.size(), QSize(1250, 580));
}

}  // namespace
