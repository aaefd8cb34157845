// Creating, running and destroying dialogs: child and owned pop-up windows,
// set-up finished before Create returns, modal runs and their end codes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialog.h"
#include "my_group_box.h"
#include "placeholder_pages.h"
#include "resource.h"

namespace {

TEST(DialogLifecycle, ChildPageIsSetUpAndShownInsideItsParentWhenCreateReturns) {
    CDialog panel(IDD_SWITCHER_PANEL);
    ASSERT_TRUE(panel.Create(nullptr));
    Class_switcher_init page;
    ASSERT_TRUE(page.Create(&panel));
    EXPECT_EQ(page.parentWidget(), &panel);
    EXPECT_FALSE(page.isWindow());
    // isVisibleTo asks whether the page would show if the panel did, so the check does not depend
    // on the panel being on screen.
    EXPECT_TRUE(page.isVisibleTo(&panel));
    // OnInitDialog has placed the group box it bound.
    EXPECT_EQ(page.GetDlgItem(IDC_GROUP_INIT)->geometry(), QRect(5, 5, 310, 350));
    EXPECT_FALSE(page.Create(&panel)) << "a window is created once";
}

// A pop-up has a parent and is still a window of its own, unlike the child page above. It also
// stays hidden after Create, so the caller decides when to show it.
TEST(DialogLifecycle, PopUpIsOwnedTitledAndWaitsToBeShown) {
    CDialog owner(IDD_VA_ZERIDIVE_DIALOG);
    ASSERT_TRUE(owner.Create(nullptr));
    CDialog popup(IDD_PAGE_SETIP);
    ASSERT_TRUE(popup.Create(&owner));
    EXPECT_TRUE(popup.isWindow());
    EXPECT_EQ(popup.parentWidget(), &owner);
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("Configure"));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_NE(popup.GetDlgItem(IDC_IPADDRESS_DEVICE), nullptr);
}

TEST(DialogLifecycle, DestroyWindowRemovesControlsAndNestedPagesButKeepsTheObject) {
    CDialog panel(IDD_SWITCHER_PANEL);
    ASSERT_TRUE(panel.Create(nullptr));
    Class_switcher_init page;
    ASSERT_TRUE(page.Create(&panel));
    EXPECT_TRUE(panel.DestroyWindow());
    EXPECT_EQ(panel.GetDlgItem(IDC_BTN_CUT), nullptr);
    // Destroying the panel takes the nested page's window with it, but the page object lives on
    // the stack and can still be asked; its lookups then give null.
    EXPECT_FALSE(page.HasWindow());
    EXPECT_EQ(page.GetDlgItem(IDC_GROUP_INIT), nullptr);
    EXPECT_FALSE(panel.DestroyWindow()) << "nothing left to destroy";
}

// The about box: ended by its OK button, by Esc, or already by its set-up.
class ScriptedAbout : public CDialog {
  public:
    explicit ScriptedAbout(std::function<void(ScriptedAbout&)> script)
        : CDialog(IDD_ABOUTBOX), m_script(std::move(script)) {}

  protected:
    // The script runs inside set-up, after the base class has done its part. It can end the dialog
    // at once or queue an action for later.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        m_script(*this);
        return true;
    }

  private:
    std::function<void(ScriptedAbout&)> m_script;
};

TEST(DialogLifecycle, DoModalReturnsTheEndCode) {
    struct Case {
        const char* name;
        std::function<void(ScriptedAbout&)> script;
        int expected;
    };
    const Case cases[] = {
        {"OK button",
         [](ScriptedAbout& d) {
             // A zero timer fires only when an event loop runs, so the click arrives during the
             // modal run and not during set-up. With the dialog as context, the call is dropped if
             // the dialog is gone first.
             QTimer::singleShot(0, &d, [&d] { d.GetDlgItemAs<QPushButton>(IDOK)->click(); });
         },
         IDOK},
        {"Esc key",
         [](ScriptedAbout& d) {
             QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
         },
         IDCANCEL},
        {"Enter presses the default button",
         [](ScriptedAbout& d) {
             QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Return); });
         },
         IDOK},
        {"ended during set-up", [](ScriptedAbout& d) { d.EndDialog(7); }, 7},
    };
    // Each case gets a fresh dialog. The last one calls EndDialog during set-up, and DoModal must
    // still return its 7, a code that neither OK nor Cancel gives.
    for (const Case& c : cases) {
        ScriptedAbout about(c.script);
        EXPECT_EQ(about.DoModal(), c.expected) << c.name;
        EXPECT_FALSE(about.HasWindow()) << c.name;
    }
}

}  // namespace
