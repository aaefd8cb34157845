// One action, one truth, whichever way it came: the panel's key, vaz-ctl's
// words and an OSC message send the same frame; an OSC message changes the
// panel exactly as the click does; a click reaches feedback and tally the
// moment its frame has left; and the operator goes before show control.
#include <QMouseEvent>
#include <QSlider>
#include <functional>

#include "bridge/osc_message.h"
#include "cli/device_commands.h"
#include "hex.h"
#include "link/frame.h"
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

using bridge::OscMessage;

// Takes one operator action at a time through three routes and compares the results. VazCtlFrame
// builds its bytes from the command table and sends nothing, while a key click and SendOsc both
// end as datagrams on the fake network, where FramesSince picks out those for the switcher.
// SendOsc reaches into the hub's show control, so StartBridge has to come first, and a mark must
// be taken before an action for its frames to be told from earlier ones. The later tests add the
// timing and the queue order that a comparison of bytes would miss.
constexpr net::Endpoint kShowController{0x0A4D0063, 53000};  // 10.77.0.99
constexpr net::Endpoint kTally{0x0A4D0064, 8900};            // 10.77.0.100

// One action in its three forms with the frame they must share. The first of the words is the
// command's name and the rest are its arguments in order; the frame is compared as text, so its
// upper case and single spaces matter.
struct Route {
    const char* name;
    // A function and not a control id, because the volume row drags and releases a slider instead
    // of clicking a key.
    std::function<void(VA_ZERIDIVE_6284*)> key;
    std::vector<std::string> words;  // vaz-ctl's command and arguments
    OscMessage osc;
    const char* frame;  // from the code to the checksum
};

class OperatorRoutesTest : public PanelTest {
  protected:
    void StartBridge() {
        bridge::BridgeOptions options;
        options.feedback = {kShowController};
        options.tsl = {kTally};
        ASSERT_TRUE(hub->SetShowControl(options));
        RunQueue();  // the bridge's first read: feedback starts from it
    }
    // Needs a started bridge. The datagram is handed to the fake first, PollOsc then takes it in
    // without waiting for a timer, and RunQueue lets the resulting request go out before the
    // caller looks at frames or lamps.
    void SendOsc(const OscMessage& message) {
        fake.DeliverTo(0, kShowController, bridge::kDefaultOscPort,
                       bridge::EncodeOscMessage(message));
        hub->show_control()->PollOsc();
        RunQueue();
    }
    // What every key of the panel shows, and the key states behind them.
    std::vector<int> PanelLooks() {
        // Everything goes into one list in a fixed order, so two panels compare with a single
        // EXPECT_EQ. A new entry must be added for both sides alike, which happens by itself as
        // both call this method.
        std::vector<int> looks;
        // Counts on the control ids from F1 to AUTO being consecutive.
        for (int id = IDC_BTN_F1; id <= IDC_BTN_AUTO; ++id) looks.push_back(Image(id));
        const PanelState& state = hub->panel_state();
        for (const KeyState key : {state.ftbKey, state.pipKey, state.stillKey}) {
            looks.push_back(static_cast<int>(key));
        }
        looks.push_back(static_cast<int>(state.audioLamp));
        looks.push_back(panel()->volume_slider(1)->value());
        looks.push_back(state.m_lamp_state.pageShown);
        looks.push_back(state.m_lamp_state.autoLamp);
        return looks;
    }
    // The frame vaz-ctl sends for these words, from the code to the checksum.
    static std::string VazCtlFrame(const std::vector<std::string>& words) {
        // Looks the command up by its first word, parses the others and lets the command build the
        // request. For "wipe d" the parsed "d" becomes the payload 29 behind the code 92, which
        // gives "92 29". A failure returns a sentence instead of hex, so it shows up as readable
        // text in the failed comparison.
        for (const cli::DeviceCommand& command : cli::DeviceCommands()) {
            if (words[0] != command.name) continue;
            std::vector<std::uint32_t> values;
            for (std::size_t i = 0; i < command.arguments.size(); ++i) {
                // Argument i stands at word i + 1, after the name. A missing word makes at()
                // throw, and words beyond the command's arguments are not looked at.
                const auto value = command.arguments[i].parse(words.at(i + 1));
                if (!value) return "bad argument " + words.at(i + 1);
                values.push_back(*value);
            }
            const cli::DeviceRequest request = command.request(values);
            std::vector<std::uint8_t> bytes{request.code};
            bytes.insert(bytes.end(), request.payload.begin(), request.payload.end());
            return testing_support::ToHex(bytes);
        }
        return "no such command";
    }
    // The requests to the switcher since the mark, from the code to the
    // checksum; feedback and tally are not among them.
    std::vector<std::string> FramesSince(std::size_t mark) const {
        std::vector<std::string> frames;
        for (const auto& sent : SentSince(mark)) {
            if (sent.to != kDeviceA) continue;
            // Skips the 16 bytes before the code and leaves out the 3 of the checksum: a 21-byte
            // frame gives 21 - 16 - 3 = 2 bytes, such as "80 03". A datagram to the switcher must
            // therefore have at least 19 bytes, or the unsigned length would wrap.
            frames.push_back(
                testing_support::ToHex({sent.bytes.data() + 16, sent.bytes.size() - 16 - 3}));
        }
        return frames;
    }
    // Ticks a started transition to its end and does nothing when none runs. Without it the
    // transition would carry over into the next route, where it can refuse a second auto and hold
    // back the rate lamps.
    void EndAnyAuto() {
        while (panel()->IsTimerRunning(VA_ZERIDIVE_6284::kAutoTimer)) {
            Tick(VA_ZERIDIVE_6284::kAutoTimer);
        }
    }
};

std::function<void(VA_ZERIDIVE_6284*)> Key(int id) {
    // Captures the id alone and is given the panel when called, so the table of routes can outlive
    // any panel a test opens.
    return [id](VA_ZERIDIVE_6284* panel) {
        QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(id), Qt::LeftButton);
    };
}

const std::vector<Route>& Routes() {
    // Built on first use and then shared by the tests. The numbers in a frame need not be those
    // the operator names: rate 2 goes out as 01, whereas volume 40 is simply 28 in hex. The PIP
    // row says "on" outright in its words and its OSC value, while its key gets there by toggling
    // from off.
    static const std::vector<Route> routes = {
        {"PGM 3", Key(IDC_BTN_PGM3), {"pgm", "3"}, {"/vaz/pgm", {std::int64_t{3}}}, "80 03"},
        {"PVW BAR",
         Key(IDC_BTN_PVW_BAR),
         {"pvw", "bar"},
         {"/vaz/pvw", {std::string("bar")}},
         "81 09"},
        {"CUT", Key(IDC_BTN_CUT), {"cut"}, {"/vaz/cut", {}}, "83"},
        {"AUTO", Key(IDC_BTN_AUTO), {"auto"}, {"/vaz/auto", {}}, "84"},
        {"FTB", Key(IDC_BTN_FTB), {"ftb"}, {"/vaz/ftb", {}}, "85"},
        {"STILL", Key(IDC_BTN_STILL), {"still"}, {"/vaz/still", {}}, "CD"},
        {"PIP on", Key(IDC_BTN_PIP), {"pip", "on"}, {"/vaz/pip", {std::int64_t{1}}}, "86 01"},
        {"MIX",
         Key(IDC_BTN_TRANS_MIX),
         {"transition", "mix"},
         {"/vaz/transition", {std::string("mix")}},
         "8D"},
        {"FADE",
         Key(IDC_BTN_FADE),
         {"transition", "fade"},
         {"/vaz/transition", {std::string("fade")}},
         "8E"},
        {"wipe down",
         Key(IDC_BTN_WIPE_D),
         {"wipe", "d"},
         {"/vaz/wipe", {std::string("d")}},
         "92 29"},
        {"rate 2", Key(IDC_BTN_RATE2), {"rate", "2"}, {"/vaz/rate", {std::int64_t{2}}}, "B1 01"},
        {"audio MIX",
         Key(IDC_BTN_AUDIO_MIX),
         {"audio", "mix"},
         {"/vaz/audio", {std::string("mix")}},
         "CB"},
        {"audio AFV",
         Key(IDC_BTN_AFV),
         {"audio", "afv"},
         {"/vaz/audio", {std::string("afv")}},
         "CC"},
        {"volume 1 at 40",
         [](VA_ZERIDIVE_6284* panel) {
             QSlider* slider = panel->volume_slider(1);
             // Moving the slider sends nothing yet; the release below sends the position it has
             // reached.
             slider->setValue(40);  // dragged there, then let go
             QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
         },
         {"volume", "1", "40"},
         {"/vaz/volume", {std::int64_t{1}, std::int64_t{40}}},
         "CE 28"},
        {"F2", Key(IDC_BTN_F1 + 1), {"f2"}, {"/vaz/f2", {}}, "D0"},
        {"F3", Key(IDC_BTN_F1 + 2), {"f3"}, {"/vaz/f3", {}}, "22"},
    };
    return routes;
}

TEST_F(OperatorRoutesTest, AKeyVazCtlAndOscSendTheSameFrame) {
    // One panel serves the whole table, so a row starts from whatever the rows before it left
    // behind.
    OpenPanel(Sources(1, 2));
    StartBridge();
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.name);
        EXPECT_EQ(VazCtlFrame(route.words), route.frame);
        std::size_t mark = Mark();
        route.key(panel());
        EXPECT_EQ(FramesSince(mark), std::vector<std::string>{route.frame});
        EndAnyAuto();
        // A fresh mark, or the key's frame would be counted again with the message's.
        mark = Mark();
        SendOsc(route.osc);
        EXPECT_EQ(FramesSince(mark), std::vector<std::string>{route.frame});
        EndAnyAuto();
    }
}

TEST_F(OperatorRoutesTest, AnOscMessageChangesThePanelAsTheClickDoes) {
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.name);
        // A new panel on the same state for both halves of a row. A toggle such as FTB would
        // otherwise start lit in the second half and end dark.
        OpenPanel(Sources(1, 2));
        route.key(panel());
        const std::vector<int> clicked = PanelLooks();
        // A copy, because the trace is cleared and filled again before the comparison.
        const std::vector<std::string> click_lines = trace.lines();

        hub->SetShowControl(std::nullopt);
        OpenPanel(Sources(1, 2));
        StartBridge();
        // Drops what opening the panel and starting the bridge may have traced, leaving the lines
        // of the message alone.
        trace.Clear();
        SendOsc(route.osc);
        EXPECT_EQ(PanelLooks(), clicked);
        EXPECT_EQ(trace.lines(), click_lines);
        // Takes the bridge away again, so the next row's click runs without show control.
        hub->SetShowControl(std::nullopt);
    }
}

TEST_F(OperatorRoutesTest, ASecondAutoFromShowControlIsRefusedAsTheKeyRefusesIt) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    Click(IDC_BTN_AUTO);
    Tick(VA_ZERIDIVE_6284::kAutoTimer);  // the AUTO key lights: a transition runs
    const std::size_t mark = Mark();
    SendOsc({"/vaz/auto", {}});
    EXPECT_TRUE(FramesSince(mark).empty());
    // The same line the key's own refusal traces. The click above was accepted, so the one count
    // belongs to the message.
    EXPECT_EQ(trace.Count(" is auto now ,return \n"), 1);
}

TEST_F(OperatorRoutesTest, AClickReachesFeedbackAndTallyTheMomentItsFrameHasLeft) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    const std::size_t mark = Mark();
    Click(IDC_BTN_PGM4);

    const auto sent = SentSince(mark);
    ASSERT_FALSE(sent.empty());
    // The switcher's frame must be the first datagram out; its time is what the others are
    // measured against.
    ASSERT_EQ(sent[0].to, kDeviceA);
    const std::uint64_t frame_at = sent[0].at_ms;
    bool feedback = false;
    bool tally = false;
    for (const auto& datagram : sent) {
        // Equal milliseconds show that the datagram left with the frame, since anything sent after
        // the pause would carry a later time.
        if (datagram.to == kShowController && datagram.at_ms == frame_at) {
            const auto decoded = bridge::DecodeOscMessage(datagram.bytes);
            // One matching message is enough, so results are joined with |= and other feedback
            // does no harm.
            feedback |= std::get<OscMessage>(decoded) == OscMessage{"/vaz/pgm", {std::int64_t{4}}};
        }
        // Checks the address and the time of the tally datagram, not its content.
        tally |= datagram.to == kTally && datagram.at_ms == frame_at;
    }
    EXPECT_TRUE(feedback) << "/vaz/pgm 4 before the 10 ms pause, not at the next read";
    EXPECT_TRUE(tally);
}

TEST_F(OperatorRoutesTest, AKeyHeldDuringAnExchangeGoesBeforeABurstOfOscCommands) {
    OpenPanel(Sources(1, 2));
    StartBridge();
    auto* page = ShowFreshPage<class_switcher_pip>(VA_ZERIDIVE_6284::kPipPage);
    StopAnswering(devlink::CMD_PIP_BOR_COLOR);  // a 500 ms wait in full
    for (int i = 0; i < 40; ++i) {
        fake.DeliverTo(0, kShowController, bridge::kDefaultOscPort,
                       bridge::EncodeOscMessage({"/vaz/cut", {}}));
    }
    // Three looks take 16, 16 and 8 messages, which is all 40. The mark comes afterwards, so the
    // cuts counted below are those that left the queue later.
    for (int i = 0; i < 3; ++i) hub->show_control()->PollOsc();  // 16 a look
    const std::size_t mark = Mark();
    // The operator's click, queued by the window system, comes during the wait.
    QWidget* key = panel()->GetDlgItem(IDC_BTN_PGM3);
    const QPointF at(key->width() / 2.0, key->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Posted, not delivered at once as QTest::mouseClick would do, so the click lies in Qt's
        // event queue until the exchange below processes events. Qt takes ownership of a posted
        // event, hence the new. A release carries NoButton because the button is no longer down.
        QCoreApplication::postEvent(
            key, new QMouseEvent(type, at, key->mapToGlobal(at), Qt::LeftButton,
                                 type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                 Qt::NoModifier));
    }
    // Starts the exchange that gets no answer; the posted click arrives while it waits.
    ChooseEntry(page->GetDlgItemAs<QComboBox>(IDC_COMBO_PIP_BOR_COLOR), 1);
    // Stops after 200 rounds, so a queue that never empties fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 200 && !hub->session().queue().empty(); ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }

    const auto requests = FramesSince(mark);
    ASSERT_GE(requests.size(), 2u);
    // Entry 0 is the border colour request that was already under way, so entry 1 is the first one
    // the queue had to choose.
    EXPECT_EQ(requests[1], "80 03") << "the held key goes before show control's commands";
    // Tests the dropping only while the bound is below the 40 messages delivered; a larger bound
    // would need a larger burst.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "83"),
              static_cast<std::ptrdiff_t>(session::kMaxWaitingRequests))
        << "the burst beyond the queue's bound is dropped";
}

}  // namespace
}  // namespace vaz::windows_test
