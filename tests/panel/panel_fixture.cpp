/*
 * Runs the real main window on a fake network and drives it with clicks and timer ticks. The
 * responder looks through the switchers at the moment a datagram is sent, so a test may fill or
 * change them up to then. OpenPanel scans for one switcher, then clears the trace and sets the
 * mark, so a test sees only what follows.
 */
#include "panel_fixture.h"

#include "hex.h"

namespace panel_test {

void PanelTest::SetUp() {
    previous_boxes_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        // Recording the request and answering at once keeps a message box from blocking the test.
        boxes.push_back(request);
        return IDOK;
    });
    system.SetResponder([this](const net::FakeSystem::SentDatagram& sent) {
        const std::uint8_t code = sent.bytes[16];
        for (const FakeSwitcher& s : switchers) {
            // Every switcher answers a search, whatever its destination; a state read is answered
            // only by the one addressed.
            if (code == devlink::CMD_SEARCH) {
                system.DeliverIn(5, s.address,
                                 testing_support::SearchAnswer(s.name, s.devType, 1, s.devVariant));
            } else if (code == devlink::CMD_READ_STATE && sent.to == s.address && s.answers_state) {
                system.DeliverIn(3, s.address, testing_support::StateReply(s.state));
            }
        }
    });
    hub = std::make_unique<CVA_ZERIDIVEDlg>(system);
    hub->Create(nullptr);
    hub->show();
}

void PanelTest::TearDown() {
    // The window goes first, while the message box handler it may use is still installed.
    hub.reset();
    m_p_glo_main_set_or_get_dlg = nullptr;
    SetMessageBoxHandler(previous_boxes_);
}

void PanelTest::Scan() {
    QTest::mouseClick(hub->GetDlgItemAs<QPushButton>(IDC_BTN_SCAN), Qt::LeftButton);
}

void PanelTest::Choose(int index) {
    auto* list = hub->GetDlgItemAs<QComboBox>(IDC_COMBO_DEVICE);
    list->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit list->activated(index);
}

VA_ZERIDIVE_6284* PanelTest::OpenPanel(const devlink::SwitcherAllData& state) {
    switchers = {{"CAM1", testing_support::kDeviceA, 0x42, 0x21, state, true}};
    Scan();
    trace.Clear();
    Mark();
    return panel();
}

void PanelTest::Click(int controlId) {
    QTest::mouseClick(panel()->GetDlgItemAs<QPushButton>(controlId), Qt::LeftButton);
}

void PanelTest::Tick(int timerId, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(panel()->DeliverTimerTick(timerId)) << timerId;
}

std::vector<std::string> PanelTest::RequestsSinceMark() const {
    std::vector<std::string> requests;
    for (std::size_t i = mark_; i < system.sent().size(); ++i) {
        const auto& bytes = system.sent()[i].bytes;
        // Drops 16 leading and 3 trailing bytes, so a 20-byte request gives one byte in hex.
        requests.push_back(testing_support::ToHex({bytes.data() + 16, bytes.size() - 16 - 3}));
    }
    return requests;
}

}  // namespace panel_test
