#include "window_fixture.h"

#include <QAbstractButton>

#include "link/command_catalogue.h"
#include "link/frame.h"

namespace vaz::windows_test {
namespace {

constexpr std::uint64_t kAnswerDelayMs = 1;
constexpr std::uint8_t kSearchVariant = 0x00;

}  // namespace

void HubFixture::SetUp() {
    previous_handler_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    fake.SetResponder([this](const net::FakeSystem::SentDatagram& request) { Respond(request); });
    hub = std::make_unique<CVA_ZERIDIVEDlg>(fake);
    ASSERT_TRUE(hub->Create(nullptr));
    hub->show();
}

void HubFixture::TearDown() {
    hub.reset();
    m_p_glo_main_set_or_get_dlg = nullptr;
    SetMessageBoxHandler(std::move(previous_handler_));
}

void HubFixture::SearchDeviceA() {
    hub->GetDlgItemAs<QAbstractButton>(IDC_BTN_SCAN)->click();
    ASSERT_EQ(hub->m_device_count, 1);
    ASSERT_NE(Panel(), nullptr);
}

void HubFixture::AnswerAcks(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                            std::uint8_t high) {
    answers_[code] = {false, status, low, high};
}

void HubFixture::EchoAcks(std::uint8_t code) {
    answers_[code] = {true};
}

void HubFixture::StopAnswering(std::uint8_t code) {
    answers_.erase(code);
}

std::vector<net::FakeSystem::SentDatagram> HubFixture::SentSince(std::size_t mark) const {
    const auto& sent = fake.sent();
    return {sent.begin() + static_cast<std::ptrdiff_t>(std::min(mark, sent.size())), sent.end()};
}

void HubFixture::ChooseEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void HubFixture::Respond(const net::FakeSystem::SentDatagram& request) {
    const std::vector<std::uint8_t>& bytes = request.bytes;
    if (bytes.size() <= devlink::kCodeOffset) return;
    const std::uint8_t code = bytes[devlink::kCodeOffset];
    if (code == devlink::CMD_SEARCH) {
        if (device_a_present) {
            fake.DeliverIn(kAnswerDelayMs, kDeviceA,
                           testing_support::SearchAnswer(kDeviceAName, kDeviceAType, kDeviceAId,
                                                         kSearchVariant));
        }
        for (const OtherSwitcher& other : other_switchers) {
            fake.DeliverIn(kAnswerDelayMs, other.address,
                           testing_support::SearchAnswer(other.name, other.devType, kDeviceAId,
                                                         other.devVariant));
        }
        return;
    }
    if (code == devlink::CMD_READ_STATE) {
        if (request.to == kDeviceA && device_a_answers_state) {
            fake.DeliverIn(kAnswerDelayMs, kDeviceA, testing_support::StateReply(device_state));
        }
        for (const OtherSwitcher& other : other_switchers) {
            if (request.to == other.address && other.answers_state) {
                fake.DeliverIn(kAnswerDelayMs, other.address,
                               testing_support::StateReply(other.state));
            }
        }
        return;
    }
    const auto scripted = answers_.find(code);
    if (scripted == answers_.end()) return;
    Answer answer = scripted->second;
    if (answer.echo) {
        // The payload follows the code; a 22-byte request carries two bytes.
        const std::size_t payload = devlink::kCodeOffset + 1;
        answer.low = bytes.size() > payload + 3 ? bytes[payload] : 0;
        answer.high = bytes.size() > payload + 4 ? bytes[payload + 1] : 0;
    }
    fake.DeliverIn(kAnswerDelayMs, kDeviceA,
                   testing_support::AckDatagram(code, answer.status, answer.low, answer.high));
}

}  // namespace vaz::windows_test
