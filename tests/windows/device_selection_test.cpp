// SCANNING, the device list and a fresh panel for every device chosen.
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

using testing_support::kDeviceB;

// Counts over the whole send log since the test began, so expected totals add up from one step to
// the next. Byte 16 is read before the address is compared, so each datagram in the log must be at
// least 17 bytes long.
int StateReadsTo(const net::FakeSystem& network, net::Endpoint device) {
    int reads = 0;
    for (const auto& sent : network.sent()) {
        reads += sent.bytes[16] == devlink::CMD_READ_STATE && sent.to == device;
    }
    return reads;
}

// Reads the combo box anew on each call. The position of an entry in the result is the index that
// Choose() takes.
QStringList Entries(CVA_ZERIDIVEDlg& hub) {
    auto* list = hub.GetDlgItemAs<QComboBox>(IDC_COMBO_DEVICE);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
}

// The device must be silenced before Scan(). The list then holds one placeholder line instead of
// staying empty, and the index stays at -1, so the step that would report a missing panel is not
// reached.
TEST_F(PanelTest, SearchWithoutAnswerListsNoDeviceAndOpensNoPanel) {
    DeviceA().answers_search = false;
    Scan();
    EXPECT_EQ(Entries(*hub), QStringList{"No Device Found"});
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(trace.Count("m_device_index = -1 \n "), 1);
    EXPECT_EQ(trace.Count("m_p_mian_show_dlg is null \n"), 0);
}

TEST_F(PanelTest, SearchOpensThePanelOfTheFirstDeviceFound) {
    devlink::SwitcherAllData state;
    state.pgmCh = 3;
    DeviceA().SetState(state);
    AddSwitcher("CAM2", kDeviceB, 0x42, 0x21);
    Scan();
    EXPECT_EQ(Entries(*hub), (QStringList{"6284_10.77.0.11", "CAM2_10.77.0.12"}));
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    // The same area that the main window reports as its panel rectangle: 1270 - 20 = 1250 wide and
    // 690 - 110 = 580 high.
    EXPECT_EQ(panel()->geometry(), QRect(20, 110, 1250, 580));
    EXPECT_EQ(StateReadsTo(fake, kDeviceA), 1);
    // Program source 3 lights PGM3, and its red image is found by offset from that of PGM1: 3 - 1
    // = 2.
    EXPECT_EQ(Image(IDC_BTN_PGM3), IDB_PGM1_RED + 2);
}

TEST_F(PanelTest, EveryChoiceBuildsAFreshPanelThatReadsItsDevice) {
    devlink::SwitcherAllData a, b;
    a.pgmCh = 1;
    b.pgmCh = 4;
    DeviceA().SetState(a);
    AddSwitcher("CAM2", kDeviceB, 0x42, 0x21, b);
    Scan();
    // The name marks this one panel object. Comparing pointers would not do, because a new panel
    // may be allocated at the address of the deleted one.
    panel()->setObjectName("first panel");

    Choose(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(panel()->objectName(), "first panel");
    EXPECT_EQ(StateReadsTo(fake, kDeviceB), 1);
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_PGM4_RED);
    // The first device had source 1 on air. Its red key must not carry over to the panel of the
    // second, which has source 4 on air.
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_SRC1);

    panel()->setObjectName("second panel");
    Choose(0);
    EXPECT_NE(panel()->objectName(), "second panel");
    // One read came from Scan() opening the first entry, and the second comes from choosing that
    // entry again.
    EXPECT_EQ(StateReadsTo(fake, kDeviceA), 2);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_PGM1_RED);
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_SRC4);
}

// The devices served in the other tests are added as 0x42 with 0x21. The first case here changes
// only the type, the second changes both values.
TEST_F(PanelTest, DevicesThePanelDoesNotServeGetNoPanel) {
    struct Case {
        std::uint8_t type;
        std::uint8_t variant;
    };
    for (const Case c : {Case{0x81, 0x21}, Case{0xA5, 0x20}}) {
        // Drops the odd device of the round before, so that index 1 is the one added next.
        switchers.Truncate(1);
        AddSwitcher("ODD", kDeviceB, c.type, c.variant);
        Scan();
        ASSERT_NE(panel(), nullptr);
        // Scan() has opened the first device by now. Clearing here makes the count below cover
        // Choose(1) alone.
        trace.Clear();
        Choose(1);
        EXPECT_EQ(panel(), nullptr) << std::hex << int(c.type);
        EXPECT_EQ(trace.Count("m_p_mian_show_dlg is null \n"), 1);
        EXPECT_EQ(StateReadsTo(fake, kDeviceB), 0);
    }
}

TEST_F(PanelTest, NoDeviceFoundKeepsThePanelShownBefore) {
    Scan();
    VA_ZERIDIVE_6284* before = panel();
    DeviceA().answers_search = false;
    Scan();
    EXPECT_EQ(panel(), before);
    Choose(0);  // "No Device Found": chosen, but no record behind it
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(Link().chosen_index(), 0);
    // The panel left on screen has no device to talk to any more.
    const std::size_t sent_before = fake.sent().size();
    QTest::mouseClick(before->GetDlgItemAs<QPushButton>(IDC_BTN_CUT), Qt::LeftButton);
    EXPECT_EQ(fake.sent().size(), sent_before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please choose a device");
}

// The first device is lit on purpose, with source 2 on air and PIP on, so that anything left over
// from its panel would show on the panel of the silent one.
TEST_F(PanelTest, PanelStartsUnlitWithItsControlsCleared) {
    devlink::SwitcherAllData lit;
    lit.pgmCh = 2;
    lit.PIP_State = 1;
    DeviceA().SetState(lit);
    AddSwitcher("OFF", kDeviceB, 0x42, 0x21).answers_state = false;  // never answers
    Scan();
    Choose(1);
    // A panel on a silent device shows the cleared record.
    EXPECT_EQ(trace.Count("wait time over \n"), 1);
    // Relies on the control ids from PGM1 to PVW_BAR being consecutive. The image looked for is
    // the red PGM2, which the first device had lit.
    for (int id = IDC_BTN_PGM1; id <= IDC_BTN_PVW_BAR; ++id) {
        EXPECT_NE(Image(id), IDB_PGM1_RED + 1) << id;
    }
    EXPECT_EQ(Image(IDC_BTN_PIP), IDB_PIP);
    EXPECT_EQ(Image(IDC_BTN_CUT), IDB_CUT);
    EXPECT_EQ(panel()->channel_list(1)->currentText(), "MIC2");
    EXPECT_FALSE(panel()->channel_list(1)->isEnabled());
    EXPECT_EQ(panel()->volume_slider(1)->value(), 0);
    EXPECT_EQ(Lamps().pageShown, 0);
    EXPECT_NE(ShownPage<Class_switcher_init>(), nullptr);
}

}  // namespace
}  // namespace vaz::windows_test
