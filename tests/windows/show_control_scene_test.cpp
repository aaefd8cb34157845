// A scene recalled over OSC inside the panel: each request it sends goes as
// the panel's key for it goes, so its lamps are lit by the time a read
// confirms them, and every one of them before the result is told to show
// control.
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

#include "scene/scene_file.h"
#include "scene/scene_folder.h"
#include "show_control_fixture.h"

namespace vaz::windows_test {
namespace {

// The requests as their frames left, and the panel's lamps at the first
// read after them: some keys light theirs once the frame has gone.
class LampsAfterTheRequests : public session::SessionObserver {
  public:
    explicit LampsAfterTheRequests(const PanelState& state) : state_(state) {}
    void OnRequestSent(const devlink::OperatorRequest& request, bool) override {
        requests.push_back(request);
        at_read.reset();
    }
    void OnRecordRead(const session::RecordRead&) override {
        if (!requests.empty() && !at_read) at_read = state_;
    }

    std::vector<devlink::OperatorRequest> requests;
    std::optional<PanelState> at_read;

  private:
    const PanelState& state_;
};

// Whether the lamps show what the request asks for.
bool LitFor(const devlink::OperatorRequest& request, const PanelState& state) {
    const LampState& lamps = state.m_lamp_state;
    const std::uint8_t argument = request.argument.value_or(0);
    switch (request.code) {
        case devlink::CMD_PGM:
            return lamps.pgmLamp == argument;
        case devlink::CMD_PVW:
            return lamps.pvwLamp == argument;
        case devlink::CMD_TRANS_FADE:
            return lamps.transLamp == 1;
        case devlink::CMD_RATE:
            return lamps.rateLamp == argument + 1;
        case devlink::CMD_AUDIO_MIX:
            return state.audioLamp == AudioLamp::kMix;
        case devlink::CMD_PIP:
            return state.pipKey == (argument == 1 ? KeyState::kPipOn : KeyState::kOff);
        default:
            return false;
    }
}

class ShowControlSceneTest : public ShowControlTest {
  protected:
    // Before the panel: its show-control intake takes its scenes folder as it is made.
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        qputenv("VAZ_DATA_DIR", data_.path().toUtf8());
        ShowControlTest::SetUp();
    }
    void TearDown() override {
        qunsetenv("VAZ_DATA_DIR");
        ShowControlTest::TearDown();
    }
    // Where in the fake network's list the first message of this address
    // went to show control.
    std::optional<std::size_t> ToldAt(const std::string& address) const {
        const auto& sent = fake.sent();
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].to != kShowController) continue;
            const auto decoded = bridge::DecodeOscMessage(sent[i].bytes);
            const auto* message = std::get_if<bridge::OscMessage>(&decoded);
            if (message != nullptr && message->address == address) return i;
        }
        return std::nullopt;
    }

    QTemporaryDir data_;
};

TEST_F(ShowControlSceneTest, ARecallOverOscLightsTheLampsOfEverySettingBeforeItsResult) {
    devlink::SwitcherAllData sermon = Sources(3, 4);
    sermon.TransType = devlink::kTransTypeFade;
    sermon.Rate = 2;
    sermon.AudioType = devlink::kAudioTypeMix;
    sermon.PIP_State = 1;
    const std::filesystem::path folder = scene::ScenesFolder();
    ASSERT_EQ(scene::MakeOwnFolder(folder), std::nullopt);
    ASSERT_EQ(scene::SaveScene(scene::ScenePath(folder, "sermon"),
                               scene::SceneOf(sermon, kDeviceAName, "")),
              std::nullopt);

    OpenPanel(Sources(1, 2));
    StartBridge();
    LampsAfterTheRequests lamps(hub->panel_state());
    hub->session().AddObserver(lamps);
    const std::size_t mark = Mark();
    SendOsc({"/vaz/scene/recall", {std::string("sermon")}});
    for (int turn = 0; turn < 500 && hub->session().task_running(); ++turn) {
        hub->session().RunDue();
    }
    hub->session().RemoveObserver(lamps);

    ASSERT_FALSE(hub->session().task_running());
    EXPECT_EQ(DeviceA().state().pgmCh, 3);
    const std::optional<std::size_t> done = ToldAt("/vaz/scene/done");
    ASSERT_TRUE(done.has_value()) << "the recall was told done";
    ASSERT_TRUE(lamps.at_read.has_value()) << "a read confirmed the requests";
    std::vector<std::uint8_t> codes;
    for (const devlink::OperatorRequest& request : lamps.requests) {
        codes.push_back(request.code);
        EXPECT_TRUE(LitFor(request, *lamps.at_read))
            << "request " << int(request.code) << " left its lamps dark";
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{devlink::CMD_PGM, devlink::CMD_PVW,
                                                devlink::CMD_PIP, devlink::CMD_TRANS_FADE,
                                                devlink::CMD_RATE, devlink::CMD_AUDIO_MIX}));
    const auto sent = fake.sent();
    for (std::size_t i = mark; i < sent.size(); ++i) {
        if (sent[i].to == kDeviceA &&
            sent[i].bytes[devlink::kCodeOffset] != devlink::CMD_READ_STATE) {
            EXPECT_LT(i, *done) << "a request after the result was told";
        }
    }
}

}  // namespace
}  // namespace vaz::windows_test
