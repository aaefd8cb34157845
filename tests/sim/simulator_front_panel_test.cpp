// The simulator's front panel at work, without a socket or a FIFO: which
// devices a command changes, a silent device, and lines it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "link/frame.h"
#include "memory_log.h"
#include "simulator.h"

namespace {

// The first octet is in the highest byte: 0x0A is 10, 0x4D is 77. The searches and state reads
// below give this address, with port 7000, as the asking side.
constexpr std::uint32_t kPanel = 0x0A4D0001;  // 10.77.0.1

using testing_support::MemoryLog;

// GoogleTest builds a new fixture for each test, so the log, the chosen devices and the waiting
// replies all start fresh.
class SimulatorFrontPanel : public testing::Test {
  protected:
    SimulatorFrontPanel() : simulator_(TwoDevices(), log_.log()) {}

    // Static because the constructor calls it before any member exists. The optional is
    // dereferenced directly, so these arguments must stay ones that ParseOptions accepts.
    static sim::SimOptions TwoDevices() {
        return *sim::ParseOptions(
                    std::vector<std::string_view>{"--device", "name=SIM1,ip=10.77.0.11", "--device",
                                                  "name=SIM2,ip=10.77.0.12"})
                    .options;
    }

    // Queues the lines as one batch and takes turns until the backlog is empty, so a test may look
    // at the log as soon as this returns. The chosen device carries over from one call to the
    // next.
    void Lines(std::initializer_list<const char*> lines) {
        std::vector<sim::PanelLine> queued;
        // The flag is false for an ordinary line. The test of refused lines sets it to true to get
        // the refusal for length.
        for (const char* line : lines) queued.push_back({line, false});
        simulator_.QueueFrontPanelLines(std::move(queued));
        while (simulator_.front_panel_backlog() != 0) simulator_.FrontPanelTurn(0);
    }

    // A broadcast search, which every device not silenced answers.
    void Search() {
        const devlink::Frame frame = devlink::BuildSearchRequest(net::LocalDateTime{});
        bool given = false;
        simulator_.ReceiveSome(
            [&]() -> std::optional<sim::Datagram> {
                // One datagram, then nullopt: the empty result tells ReceiveSome that nothing more
                // is waiting.
                if (given) return std::nullopt;
                given = true;
                return sim::Datagram{
                    {frame.view().begin(), frame.view().end()}, {kPanel, 7000}, 0xFFFFFFFF, 0};
            },
            0);
    }

    // Searches the log from its start, so lines of earlier steps match too. A part that ends in a
    // newline also pins the end of the value: "-> 33" followed by a newline does not match 330.
    bool Logged(const std::string& part) { return log_.text().find(part) != std::string::npos; }

    // Must be declared before simulator_: members are built in this order, and the simulator is
    // constructed with this log.
    MemoryLog log_;
    sim::Simulator simulator_;
};

TEST_F(SimulatorFrontPanel, CommandsChangeTheChosenDevicesAndAreLoggedWithTheirChanges) {
    // The first device line limits the next two commands to SIM2, and "device all" widens the
    // choice again before ftb.
    Lines({"device SIM2", "set AudioVol1 33", "pgm bar", "device all", "ftb"});
    EXPECT_TRUE(Logged("PANEL commands now change device=SIM2\n"));
    EXPECT_TRUE(Logged("PANEL device=SIM2 set AudioVol1 33\n"));
    EXPECT_TRUE(Logged("STATE device=SIM2 AudioVol1 80 -> 33\n"));
    // The bar source is stored as 9, not as a fifth channel.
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
    // Nothing in this fixture sends the waiting replies, so the count only grows from here.
    EXPECT_EQ(simulator_.pending_replies(), 1u) << "SIM2 still answers";
    // SIM1 is still the chosen device from the first call, so this line ends its silence.
    Lines({"silent off"});
    Search();
    // One reply left from the first search plus one from each of the two devices now.
    EXPECT_EQ(simulator_.pending_replies(), 3u);
}

TEST_F(SimulatorFrontPanel, RefusedLinesAreLoggedAndChangeNothing) {
    Lines({"device SIM9", "pgm 7", "set NoSuchField 1"});
    // The text is exactly at the limit, so its length alone does not show that it was too long;
    // the flag set to true does.
    simulator_.QueueFrontPanelLines({{std::string(sim::kMaxPanelLineLength, 'x'), true}});
    simulator_.FrontPanelTurn(0);
    EXPECT_TRUE(Logged("PANEL ignored, no such device: \"device SIM9\"\n"));
    EXPECT_TRUE(Logged("PANEL ignored, pgm takes one source: 1, 2, 3, 4 or bar: \"pgm 7\"\n"));
    EXPECT_TRUE(Logged("PANEL ignored, no state field of that name"));
    EXPECT_TRUE(Logged("PANEL ignored, longer than 256 bytes"));
    // With no STATE line at all, none of the four refused lines changed a field on either device.
    EXPECT_FALSE(Logged(" STATE ")) << log_.text();
    EXPECT_FALSE(Logged("commands now change")) << "the selection stays every device";
}

// `yes cut` into the front panel of fifty devices: each turn of the loop
// carries out a bounded number of commands and writes a bounded number of log
// lines, so the state read that arrives in the same turn is still answered.
TEST(SimulatorFrontPanelFlood, EachTurnDoesBoundedWorkAndTheReadsAreAnswered) {
    std::vector<std::string> arguments;
    for (int i = 1; i <= 50; ++i) {
        arguments.push_back("--device");
        arguments.push_back("name=SIM" + std::to_string(i) + ",ip=10.77.0." +
                            std::to_string(10 + i));
    }
    // The views are made only once the vector is complete: growing it moves the strings, which can
    // leave earlier views dangling.
    const sim::SimOptions options =
        *sim::ParseOptions(std::vector<std::string_view>(arguments.begin(), arguments.end()))
             .options;
    MemoryLog log;
    sim::Simulator simulator(options, log.log());

    // What one read of the FIFO gives: as many lines as fit its buffer.
    std::vector<sim::PanelLine> flood(sim::kMaxPanelReadBytes / 4, {"cut", false});
    // Taken before the move below gives the lines away. The division by 4 above is the three
    // letters of "cut" and a newline.
    const std::size_t flooded = flood.size();
    simulator.QueueFrontPanelLines(std::move(flood));

    const sim::DeviceConfig& last = options.devices.back();
    devlink::DeviceRecord record;
    record.devType = last.identity.dev_type;
    record.devId = last.identity.dev_id;
    const devlink::Frame read = devlink::BuildRequest(record, devlink::CMD_READ_STATE);
    // Counts newlines, one per log line. The text is kept in a local so that both iterators belong
    // to the same string.
    const auto count_lines = [&log] {
        const std::string text = log.text();
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    };

    std::size_t turns = 0;
    while (simulator.front_panel_backlog() != 0) {
        const std::size_t backlog = simulator.front_panel_backlog();
        const std::size_t lines = count_lines();
        simulator.FrontPanelTurn(0);
        ++turns;
        // A turn takes a full batch, or whatever is left when less than a batch remains, so the
        // backlog shrinks every time and the loop ends.
        EXPECT_EQ(backlog - simulator.front_panel_backlog(),
                  std::min(backlog, sim::kMaxPanelCommandsPerTurn));
        // The bounded lines and the one that counts the rest.
        ASSERT_LE(count_lines() - lines, sim::kMaxPanelLogLinesPerTurn + 1);

        const std::size_t replies = simulator.pending_replies();
        bool given = false;
        simulator.ReceiveSome(
            [&]() -> std::optional<sim::Datagram> {
                if (given) return std::nullopt;
                given = true;
                return sim::Datagram{{read.view().begin(), read.view().end()},
                                     {kPanel, 7000},
                                     *last.address,
                                     *last.address};
            },
            0);
        // Exactly one more reply: the read is addressed to the last device alone, and the cut
        // commands queue no answers of their own.
        ASSERT_EQ(simulator.pending_replies(), replies + 1) << "turn " << turns;
    }
    // Division rounded up, as a partly filled last turn still counts: 10 lines at 4 per turn would
    // give (10 + 3) / 4 = 3 turns.
    EXPECT_EQ(turns, (flooded + sim::kMaxPanelCommandsPerTurn - 1) / sim::kMaxPanelCommandsPerTurn);
    EXPECT_NE(log.text().find("more lines about front-panel commands not logged"),
              std::string::npos);
    // The limit leaves out later lines, not the first ones, so the command is still seen in full
    // for the first device.
    EXPECT_NE(log.text().find("PANEL device=SIM1 cut"), std::string::npos);
}

}  // namespace
