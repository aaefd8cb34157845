/*
 * Puts a real main window on the fake network and takes it down again. SetUp diverts message boxes
 * into a list and adds device A before it creates the window; TearDown destroys the window before
 * it gives back the earlier handler, so boxes raised while closing are still recorded.
 */
#include "window_fixture.h"

#include <QAbstractButton>

namespace vaz::windows_test {

void HubFixture::SetUp() {
    previous_handler_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    switchers.Add({kDeviceAName, kDeviceA, {kDeviceAType, kDeviceAId, 0x00}});
    hub = std::make_unique<CVA_ZERIDIVEDlg>(fake, EventLoopSystem::Waits::kPostedEvents);
    ASSERT_TRUE(hub->Create(nullptr));
    hub->show();
}

void HubFixture::TearDown() {
    hub.reset();
    SetMessageBoxHandler(std::move(previous_handler_));
}

testing_support::FakeSwitcher& HubFixture::AddSwitcher(const std::string& name,
                                                       net::Endpoint address, std::uint8_t devType,
                                                       std::uint8_t devVariant,
                                                       const devlink::SwitcherAllData& state) {
    return switchers.Add({name, address, {devType, kDeviceAId, devVariant}, state});
}

void HubFixture::SearchDeviceA() {
    hub->GetDlgItemAs<QAbstractButton>(IDC_BTN_SCAN)->click();
    ASSERT_EQ(Link().device_count(), 1);
    ASSERT_NE(Panel(), nullptr);
}

std::vector<net::FakeSystem::SentDatagram> HubFixture::SentSince(std::size_t mark) const {
    const auto& sent = fake.sent();
    // A mark beyond the end is cut to the size: mark 5 with 3 sent gives an empty list, not an
    // invalid range.
    return {sent.begin() + static_cast<std::ptrdiff_t>(std::min(mark, sent.size())), sent.end()};
}

void HubFixture::ChooseEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit combo->activated(index);
}

}  // namespace vaz::windows_test
