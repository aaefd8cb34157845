// Takes over real UDP to a simulator that loses a fifth of the datagrams each
// way: with every take confirmed, 200 mixed PGM, PVW and CUT takes all end on
// the switcher, and none is told as lost.
#include <random>

#include "lab_fixture.h"
#include "link/command_catalogue.h"
#include "session/take_confirmation.h"
#include "session_test_access.h"

namespace lab {
namespace {

using LabLossyTakes = LabTest;

TEST_F(LabLossyTakes, TwoHundredMixedTakesAllEndOnTheSwitcher) {
    session::SwitcherSession session(system_, windows_);
    {
        devlink::DeviceLink& link = session::SessionTestAccess::Link(session);
        const auto record = sim_log_.DeviceRecordOf(Name(0), Ip(0));
        ASSERT_TRUE(record.has_value());
        link.m_device_table[0] = *record;
        link.m_device_count = 1;
        link.m_device_index = 0;
    }
    std::vector<std::string> reports;
    session::TakeConfirmation confirmation(
        session, [&reports](const session::Unconfirmed& take) { reports.push_back(take.text); });
    confirmation.SetEnabled(true);
    // What the switcher holds, read until a reply comes through the loss.
    for (int i = 0; i < 20 && session.Read() != devlink::StateRead::kTaken; ++i) {
    }
    std::uint8_t program = session.record().pgmCh;
    std::uint8_t preview = session.record().pvwCh;

    std::mt19937 random(2026);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> source(1, 4);
    int ended_on_switcher = 0;
    constexpr int kTakes = 200;
    for (int take = 0; take < kTakes; ++take) {
        const int what = kind(random);
        const auto input = static_cast<std::uint8_t>(source(random));
        if (what == 0) {
            session.Send({devlink::CMD_PGM, input});
            program = input;
        } else if (what == 1) {
            session.Send({devlink::CMD_PVW, input});
            preview = input;
        } else {
            session.Send({devlink::CMD_CUT, std::nullopt});
            std::swap(program, preview);
        }
        if (take % 2 == 0) trace_.Clear();
        for (int turn = 0; turn < 100 && session.RunNext(); ++turn) {
        }
        ASSERT_TRUE(confirmation.idle()) << "take " << take;
        const devlink::SwitcherAllData on_air = SimState(0);
        if (on_air.pgmCh == program && on_air.pvwCh == preview) {
            ++ended_on_switcher;
        } else {
            std::string traced;
            for (const std::string& line : trace_.lines()) {
                if (line.starts_with("confirm:") || line.starts_with("wait time") ||
                    line.find(".pgmCh") != std::string::npos ||
                    line.find(".pvwCh") != std::string::npos) {
                    traced += line;
                }
            }
            ADD_FAILURE() << traced << "take " << take << ": switcher has " << int(on_air.pgmCh)
                          << "/" << int(on_air.pvwCh) << ", the operator asked for " << int(program)
                          << "/" << int(preview);
            program = on_air.pgmCh;
            preview = on_air.pvwCh;
        }
    }
    EXPECT_EQ(ended_on_switcher, kTakes);
    EXPECT_TRUE(reports.empty()) << reports.size() << " told as lost, the first " << reports[0];
    EXPECT_GT(sim_log_.Count("(reply lost)"), 0u) << "the loss was on";
}

}  // namespace
}  // namespace lab
