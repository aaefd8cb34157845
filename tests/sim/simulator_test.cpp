// The serving loop's steps without a socket: bounded work per turn under a
// flood, a bounded queue of waiting answers, and a log that is safe to tail.
#include "simulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "link/frame.h"
#include "memory_log.h"

namespace {

constexpr std::uint32_t kPanel = 0x0A4D0001;   // 10.77.0.1
constexpr std::uint32_t kDevice = 0x0A4D000B;  // 10.77.0.11

using testing_support::MemoryLog;

sim::SimOptions Options(std::vector<std::string_view> args) {
    const sim::ParsedOptions parsed = sim::ParseOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options.value_or(sim::SimOptions{});
}

sim::Datagram SearchRequest() {
    const devlink::Frame frame = devlink::BuildSearchRequest(net::LocalDateTime{});
    return {{frame.view().begin(), frame.view().end()}, {kPanel, 7000}, 0xFFFFFFFF, kDevice};
}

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
            if (++reads > kGivesUpAfter) return std::nullopt;
            return SearchRequest();
        },
        0);
    EXPECT_LE(reads, static_cast<int>(sim::kMaxReadsPerTurn));
}

TEST(Simulator, AFloodDropsTheOldestWaitingAnswersWithALogLine) {
    MemoryLog log;
    sim::Simulator simulator(Options({"--device", "name=SIM1,ip=10.77.0.11", "--delay-ms", "5000"}),
                             log.log());
    constexpr std::size_t kOver = 5;
    std::size_t left = sim::kMaxPendingReplies + kOver;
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
    EXPECT_EQ(Occurrences(log.text(), "reply queue full (1024), oldest dropped"),
              static_cast<int>(kOver));
}

TEST(Simulator, TheLogShowsControlCharactersEscaped) {
    MemoryLog log;
    sim::SimLog& sim_log = log.log();
    sim_log.Write("START", "device=CAM\x1b]52;c;SGk=\x07\r\nFAKE \x9b");
    const std::string text = log.text();
    EXPECT_NE(text.find("device=CAM\\x1b]52;c;SGk=\\x07\\x0d\\x0aFAKE \\x9b\n"), std::string::npos)
        << text;
    EXPECT_EQ(Occurrences(text, "\n"), 1);
}

}  // namespace
