// Recalls on the fake network: on a clean link each change goes once and is
// confirmed; nothing goes without a first read; a lost value is sent again
// and a lost toggle only reported; and on a link that loses a fifth of the
// datagrams each way, nothing is ever reported set that the switcher does
// not hold.
#include "scene/scene_recall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "power_on_record.h"

namespace {

using devlink::SwitcherAllData;
using scene::Scene;
using scene::SceneRecall;
using testing_support::kDeviceA;

using test_support::PowerOn;

// Every setting away from the power-on record, the PIP window where a
// large one fits.
SwitcherAllData Sermon() {
    SwitcherAllData record;
    record.pgmCh = 2;
    record.pvwCh = 9;
    record.AudioType = devlink::kAudioTypeMix;
    record.AudioCh1 = 3;
    record.AudioVol1 = 80;
    record.AudioCh2 = 0;
    record.AudioVol2 = 20;
    record.TransType = devlink::kTransTypeWipe;
    record.WipeType = 4;
    record.FTB = 1;
    record.PIP_State = 1;
    record.PIP_Bor_En = 1;
    record.PIP_Bor_Color = 1;
    record.PIP_Bor_Width = 5;
    record.PIP_Size = 2;
    record.PIP_Rect_X_H = 0x02;
    record.PIP_Rect_X_L = 0x58;  // 600
    record.PIP_Rect_Y_H = 0x00;
    record.PIP_Rect_Y_L = 0x64;  // 100
    record.StillState = 1;
    record.Rate = 1;
    record.outputReso = 0x0B;
    return record;
}

class SceneRecallTest : public testing::Test {
  protected:
    SceneRecallTest() {
        switchers.Add(testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}, PowerOn()));
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
        switchers.loses_request = [this](const net::FakeSystem::SentDatagram& sent) {
            return Loses(sent);
        };
        switchers.loses_answer = [this](const net::FakeSystem::SentDatagram&) {
            return lossy_ && random_() % 5 == 0;
        };
    }

    // Runs the recall to its end, as vaz-ctl does.
    SceneRecall Recall(const Scene& look, scene::RecallOptions options = {false, true}) {
        SceneRecall recall(look, options);
        for (int turn = 0; turn < 1000 && recall.Turn(session); ++turn) {
        }
        EXPECT_TRUE(recall.ended());
        return recall;
    }
    // The requests that left from the mark on, reads left out.
    std::vector<std::uint8_t> Requests() const {
        std::vector<std::uint8_t> codes;
        for (std::size_t i = mark_; i < network.sent().size(); ++i) {
            const std::uint8_t code = network.sent()[i].bytes[devlink::kCodeOffset];
            if (code != devlink::CMD_READ_STATE) codes.push_back(code);
        }
        return codes;
    }
    void Mark() { mark_ = network.sent().size(); }
    const SwitcherAllData& OnAir() { return switchers.at(0).state(); }
    void LoseRequest(std::uint8_t code) { lose_codes_.push_back(code); }

    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    bool lossy_ = false;
    std::mt19937 random_{20261217};

  private:
    // A fifth of all when lossy, else the next request of each code given.
    bool Loses(const net::FakeSystem::SentDatagram& sent) {
        if (lossy_) return random_() % 5 == 0;
        const std::uint8_t code = sent.bytes[devlink::kCodeOffset];
        const auto once = std::find(lose_codes_.begin(), lose_codes_.end(), code);
        if (once == lose_codes_.end()) return false;
        lose_codes_.erase(once);
        return true;
    }
    std::vector<std::uint8_t> lose_codes_;
    std::size_t mark_ = 0;
};

TEST_F(SceneRecallTest, OnACleanLinkEachChangeGoesOnceAndIsConfirmed) {
    const Scene sermon = scene::SceneOf(Sermon(), "SIM1", "");
    Mark();
    const SceneRecall recall = Recall(sermon);
    EXPECT_EQ(recall.ResultText(), "20 of 20 set");
    EXPECT_TRUE(recall.outcome().unconfirmed.empty());
    EXPECT_EQ(OnAir(), Sermon());
    const auto& planned = recall.plan()->requests;
    ASSERT_EQ(Requests().size(), planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) EXPECT_EQ(Requests()[i], planned[i].code);

    // Recalled again: every setting is read as saved, nothing is sent.
    Mark();
    const SceneRecall again = Recall(sermon);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(again.outcome().sent_nothing);
    EXPECT_EQ(again.ResultText(), "20 of 20 set");
}

TEST_F(SceneRecallTest, NothingIsSentWithoutAFirstRead) {
    switchers.at(0).answers_state = false;
    Mark();
    const SceneRecall recall = Recall(scene::SceneOf(Sermon(), "", ""));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(recall.outcome().sent_nothing);
    EXPECT_FALSE(recall.outcome().failure.empty());
    EXPECT_FALSE(recall.plan().has_value());
    EXPECT_EQ(OnAir(), PowerOn());
}

TEST_F(SceneRecallTest, ALostValueIsSentAgainAndALostToggleOnlyReported) {
    LoseRequest(devlink::CMD_PIP_SIZE);
    LoseRequest(devlink::CMD_RATE);
    LoseRequest(devlink::CMD_FTB);
    Mark();
    const SceneRecall recall = Recall(scene::SceneOf(Sermon(), "", ""));
    const std::vector<std::uint8_t> sent = Requests();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), devlink::CMD_PIP_SIZE), 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), devlink::CMD_RATE), 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), devlink::CMD_FTB), 1);
    EXPECT_EQ(OnAir().PIP_Size, 2);
    EXPECT_EQ(OnAir().Rate, 1);
    EXPECT_EQ(OnAir().FTB, 0);
    EXPECT_EQ(recall.ResultText(), "19 of 20 set; not confirmed: fade to black");
    ASSERT_EQ(recall.outcome().unconfirmed.size(), 1u);
    EXPECT_EQ(recall.outcome().unconfirmed[0],
              "fade to black not confirmed: the switcher shows off, the scene on");
}

TEST_F(SceneRecallTest, UnderLossNothingIsReportedSetThatTheSwitcherDoesNotHold) {
    lossy_ = true;
    const Scene looks[] = {scene::SceneOf(Sermon(), "", ""), scene::SceneOf(PowerOn(), "", "")};
    int fully_set = 0;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Scene& look = looks[i % 2];
        Mark();
        const SceneRecall recall = Recall(look);
        if (!recall.plan()) continue;  // no first read: nothing sent
        const std::vector<std::uint8_t> sent = Requests();
        EXPECT_LE(std::count(sent.begin(), sent.end(), devlink::CMD_FTB), 1);
        EXPECT_LE(std::count(sent.begin(), sent.end(), devlink::CMD_STILL), 1);
        for (const scene::SceneSetting& setting : scene::kSceneSettings) {
            const bool reported = std::any_of(
                recall.outcome().unconfirmed.begin(), recall.outcome().unconfirmed.end(),
                [&setting](const std::string& line) {
                    return line.starts_with(std::string(setting.label) + " not confirmed");
                });
            if (reported) continue;
            EXPECT_EQ(scene::ValueOf(setting, OnAir()), scene::ValueOf(setting, look.values))
                << setting.key << " reported set";
        }
        fully_set += recall.outcome().unconfirmed.empty();
    }
    // Values are sent again until they hold; only a lost toggle stays lost.
    EXPECT_GT(fully_set, 10);
}

}  // namespace
