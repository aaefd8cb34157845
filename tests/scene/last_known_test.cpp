// The last known state: kept as reads show it, and set aside when the
// switcher is first read or answers again after a silence, so that what it
// held before a power cycle survives the defaults it comes back with.
#include "scene/last_known.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fake_switcher.h"
#include "link_harness.h"
#include "scene/scene_folder.h"

namespace {

using devlink::SwitcherAllData;
namespace fs = std::filesystem;

SwitcherAllData WithProgram(std::uint8_t program, std::uint8_t size) {
    SwitcherAllData record;
    record.pgmCh = program;
    record.pvwCh = 1;
    record.TransType = devlink::kTransTypeMix;
    record.PIP_Size = size;
    record.PIP_Bor_Width = 2;
    record.outputReso = 0x07;
    return record;
}

class LastKnownTest : public testing::Test {
  protected:
    LastKnownTest() {
        switchers.Add(testing_support::FakeSwitcher("Stage/..\x1b", testing_support::kDeviceA,
                                                    {0x42, 7, 0}, WithProgram(1, 0)));
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
    }
    ~LastKnownTest() override { fs::remove_all(data_); }
    std::optional<std::uint8_t> KeptProgram() {
        const auto kept = scene::LastKnownScene(data_, session.switcher());
        if (!kept) return std::nullopt;
        return kept->values.pgmCh;
    }

    fs::path data_ =
        fs::temp_directory_path() / ("vaz-last-known-" + std::to_string(std::random_device{}()));
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
};

TEST_F(LastKnownTest, WhatTheSwitcherHeldBeforeAPowerCycleIsKept) {
    scene::LastKnownKeeper keeper(session, data_);
    EXPECT_FALSE(KeptProgram());
    session.Read();
    EXPECT_EQ(KeptProgram(), 1);
    switchers.at(0).SetState(WithProgram(3, 2));
    session.Read();
    EXPECT_EQ(KeptProgram(), 3);
    // A short silence is no power cycle.
    switchers.at(0).answers_state = false;
    session.Read();
    switchers.at(0).answers_state = true;
    switchers.at(0).SetState(WithProgram(4, 2));
    session.Read();
    EXPECT_EQ(KeptProgram(), 4);

    // Off for a while, back with its defaults: the state before stays kept.
    switchers.at(0).answers_state = false;
    session.Read();
    network.AdvanceMs(scene::kSilenceBeforeNewStartMs);
    switchers.at(0).answers_state = true;
    switchers.at(0).SetState(WithProgram(1, 0));
    session.Read();
    EXPECT_EQ(KeptProgram(), 4);
    session.Read();
    EXPECT_EQ(KeptProgram(), 4);
    EXPECT_TRUE(keeper.failure().empty()) << keeper.failure();
}

TEST_F(LastKnownTest, ANewRunSetsAsideWhatTheLastOneLastRead) {
    {
        scene::LastKnownKeeper first_run(session, data_);
        switchers.at(0).SetState(WithProgram(3, 1));
        session.Read();
    }
    switchers.at(0).SetState(WithProgram(1, 0));
    scene::LastKnownKeeper second_run(session, data_);
    session.Read();
    EXPECT_EQ(KeptProgram(), 3);
}

TEST_F(LastKnownTest, TheFileNameIsTheSwitchersNameMadeSafe) {
    const std::string name = scene::LastKnownName(session.switcher());
    EXPECT_EQ(name, "Stage%2F%2E%2E%1B-42");
    EXPECT_EQ(fs::path(name).filename().string(), name);
}

}  // namespace
