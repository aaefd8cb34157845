// The message pre-filter: a page inside the panel is asked first, then the
// panel; the first that consumes an event stops it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "dialog.h"
#include "resource.h"

namespace {

// Two dialogs, a panel and a page created inside it, write every key press and left button release
// they are shown into one common log. The tests send input to a control with QTest and then read
// from the log which dialogs were asked, in what order, and with what target and key. The
// consumeKeys switch lets either dialog stop a key, and the text of the field tells whether the
// key still arrived.
struct Seen {
    std::string dialog;
    QWidget* target;
    unsigned message;
    int key;
};

class RecordingDialog : public CDialog {
  public:
    RecordingDialog(int templateId, std::string name, std::vector<Seen>& log)
        : CDialog(templateId), m_name(std::move(name)), m_log(log) {}
    bool consumeKeys = false;

    bool PreTranslateMessage(WindowMessage* pMsg) override {
        // Other messages pass without a record. As key releases are among them, one keyClick
        // leaves one entry per dialog.
        if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_LBUTTONUP) return false;
        m_log.push_back({m_name, pMsg->hwnd, pMsg->message, pMsg->wParam});
        // The entry is written before the decision, so a dialog that consumes a key still appears
        // in the order. Mouse releases are never consumed.
        return pMsg->message == WM_KEYDOWN && consumeKeys;
    }

  private:
    std::string m_name;
    std::vector<Seen>& m_log;
};

class PreTranslateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(panel.Create(nullptr));
        // The panel must exist first, as it is the page's parent.
        ASSERT_TRUE(page.Create(&panel));
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const Seen& s : log) names.push_back(s.dialog);
        return names;
    }
    QLineEdit* PageField() const {
        // An editable combo box takes its typing in an inner line edit, and that is the widget the
        // messages name as their target.
        return page.GetDlgItemAs<QComboBox>(IDC_COMBO_PIP_BOR_EN)->lineEdit();
    }

    // Both dialogs keep a reference to this log, so it is declared before them: it is built first
    // and destroyed last.
    std::vector<Seen> log;
    RecordingDialog panel{IDD_SWITCHER_PANEL, "panel", log};
    RecordingDialog page{IDD_PAGE_PIP, "page", log};
};

TEST_F(PreTranslateTest, KeyGoesToThePageThenThePanelUntilOneConsumesIt) {
    struct Case {
        const char* name;
        bool pageConsumes;
        bool panelConsumes;
        std::vector<std::string> order;
        QString textAfter;  // what the key did in the field
    };
    const Case cases[] = {
        {"nobody consumes", false, false, {"page", "panel"}, QStringLiteral("x")},
        {"page consumes", true, false, {"page"}, QString()},
        {"panel consumes", false, true, {"page", "panel"}, QString()},
    };
    for (const Case& c : cases) {
        log.clear();
        // The first case leaves an "x" in the field, which would otherwise be taken for the result
        // of the next.
        PageField()->clear();
        page.consumeKeys = c.pageConsumes;
        panel.consumeKeys = c.panelConsumes;
        QTest::keyClick(PageField(), Qt::Key_X);
        EXPECT_EQ(Order(), c.order) << c.name;
        EXPECT_EQ(PageField()->text(), c.textAfter) << c.name;
        for (const Seen& s : log) {
            EXPECT_EQ(s.target, PageField()) << c.name;
            // The message carries the key's code, a capital 'X', although the text typed into the
            // field is a small "x".
            EXPECT_EQ(s.key, 'X') << c.name;
        }
    }
}

TEST_F(PreTranslateTest, AnIgnoredKeyIsSeenOncePerDialogWhileQtOffersItToTheParents) {
    // A label ignores Esc; Qt offers it to the page and the panel as well.
    QLabel* label = page.GetDlgItemAs<QLabel>(IDC_STATIC_PIP_TITLE);
    QTest::keyPress(label, Qt::Key_Escape);
    EXPECT_EQ(Order(), (std::vector<std::string>{"page", "panel"}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().key, VK_ESCAPE);
}

TEST_F(PreTranslateTest, PanelControlsAreNotShownToThePage) {
    auto* slider = panel.GetDlgItemAs<QSlider>(IDC_SLIDER_VOL1);
    QTest::mouseClick(slider, Qt::LeftButton);
    // The slider belongs to the panel and not to the page, so the page must be missing from the
    // log even though it was created later.
    ASSERT_EQ(Order(), std::vector<std::string>{"panel"});
    EXPECT_EQ(log.front().message, WM_LBUTTONUP);
    EXPECT_EQ(log.front().target, slider);
}

TEST_F(PreTranslateTest, AClickOnADisabledControlIsOneOnTheWindowBeneath) {
    auto* slider = panel.GetDlgItemAs<QSlider>(IDC_SLIDER_VOL2);
    slider->setEnabled(false);
    QTest::mouseClick(slider, Qt::LeftButton);
    ASSERT_FALSE(log.empty());
    // The number of entries is left open; what matters is that none names the page or the slider.
    for (const Seen& s : log) {
        EXPECT_EQ(s.dialog, "panel");
        EXPECT_EQ(s.message, WM_LBUTTONUP);
        EXPECT_EQ(s.target, &panel) << "a release named the disabled slider";
    }
}

TEST_F(PreTranslateTest, APageCreatedLaterStillHasItsOwnFilter) {
    RecordingDialog late(IDD_PAGE_RESO, "late", log);
    ASSERT_TRUE(late.Create(&panel));
    QTest::keyClick(late.GetDlgItemAs<QComboBox>(IDC_COMBO_RESO)->lineEdit(), Qt::Key_1);
    // The fixture's own page is open as well but does not contain the field, so it is not asked.
    EXPECT_EQ(Order(), (std::vector<std::string>{"late", "panel"}));
}

}  // namespace
