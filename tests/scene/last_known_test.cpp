// The last known states: the state last read is kept as reads show it, and
// set aside only when the switcher, first read or answering again after a
// silence, shows another; a restore takes the newest kept state that
// differs from what the switcher shows now. A folder of an earlier version
// still restores, and a keeper that cannot write says so once.
#include "scene/last_known.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "link_harness.h"
#include "scene/scene_folder.h"

namespace {

using devlink::SwitcherAllData;
namespace fs = std::filesystem;

// State n: its audio volume tells it apart, a setting a restore sends
// whatever the air.
SwitcherAllData State(int n) {
    SwitcherAllData record;
    record.pgmCh = 1;
    record.pvwCh = 1;
    record.TransType = devlink::kTransTypeMix;
    record.PIP_Bor_Width = 2;
    record.outputReso = 0x07;
    record.AudioVol1 = static_cast<std::uint8_t>(n * 10);
    return record;
}

int StateOf(const scene::Scene& kept) {
    return kept.values.AudioVol1 / 10;
}

// As the panel and vaz-ctl restore: the air left as it is.
constexpr scene::RecallOptions kRestore{true, false};

class LastKnownTest : public testing::Test {
  protected:
    LastKnownTest() {
        switchers.Add(testing_support::FakeSwitcher("Stage/..\x1b", testing_support::kDeviceA,
                                                    {0x42, 7, 0}, State(1)));
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
    }
    ~LastKnownTest() override { fs::remove_all(data_); }

    // This program started (again), and its first read.
    void Start(int n) {
        keeper_.reset();
        keeper_ = std::make_unique<scene::LastKnownKeeper>(
            session, data_, [this](std::string_view line) { log_.emplace_back(line); });
        Read(n);
    }
    void Read(int n) {
        switchers.at(0).SetState(State(n));
        ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
    }
    // Reads went unanswered for ms, then the switcher answers showing n.
    void SilenceThenRead(std::uint32_t ms, int n) {
        switchers.at(0).answers_state = false;
        session.Read();
        network.AdvanceMs(ms);
        switchers.at(0).answers_state = true;
        Read(n);
    }
    std::vector<int> Kept() {
        std::vector<int> kept;
        for (const scene::Scene& state : scene::KeptStates(data_, session.switcher())) {
            kept.push_back(StateOf(state));
        }
        return kept;
    }
    // What a restore would recall now; 0 for nothing.
    int Restored() {
        const auto choice =
            scene::ChooseLastKnown(data_, session.switcher(), session.record(), kRestore);
        return choice.scene ? StateOf(*choice.scene) : 0;
    }
    fs::path Folder() const { return scene::LastKnownFolder(data_); }
    fs::path File(const std::string& suffix) {
        return Folder() / (scene::LastKnownName(session.switcher()) + suffix);
    }

    fs::path data_ =
        fs::temp_directory_path() / ("vaz-last-known-" + std::to_string(std::random_device{}()));
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    std::vector<std::string> log_;
    std::unique_ptr<scene::LastKnownKeeper> keeper_;
};

constexpr std::uint32_t kPowerCycleMs = scene::kSilenceBeforeNewStartMs + 1000;

struct Step {
    enum Kind { kStart, kRead, kPowerCycle, kShortSilence, kUnkept } kind;
    int state;
};

struct History {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> kept;  // newest first: the state last read, then those set aside
    int restored;           // 0: nothing differs from what the switcher shows
};

TEST_F(LastKnownTest, StatesAreSetAsideOnlyWhenTheSwitcherComesBackOtherwise) {
    using S = Step;
    const History histories[] = {
        {"a first start keeps what it reads", {{S::kStart, 1}}, {1}, 0},
        {"back with its defaults B as this program starts",
         {{S::kStart, 1}, {S::kStart, 2}},
         {2, 1},
         1},
        {"one more start, still B", {{S::kStart, 1}, {S::kStart, 2}, {S::kStart, 2}}, {2, 1}, 1},
        {"a silence, then B again",
         {{S::kStart, 1}, {S::kStart, 2}, {S::kPowerCycle, 2}},
         {2, 1},
         1},
        {"equal reads, starts and silences set nothing aside",
         {{S::kStart, 1}, {S::kRead, 1}, {S::kPowerCycle, 1}, {S::kStart, 1}, {S::kRead, 1}},
         {1},
         0},
        {"changed while running, then power cycled",
         {{S::kStart, 1}, {S::kRead, 3}, {S::kPowerCycle, 2}},
         {2, 3},
         3},
        {"a short silence is no power cycle",
         {{S::kStart, 1}, {S::kRead, 3}, {S::kShortSilence, 2}},
         {2},
         0},
        {"each state set aside once: an earlier copy goes",
         {{S::kStart, 1}, {S::kStart, 2}, {S::kStart, 1}, {S::kStart, 3}},
         {3, 1, 2},
         1},
        {"once restored, nothing kept differs",
         {{S::kStart, 1}, {S::kStart, 2}, {S::kRead, 1}},
         {1, 1},
         0},
        {"changed while no keeper ran: the state last read differs from now",
         {{S::kStart, 1}, {S::kUnkept, 2}},
         {1},
         1},
        {"five set aside at most",
         {{S::kStart, 1},
          {S::kStart, 2},
          {S::kStart, 3},
          {S::kStart, 4},
          {S::kStart, 5},
          {S::kStart, 6},
          {S::kPowerCycle, 7}},
         {7, 6, 5, 4, 3, 2},
         6},
    };
    for (const History& history : histories) {
        fs::remove_all(data_);
        keeper_.reset();
        for (const Step& step : history.steps) {
            switch (step.kind) {
                case Step::kStart:
                    Start(step.state);
                    break;
                case Step::kRead:
                    Read(step.state);
                    break;
                case Step::kPowerCycle:
                    SilenceThenRead(kPowerCycleMs, step.state);
                    break;
                case Step::kShortSilence:
                    SilenceThenRead(1000, step.state);
                    break;
                case Step::kUnkept:
                    keeper_.reset();
                    Read(step.state);
                    break;
            }
        }
        EXPECT_EQ(Kept(), history.kept) << history.what;
        EXPECT_EQ(Restored(), history.restored) << history.what;
        if (keeper_) {
            EXPECT_TRUE(keeper_->failure().empty()) << history.what;
        }
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LastKnownTest, TheRestoreSaysWhenItsStateWasRead) {
    Start(1);
    Start(2);
    const auto choice =
        scene::ChooseLastKnown(data_, session.switcher(), session.record(), kRestore);
    ASSERT_TRUE(choice.scene);
    EXPECT_EQ(choice.kept, 2u);
    // "2026-12-17T20:41:07Z"
    EXPECT_EQ(choice.scene->saved.size(), 20u) << choice.scene->saved;
    EXPECT_EQ(choice.scene->saved.back(), 'Z') << choice.scene->saved;
}

TEST_F(LastKnownTest, AFolderOfAnEarlierVersionStillRestores) {
    // An earlier version kept the state last read and one set aside.
    ASSERT_FALSE(scene::MakeOwnFolder(Folder()));
    const auto save = [](const fs::path& file, int n) {
        ASSERT_FALSE(scene::SaveScene(file, scene::SceneOf(State(n), "Stage", "")));
    };
    save(File(".json"), 2);
    save(File(".before.json"), 1);
    Read(2);
    EXPECT_EQ(Restored(), 1);

    Start(2);
    EXPECT_EQ(Kept(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Restored(), 1);
    SilenceThenRead(kPowerCycleMs, 3);
    EXPECT_EQ(Kept(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Restored(), 2);
}

TEST_F(LastKnownTest, AKeeperThatCannotWriteSaysSoOnceAndOnceWhenItCanAgain) {
    // A file where its folder should be: as root too, nothing can be kept.
    fs::create_directories(data_);
    std::ofstream(Folder()) << "in the way";
    Start(1);
    Read(2);
    Read(3);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_TRUE(log_[0].starts_with("last known settings of Stage/..\\x1b not kept: ")) << log_[0];
    EXPECT_FALSE(keeper_->failure().empty());
    EXPECT_EQ(Kept(), std::vector<int>{});

    fs::remove(Folder());
    Read(4);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[1], "last known settings of Stage/..\\x1b kept again");
    EXPECT_EQ(Kept(), std::vector<int>{4});
}

TEST_F(LastKnownTest, WhatWasReadIsNotOverwrittenBeforeItIsSetAside) {
    Start(1);
    // The next start cannot write: the state before it must survive that.
    const fs::path aside = File(".before-1.json");
    fs::create_directories(aside / "in the way");
    Start(2);
    EXPECT_FALSE(keeper_->failure().empty());
    fs::remove_all(aside);
    Read(2);
    EXPECT_EQ(Kept(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Restored(), 1);
}

TEST_F(LastKnownTest, TheFileNameIsTheSwitchersNameMadeSafe) {
    const std::string name = scene::LastKnownName(session.switcher());
    EXPECT_EQ(name, "Stage%2F%2E%2E%1B-42");
    EXPECT_EQ(fs::path(name).filename().string(), name);
}

}  // namespace
