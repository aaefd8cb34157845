// A recall's requests go through the host's sink, as show control's do: each
// keyed one offered to the host before anything is sent (the panel lights
// its lamps then), each acknowledged one sent by the session as a page
// sends it; one frame each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "power_on_record.h"
#include "scene/scene_recall.h"

namespace {

using testing_support::kDeviceA;

// What the host was handed, with how many frames had left by then; it sends
// nothing of its own.
class SinkHost : public session::SessionHost {
  public:
    explicit SinkHost(const net::FakeSystem& network) : network_(network) {}
    bool Submit(const devlink::OperatorRequest& request) override {
        handed.push_back("key " + std::to_string(request.code) + " at " + Frames());
        return false;
    }
    std::vector<std::string> handed;

  private:
    std::string Frames() const { return std::to_string(network_.sent().size()); }
    const net::FakeSystem& network_;
};

TEST(RecallSink, EveryRequestIsHandedToTheHostBeforeItsFrameLeaves) {
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    switchers.Add(
        testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}, test_support::PowerOn()));
    ASSERT_EQ(session.Search().found, 1u);
    session.Choose(0);
    SinkHost host(network);
    session.SetHost(&host);

    devlink::SwitcherAllData look = test_support::PowerOn();
    look.pgmCh = 3;
    look.PIP_Size = 1;
    look.PIP_Rect_X_H = 0x02;
    look.PIP_Rect_X_L = 0x58;  // 600
    scene::SceneRecall recall(scene::SceneOf(look, "SIM1", ""), {false, false});
    const std::size_t before_first_read = network.sent().size();
    for (int turn = 0; turn < 100 && recall.Turn(session); ++turn) {
    }
    ASSERT_TRUE(recall.ended());
    EXPECT_EQ(recall.ResultText(), "19 of 19 set");

    // The first read, then each request's frame, a key's handed over just
    // before it went.
    ASSERT_EQ(recall.plan()->requests.size(), 3u) << "program, PIP size and PIP x";
    std::vector<std::string> expected;
    std::size_t at = before_first_read + 1;
    for (const scene::SceneRequest& request : recall.plan()->requests) {
        ASSERT_LT(at, network.sent().size());
        EXPECT_EQ(network.sent()[at].bytes[devlink::kCodeOffset], request.code);
        if (devlink::FindCommand(request.code)->exchange != devlink::Exchange::kAcked) {
            expected.push_back("key " + std::to_string(request.code) + " at " + std::to_string(at));
        }
        ++at;
    }
    EXPECT_EQ(host.handed, expected);
    EXPECT_EQ(switchers.at(0).state(), look);
    session.SetHost(nullptr);
}

}  // namespace
