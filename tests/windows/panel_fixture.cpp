/*
 * Drives the hub through real mouse clicks and hand-delivered timer ticks, then reads back what
 * was sent. OpenPanel() comes first: it sets the state before the scan that reads it. It then
 * clears the trace and sets the mark, so neither holds anything from the opening.
 */
#include "panel_fixture.h"

#include "hex.h"

namespace vaz::windows_test {

devlink::SwitcherAllData Sources(std::uint8_t pgm, std::uint8_t pvw) {
    devlink::SwitcherAllData state;
    state.pgmCh = pgm;
    state.pvwCh = pvw;
    return state;
}

void PanelTest::Scan() {
    QTest::mouseClick(hub->GetDlgItemAs<QPushButton>(IDC_BTN_SCAN), Qt::LeftButton);
}

void PanelTest::Choose(int index) {
    ChooseEntry(hub->GetDlgItemAs<QComboBox>(IDC_COMBO_DEVICE), index);
}

VA_ZERIDIVE_6284* PanelTest::OpenPanel(const devlink::SwitcherAllData& state) {
    DeviceA().SetState(state);
    Scan();
    trace.Clear();
    MarkRequests();
    return panel();
}

void PanelTest::Click(int controlId) {
    QTest::mouseClick(panel()->GetDlgItemAs<QPushButton>(controlId), Qt::LeftButton);
}

void PanelTest::Tick(int timerId, int times) {
    // Each tick must find its timer running, so asking for too many fails.
    for (int i = 0; i < times; ++i) ASSERT_TRUE(panel()->DeliverTimerTick(timerId)) << timerId;
}

std::vector<std::string> PanelTest::RequestsSinceMark() const {
    std::vector<std::string> requests;
    for (const auto& sent : SentSince(mark_)) {
        requests.push_back(
            testing_support::ToHex({sent.bytes.data() + 16, sent.bytes.size() - 16 - 3}));
    }
    return requests;
}

}  // namespace vaz::windows_test
