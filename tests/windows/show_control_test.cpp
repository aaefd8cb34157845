// Show control inside the panel, on the fake network: an OSC command sends
// the frame the panel's key sends, a sync reads the switcher and the panel
// shows what changed, and the command line turns the bridge on.
#include "panel_command_line.h"
#include "show_control_fixture.h"

namespace vaz::windows_test {
namespace {

// The tests send OSC messages from the show controller and look at what leaves for the switcher
// and what the panel then shows. StartBridge() has to come before SendOsc(), which polls the
// bridge and runs the queue, so the effects can be checked right after it. The last two tests need
// no panel: they check how command line arguments become bridge options.
TEST_F(ShowControlTest, AnOscCommandSendsTheFrameOfThePanelsKey) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    MarkRequests();
    SendOsc({"/vaz/pgm", {std::int64_t{3}}});
    SendOsc({"/vaz/wipe", {std::string("d")}});
    SendOsc({"/vaz/cut", {}});
    const auto requests = RequestsSinceMark();
    // Frames are looked for anywhere in the list, so other requests may lie between them. Each is
    // the command byte and its argument, if it has one: source 3 on program gives 80 03, a cut
    // only 83.
    const auto has = [&](const std::string& frame) {
        return std::find(requests.begin(), requests.end(), frame) != requests.end();
    };
    EXPECT_TRUE(has("80 03"));
    EXPECT_TRUE(has("92 29"));
    EXPECT_TRUE(has("83"));
}

TEST_F(ShowControlTest, ASyncShowsWhatChangedOnTheSwitcher) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    // The change is made on the fake switcher alone, so the panel can learn of it only by reading.
    DeviceA().SetState(Sources(4, 9));
    SendOsc({"/vaz/sync", {}});
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_PGM4_RED);
    EXPECT_EQ(Image(IDC_BTN_PVW_BAR), IDB_PVW_BAR_GREEN);
}

TEST_F(ShowControlTest, ASyncWaitsForTheRunningAutoAsFollowingDoes) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    const auto reads = [this](std::size_t mark) {
        std::size_t count = 0;
        for (const auto& sent : SentSince(mark)) count += sent.bytes[16] == devlink::CMD_READ_STATE;
        return count;
    };
    Click(IDC_BTN_AUTO);
    // Marked after the click, so that only reads from the sync onwards count.
    const std::size_t mark = Mark();
    SendOsc({"/vaz/sync", {}});
    // The wait runs the event loop, giving a read that was wrongly started the chance to go out
    // and be counted.
    QTest::qWait(30);
    EXPECT_EQ(reads(mark), 0u) << "a read during the AUTO would show a record it is changing";
    while (panel()->IsTimerRunning(VA_ZERIDIVE_6284::kAutoTimer)) {
        Tick(VA_ZERIDIVE_6284::kAutoTimer);  // to its end
    }
    QTest::qWait(30);
    // Exactly one: the sync was put off until the AUTO ended, neither dropped nor sent twice.
    EXPECT_EQ(reads(mark), 1u);
}

TEST_F(ShowControlTest, NothingIsSentBeforeASwitcherIsChosen) {
    StartBridge();
    const std::size_t mark = Mark();
    SendOsc({"/vaz/cut", {}});
    // Only the switcher's address is checked, because the bridge may still send feedback to the
    // show controller.
    for (const auto& sent : SentSince(mark)) EXPECT_NE(sent.to, kDeviceA);
    EXPECT_TRUE(boxes.empty()) << "no device box for show control";
}

TEST(CommandLine, BridgeOptionsTurnTheBridgeOn) {
    const auto parsed = ParseCommandLine({"--osc-port", "9100", "--feedback=10.0.0.5:12321",
                                          "--tsl", "10.0.0.9:8900", "--follow=700"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const auto& bridging = std::get<CommandLine>(parsed).bridging;
    ASSERT_TRUE(bridging.has_value());
    EXPECT_EQ(bridging->osc_port, 9100);
    EXPECT_EQ(bridging->feedback, (std::vector<net::Endpoint>{{0x0A000005, 12321}}));
    EXPECT_EQ(bridging->tsl, (std::vector<net::Endpoint>{{0x0A000009, 8900}}));
    EXPECT_EQ(bridging->follow_ms, 700u);
    EXPECT_EQ(bridging->web_port, 0) << "no web panel unless asked for";
    // An interval alone is valid but does not turn the bridge on. Were it refused, std::get would
    // throw here.
    EXPECT_FALSE(std::get<CommandLine>(ParseCommandLine({"--follow"})).bridging.has_value());
    for (const QStringList& bad : {QStringList{"--osc-port", "0"}, QStringList{"--feedback", "x"},
                                   QStringList{"--tsl"}, QStringList{"--osc-port=99999"}}) {
        EXPECT_TRUE(std::holds_alternative<CommandLineError>(ParseCommandLine(bad)))
            << bad.join(' ').toStdString();
    }
}

TEST(CommandLine, TheWebPanelForThisRun) {
    const auto parsed =
        ParseCommandLine({"--web-port", "8080", "--web-bind=10.77.0.1", "--web-pin", "4711"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const auto& bridging = std::get<CommandLine>(parsed).bridging;
    ASSERT_TRUE(bridging.has_value()) << "the web panel comes with the bridge";
    EXPECT_EQ(bridging->web_port, 8080);
    EXPECT_EQ(bridging->web_bind, 0x0A4D0001u);
    // The check must exist before the next lines call it.
    ASSERT_TRUE(bridging->web_pin);
    EXPECT_TRUE(bridging->web_pin("4711"));
    EXPECT_FALSE(bridging->web_pin("4712"));
    EXPECT_EQ(bridging->osc_port, bridge::kDefaultOscPort);

    const auto open = std::get<CommandLine>(ParseCommandLine({"--web-port=8080"})).bridging;
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->web_bind, 0u) << "every IPv4 address";
    EXPECT_FALSE(open->web_pin) << "no PIN asked";

    // These cover ports outside 1 to 65535, options without a value, an address or PIN without the
    // web port, and PINs that are empty, hold a space or have 1, 3 or 33 characters.
    for (const QStringList& bad :
         {QStringList{"--web-port", "0"}, QStringList{"--web-port=65536"},
          QStringList{"--web-port"}, QStringList{"--web-bind", "10.77.0.1"},
          QStringList{"--web-pin", "4711"}, QStringList{"--web-port", "8080", "--web-bind", "x"},
          QStringList{"--web-port", "8080", "--web-pin", "47 11"},
          QStringList{"--web-port", "8080", "--web-pin="},
          QStringList{"--web-port", "8080", "--web-pin", "1"},
          QStringList{"--web-port", "8080", "--web-pin", "123"},
          QStringList{"--web-port", "8080", "--web-pin", QString(33, '7')}}) {
        EXPECT_TRUE(std::holds_alternative<CommandLineError>(ParseCommandLine(bad)))
            << bad.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace vaz::windows_test
