// The simulator's front panel at work, without a socket or a FIFO: which
// devices a command changes, a silent device, and lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "link/frame.h"
#include "memory_log.h"
#include "simulator.h"

namespace {

constexpr std::uint32_t kPanel = 0x0A4D0001;  // 10.77.0.1

using testing_support::MemoryLog;

class SimulatorFrontPanel : public testing::Test {
  protected:
    SimulatorFrontPanel() : simulator_(TwoDevices(), log_.log()) {}

    static sim::SimOptions TwoDevices() {
        return *sim::ParseOptions(
                    std::vector<std::string_view>{"--device", "name=SIM1,ip=10.77.0.11", "--device",
                                                  "name=SIM2,ip=10.77.0.12"})
                    .options;
    }

    void Lines(std::initializer_list<const char*> lines) {
        for (const char* line : lines) simulator_.OnFrontPanelLine({line, false}, 0);
    }

    // A broadcast search, which every device not silenced answers.
    void Search() {
        const devlink::Frame frame = devlink::BuildSearchRequest(net::LocalDateTime{});
        bool given = false;
        simulator_.ReceiveSome(
            [&]() -> std::optional<sim::Datagram> {
                if (given) return std::nullopt;
                given = true;
                return sim::Datagram{
                    {frame.view().begin(), frame.view().end()}, {kPanel, 7000}, 0xFFFFFFFF, 0};
            },
            0);
    }

    bool Logged(const std::string& part) { return log_.text().find(part) != std::string::npos; }

    MemoryLog log_;
    sim::Simulator simulator_;
};

TEST_F(SimulatorFrontPanel, CommandsChangeTheChosenDevicesAndAreLoggedWithTheirChanges) {
    Lines({"device SIM2", "set AudioVol1 33", "pgm bar", "device all", "ftb"});
    EXPECT_TRUE(Logged("PANEL commands now change device=SIM2\n"));
    EXPECT_TRUE(Logged("PANEL device=SIM2 set AudioVol1 33\n"));
    EXPECT_TRUE(Logged("STATE device=SIM2 AudioVol1 80 -> 33\n"));
    EXPECT_TRUE(Logged("STATE device=SIM2 pgmCh 1 -> 9\n"));
    EXPECT_FALSE(Logged("device=SIM1 AudioVol1")) << log_.text();
    EXPECT_FALSE(Logged("device=SIM1 pgmCh")) << log_.text();
    EXPECT_TRUE(Logged("STATE device=SIM1 FTB 0 -> 1\n"));
    EXPECT_TRUE(Logged("STATE device=SIM2 FTB 0 -> 1\n"));
}

TEST_F(SimulatorFrontPanel, ASilentDeviceTakesAndAnswersNothingUntilItSpeaksAgain) {
    Lines({"device SIM1", "silent on"});
    Search();
    EXPECT_TRUE(Logged("DROP device=SIM1 CMD_SEARCH (silent)\n"));
    EXPECT_EQ(simulator_.pending_replies(), 1u) << "SIM2 still answers";
    Lines({"silent off"});
    Search();
    EXPECT_EQ(simulator_.pending_replies(), 3u);
}

TEST_F(SimulatorFrontPanel, RefusedLinesAreLoggedAndChangeNothing) {
    Lines({"device SIM9", "pgm 7", "set NoSuchField 1"});
    simulator_.OnFrontPanelLine({std::string(sim::kMaxPanelLineLength, 'x'), true}, 0);
    EXPECT_TRUE(Logged("PANEL ignored, no such device: \"device SIM9\"\n"));
    EXPECT_TRUE(Logged("PANEL ignored, pgm takes one source: 1, 2, 3, 4 or bar: \"pgm 7\"\n"));
    EXPECT_TRUE(Logged("PANEL ignored, no state field of that name"));
    EXPECT_TRUE(Logged("PANEL ignored, longer than 256 bytes"));
    EXPECT_FALSE(Logged(" STATE ")) << log_.text();
    EXPECT_FALSE(Logged("commands now change")) << "the selection stays every device";
}

}  // namespace
