// The panel following its switcher on a lossy fake network: a lost take is
// sent again or told beside the version, and show control's feedback and
// tally show only what a read confirmed.
#include "bridge/osc_message.h"
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

using bridge::OscMessage;

constexpr net::Endpoint kShowController{0x0A4D0063, 53000};  // 10.77.0.99

class ConfirmedTakesTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        OpenPanel(Sources(1, 2));
        hub->SetFollow(true, 1000);
    }
    void TearDown() override {
        hub->SetFollow(false, 1000);
        PanelTest::TearDown();
    }
    // Requests with this code never reach the switcher.
    void LoseAll(std::uint8_t code) {
        switchers.loses_request = [code](const net::FakeSystem::SentDatagram& sent) {
            return sent.bytes.size() > devlink::kCodeOffset &&
                   sent.bytes[devlink::kCodeOffset] == code;
        };
    }
    std::vector<OscMessage> FeedbackSince(std::size_t mark) const {
        std::vector<OscMessage> messages;
        for (const auto& sent : SentSince(mark)) {
            if (sent.to != kShowController) continue;
            messages.push_back(std::get<OscMessage>(bridge::DecodeOscMessage(sent.bytes)));
        }
        return messages;
    }
    static bool Has(const std::vector<OscMessage>& messages, const OscMessage& message) {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
};

TEST_F(ConfirmedTakesTest, ALostTakeIsSentAgainAndTheLampsEndOnTheSwitchersState) {
    int lost = 0;
    switchers.loses_request = [&lost](const net::FakeSystem::SentDatagram& sent) {
        return sent.bytes[devlink::kCodeOffset] == devlink::CMD_PGM && lost++ == 0;
    };
    Click(IDC_BTN_PGM3);
    RunQueue();
    EXPECT_EQ(RequestsSinceMark(), (std::vector<std::string>{"80 03", "49", "80 03", "49"}));
    EXPECT_EQ(DeviceA().state().pgmCh, 3);
    EXPECT_EQ(Image(IDC_BTN_PGM3), IDB_PGM1_RED + 2);
    EXPECT_FALSE(hub->unconfirmed().has_value());
}

TEST_F(ConfirmedTakesTest, ATakeThatCannotBeConfirmedIsToldBesideTheVersion) {
    LoseAll(devlink::CMD_FTB);
    Click(IDC_BTN_FTB);
    RunQueue();
    ASSERT_TRUE(hub->unconfirmed().has_value());
    EXPECT_EQ(*hub->unconfirmed(), "FTB not confirmed");
    EXPECT_EQ(trace.Count("confirm: FTB not confirmed \n"), 1);
    const std::vector<std::string> requests = RequestsSinceMark();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "85"), 1)
        << "a toggle is never sent twice";

    switchers.loses_request = nullptr;
    Click(IDC_BTN_PGM4);
    RunQueue();
    EXPECT_FALSE(hub->unconfirmed().has_value()) << "a later take confirmed clears it";
}

// The switcher takes and answers nothing for a while: the key clicked meanwhile
// stays lit and told. Once it answers again, the lamps show what it holds,
// not the take that never happened, and the warning goes with that read.
TEST_F(ConfirmedTakesTest, AfterAnOutageTheLampsShowTheSwitcherNotATakeThatNeverHappened) {
    DeviceA().answers_state = false;
    LoseAll(devlink::CMD_PGM);
    Click(IDC_BTN_PGM2);
    RunQueue();
    EXPECT_EQ(Image(IDC_BTN_PGM2), IDB_PGM1_RED + 1);
    ASSERT_TRUE(hub->unconfirmed().has_value());
    EXPECT_EQ(*hub->unconfirmed(), "PGM 2 not confirmed");

    DeviceA().answers_state = true;
    switchers.loses_request = nullptr;
    hub->follower().FollowOnce();
    RunQueue();
    EXPECT_EQ(DeviceA().state().pgmCh, 1);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_PGM1_RED);
    EXPECT_NE(Image(IDC_BTN_PGM2), IDB_PGM1_RED + 1);
    EXPECT_FALSE(hub->unconfirmed().has_value());
}

// Show control that cannot have its port says so in a box and beside the
// version, and a later start that works clears it.
TEST_F(ConfirmedTakesTest, ShowControlThatCannotStartSaysSoOnScreen) {
    bridge::BridgeOptions options;
    options.osc_port = 9000;
    fake.fail_bind = true;
    EXPECT_FALSE(hub->SetShowControl(options));
    fake.fail_bind = false;
    ASSERT_TRUE(hub->show_control_failed().has_value());
    EXPECT_EQ(*hub->show_control_failed(), "show control off: UDP port 9000 could not be had");
    boxes.clear();
    hub->TellShowControlFailed();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Err");
    EXPECT_TRUE(boxes[0].text.contains("UDP port 9000")) << boxes[0].text.toStdString();

    EXPECT_TRUE(hub->SetShowControl(options));
    EXPECT_FALSE(hub->show_control_failed().has_value());
    boxes.clear();
    hub->TellShowControlFailed();
    EXPECT_TRUE(boxes.empty());
    hub->SetShowControl(std::nullopt);
}

TEST_F(ConfirmedTakesTest, ShowControlIsFedOnlyWhatAReadConfirmed) {
    bridge::BridgeOptions options;
    options.feedback = {kShowController};
    ASSERT_TRUE(hub->SetShowControl(options));
    RunQueue();
    LoseAll(devlink::CMD_STILL);
    const std::size_t mark = Mark();
    Click(IDC_BTN_STILL);
    RunQueue();
    const auto feedback = FeedbackSince(mark);
    EXPECT_FALSE(Has(feedback, {"/vaz/still", {std::int64_t{1}}}));
    EXPECT_TRUE(Has(feedback, {"/vaz/unconfirmed", {std::string("/vaz/still")}}));

    switchers.loses_request = nullptr;
    DeviceA().answers_state = false;  // silent from now on
    const std::size_t silent = Mark();
    Click(IDC_BTN_PGM4);
    RunQueue();
    const auto while_silent = FeedbackSince(silent);
    EXPECT_FALSE(Has(while_silent, {"/vaz/pgm", {std::int64_t{4}}}));
    EXPECT_TRUE(
        Has(while_silent, {"/vaz/unconfirmed", {std::string("/vaz/pgm"), std::int64_t{4}}}));
    hub->SetShowControl(std::nullopt);
}

}  // namespace
}  // namespace vaz::windows_test
