// Message maps: clicks, a user's combo choice and slider moves reach the
// mapped handlers with their control numbers; changes made in code to a
// combo box, and text in its field, do not.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <vector>

#include "dialog.h"
#include "resource.h"

namespace {

// A dialog with a small message map records which handlers run, and the tests drive its controls
// by mouse, by keyboard and from code. Buttons and the combo box leave their trace in vectors and
// a counter, while the slider's handler writes its value into a label that the test reads back.
// The fixture creates a new panel for each test, so the records start empty.
class MappedPanel : public CDialog {
  public:
    MappedPanel() : CDialog(IDD_SWITCHER_PANEL) {}
    std::vector<int> clicked;
    std::vector<int> functionKeys;
    int channelChoices = 0;

  protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* combo = GetDlgItemAs<QComboBox>(IDC_COMBO_CH1);
        // The first item added to an empty combo box becomes the current one, so the tests start
        // with "RCA" at index 0.
        for (const char* item : {"RCA", "IN 1", "IN 2"}) combo->addItem(QString::fromLatin1(item));
        return true;
    }
    std::span<const MessageMapEntry> GetMessageMap() const override {
        // The returned span only points at the entries, so the array has to be static to outlive
        // the call.
        static constexpr MessageMapEntry map[] = {
            OnClicked<&MappedPanel::OnCut>(IDC_BTN_CUT),
            OnClicked<&MappedPanel::OnAuto>(IDC_BTN_AUTO),
            OnClickedRange<&MappedPanel::OnFunctionKey>(IDC_BTN_F1, IDC_BTN_F8),
            OnSelChange<&MappedPanel::OnChannel1>(IDC_COMBO_CH1),
            OnCustomDraw<&MappedPanel::OnVolume1Drawn>(IDC_SLIDER_VOL1),
        };
        return map;
    }

  private:
    void OnCut() { clicked.push_back(IDC_BTN_CUT); }
    void OnAuto() { clicked.push_back(IDC_BTN_AUTO); }
    void OnFunctionKey(int id) { functionKeys.push_back(id); }
    void OnChannel1() { ++channelChoices; }
    // The handler gets no value, so it asks the slider for its current one.
    void OnVolume1Drawn() {
        SetDlgItemText(IDC_STATIC_VOL1_VALUE,
                       QString::number(GetDlgItemAs<QSlider>(IDC_SLIDER_VOL1)->value()));
    }
};

class MessageMapTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(panel.Create(nullptr)); }
    MappedPanel panel;
};

TEST_F(MessageMapTest, ClicksReachTheirHandlersWithTheControlNumber) {
    // IDC_BTN_PIP has no entry in the map, so its click must appear in neither list. IDC_BTN_F8 is
    // the last number of the range and shows that the upper end is included.
    for (int id : {IDC_BTN_AUTO, IDC_BTN_CUT, IDC_BTN_F1 + 2, IDC_BTN_F8, IDC_BTN_PIP}) {
        QTest::mouseClick(panel.GetDlgItemAs<QPushButton>(id), Qt::LeftButton);
    }
    EXPECT_EQ(panel.clicked, (std::vector<int>{IDC_BTN_AUTO, IDC_BTN_CUT}));
    EXPECT_EQ(panel.functionKeys, (std::vector<int>{IDC_BTN_F1 + 2, IDC_BTN_F8}));
}

TEST_F(MessageMapTest, OnlyTheUsersComboChoiceReachesTheHandler) {
    auto* combo = panel.GetDlgItemAs<QComboBox>(IDC_COMBO_CH1);
    combo->setCurrentIndex(2);
    combo->setEditText(QStringLiteral("IN 1"));
    EXPECT_EQ(panel.channelChoices, 0);
    // Going back to index 0 gives the Down key a known start: it moves to 1, and the counter
    // reaches 1 from that key press alone.
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(panel.channelChoices, 1);
}

TEST_F(MessageMapTest, TextNamingAnotherEntryIsNoChoiceWhenTheFieldIsLeft) {
    auto* combo = panel.GetDlgItemAs<QComboBox>(IDC_COMBO_CH1);
    combo->setEditText(QStringLiteral("IN 2"));  // the selected entry stays "RCA"
    // What the field signals when it loses focus, as when the list drops down.
    emit combo->lineEdit()->editingFinished();
    EXPECT_EQ(panel.channelChoices, 0);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(MessageMapTest, SliderMovesUpdateTheFollowingLabel) {
    auto* slider = panel.GetDlgItemAs<QSlider>(IDC_SLIDER_VOL1);
    slider->setRange(0, 100);
    // Unlike the combo box, the slider reports a change made in code as well: the label follows to
    // 42 here, and the Right key's single step takes it to 43.
    slider->setValue(42);
    EXPECT_EQ(panel.GetDlgItemText(IDC_STATIC_VOL1_VALUE), QStringLiteral("42"));
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(panel.GetDlgItemText(IDC_STATIC_VOL1_VALUE), QStringLiteral("43"));
}

}  // namespace
