// The real main window on the fake network, for tests of the windows:
// device A (10.77.0.11, type 0x42, id 7), a fake switcher, answers the search,
// the state read and acknowledged commands; trace lines and message boxes are
// recorded instead of printed or shown.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "link/switcher_state.h"
#include "link_harness.h"
#include "main_window.h"
#include "message_box.h"
#include "net/fake_system.h"
#include "panel.h"
#include "session_test_access.h"

namespace vaz::windows_test {

inline constexpr net::Endpoint kDeviceA = testing_support::kDeviceA;
inline constexpr std::uint8_t kDeviceAType = 0x42;
inline constexpr std::uint8_t kDeviceAId = 0x07;
inline constexpr const char* kDeviceAName = "6284";

// A main window, shown, with no device found yet.
class HubFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Presses SCANNING; device A answers, and the panel opens for it with the
    // state DeviceA() holds.
    void SearchDeviceA();

    testing_support::FakeSwitcher& DeviceA() { return switchers.at(0); }
    // Another switcher on the network, answering after device A.
    testing_support::FakeSwitcher& AddSwitcher(const std::string& name, net::Endpoint address,
                                               std::uint8_t devType, std::uint8_t devVariant,
                                               const devlink::SwitcherAllData& state = {});

    // Device A answers every later request with this code: status and the
    // value bytes 18 and 19.
    void AnswerAcks(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                    std::uint8_t high = 0) {
        DeviceA().AnswerAcks(code, status, low, high);
    }
    // Device A acknowledges every later request with this code with status 0
    // and the value it was sent.
    void EchoAcks(std::uint8_t code) { DeviceA().EchoAcks(code); }
    // Device A leaves requests with this code unanswered.
    void StopAnswering(std::uint8_t code) { DeviceA().StopAnswering(code); }

    // What the fake network carried from a mark (Mark() before the action).
    std::size_t Mark() const { return fake.sent().size(); }
    std::vector<net::FakeSystem::SentDatagram> SentSince(std::size_t mark) const;

    // Runs what waits in the session's queue, as the event loop would at
    // its next quiet moments.
    void RunQueue() {
        while (hub->session().RunNext()) {
        }
    }

    // The user chooses an entry of a list (as the list notifies a choice).
    static void ChooseEntry(QComboBox* combo, int index);

    VA_ZERIDIVE_6284* Panel() const { return hub->panel(); }
    devlink::DeviceLink& Link() const { return session::SessionTestAccess::Link(hub->session()); }
    const LampState& Lamps() const { return hub->panel_state().m_lamp_state; }
    // The page of this class in the panel's page area, or null.
    template <class Page>
    Page* ShownPage() const {
        return Panel() ? dynamic_cast<Page*>(Panel()->page()) : nullptr;
    }
    // A page of this kind created afresh from the state record, even when one
    // is shown already.
    template <class Page>
    Page* ShowFreshPage(PageKind kind) {
        Panel()->ShowPage(VA_ZERIDIVE_6284::kPlaceholderPage);
        Panel()->ShowPage(kind);
        return ShownPage<Page>();
    }

    net::FakeSystem fake;
    testing_support::FakeSwitchers switchers{fake};
    testing_support::TraceCapture trace;
    std::vector<MessageBoxRequest> boxes;
    std::unique_ptr<CVA_ZERIDIVEDlg> hub;

  private:
    MessageBoxHandler previous_handler_;
};

// A main window with device A found and its panel open.
class DeviceFixture : public HubFixture {
  protected:
    void SetUp() override {
        HubFixture::SetUp();
        SearchDeviceA();
    }
};

}  // namespace vaz::windows_test
