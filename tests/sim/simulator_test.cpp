// The serving loop's steps without a socket: bounded work per turn under a
// flood, a bounded queue of waiting answers, and a log that is safe to tail.
#include "simulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "link/command_catalogue.h"
#include "link/frame.h"
#include "memory_log.h"

namespace {

constexpr std::uint32_t kPanel = 0x0A4D0001;   // 10.77.0.1
// Must stay the same address as the ip= text given to the simulator in the tests below.
constexpr std::uint32_t kDevice = 0x0A4D000B;  // 10.77.0.11

using testing_support::MemoryLog;

// A parse error fails the test with its message, and the default options returned then let the
// test run on without dereferencing an empty optional.
sim::SimOptions Options(std::vector<std::string_view> args) {
    const sim::ParsedOptions parsed = sim::ParseOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options.value_or(sim::SimOptions{});
}

// Sent to the broadcast address 0xFFFFFFFF, with the device's own address as the last member.
sim::Datagram SearchRequest() {
    const devlink::Frame frame = devlink::BuildSearchRequest(net::LocalDateTime{});
    return {{frame.view().begin(), frame.view().end()}, {kPanel, 7000}, 0xFFFFFFFF, kDevice};
}

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(Simulator, ReadsABoundedBatchPerTurnUnderAFlood) {
    MemoryLog log;
    sim::Simulator simulator(Options({"--device", "name=SIM1,ip=10.77.0.11"}), log.log());
    // A sender that never stops; it gives up only so that a loop without a
    // bound would end too, and fail below instead of hanging.
    constexpr int kGivesUpAfter = 100'000;
    int reads = 0;
    simulator.ReceiveSome(
        [&reads]() -> std::optional<sim::Datagram> {
            // Counts calls, including one that gives nothing. Without a bound the count would
            // reach 100,001 and fail the comparison below.
            if (++reads > kGivesUpAfter) return std::nullopt;
            return SearchRequest();
        },
        0);
    EXPECT_LE(reads, static_cast<int>(sim::kMaxReadsPerTurn));
}

// The clock stays at 0 and each answer is delayed by 5000 ms, so none falls due and all of them
// pile up in the queue.
TEST(Simulator, AFloodDropsTheOldestWaitingAnswersWithALogLine) {
    MemoryLog log;
    sim::Simulator simulator(Options({"--device", "name=SIM1,ip=10.77.0.11", "--delay-ms", "5000"}),
                             log.log());
    constexpr std::size_t kOver = 5;
    std::size_t left = sim::kMaxPendingReplies + kOver;
    // One call reads only a bounded batch, so it takes repeated calls to hand over all 1024 + 5
    // requests.
    while (left > 0) {
        simulator.ReceiveSome(
            [&left]() -> std::optional<sim::Datagram> {
                if (left == 0) return std::nullopt;
                --left;
                return SearchRequest();
            },
            0);
    }
    EXPECT_EQ(simulator.pending_replies(), sim::kMaxPendingReplies);
    // Each of the five answers over the limit pushes out one older answer and writes one line.
    EXPECT_EQ(Occurrences(log.text(), "reply queue full (1024), oldest dropped"),
              static_cast<int>(kOver));
}

TEST(Simulator, ALostAnswerLeavesTheChangeMadeAndIsLogged) {
    MemoryLog log;
    sim::Simulator simulator(
        Options({"--device", "name=SIM1,ip=10.77.0.11,type=0x42,id=7", "--drop-replies", "1"}),
        log.log());
    devlink::DeviceRecord device{};
    // Copies ten characters without a terminator; the record was zeroed above, so what follows
    // them in it is zero.
    std::memcpy(device.ipText, "10.77.0.11", 10);
    device.devType = 0x42;
    device.devId = 7;
    const devlink::Frame size = devlink::BuildRequest(device, devlink::CMD_PIP_SIZE, 2);
    bool once = false;
    simulator.ReceiveSome(
        [&]() -> std::optional<sim::Datagram> {
            // exchange returns the old value: false on the first call, which gives the datagram,
            // and true afterwards, which ends the reading.
            if (std::exchange(once, true)) return std::nullopt;
            return sim::Datagram{
                {size.view().begin(), size.view().end()}, {kPanel, 7000}, kDevice, kDevice};
        },
        0);
    EXPECT_EQ(simulator.pending_replies(), 0u);
    EXPECT_EQ(Occurrences(log.text(), "answer to"), 1) << log.text();
    EXPECT_EQ(Occurrences(log.text(), "(reply lost)"), 1);
    // The size goes from 0 to 2 although the panel never hears of it.
    EXPECT_EQ(Occurrences(log.text(), "PIP_Size"), 1) << "the change was made";
}

TEST(Simulator, TheLogShowsControlCharactersEscaped) {
    MemoryLog log;
    sim::SimLog& sim_log = log.log();
    // The input mixes an escape, a bell, a line break and a byte above 0x7F. Each must come out as
    // \x and two lower-case hex digits, so that a terminal showing the log does not act on it.
    sim_log.Write("START", "device=CAM\x1b]52;c;SGk=\x07\r\nFAKE \x9b");
    const std::string text = log.text();
    EXPECT_NE(text.find("device=CAM\\x1b]52;c;SGk=\\x07\\x0d\\x0aFAKE \\x9b\n"), std::string::npos)
        << text;
    // The only newline is the one that ends the entry; the text after the embedded line break
    // cannot pass for an entry of its own.
    EXPECT_EQ(Occurrences(text, "\n"), 1);
}

}  // namespace
