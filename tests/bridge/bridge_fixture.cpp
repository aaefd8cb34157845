/*
 * Drives a bridge and its intake over a fake network and reads back what they sent. An OSC message
 * is encoded, delivered as a datagram and handled at once, so any answer is already in the
 * network's sent list when the call returns. The reading helpers filter that list by target and
 * decode it, either from its start or from the index kept in mark_. The end of a state read is
 * passed to the bridge first and then to the intake.
 */
#include "bridge_fixture.h"

#include "hex.h"

namespace testing_support {

bridge::BridgeOptions Options() {
    bridge::BridgeOptions options;
    options.feedback = {kFeedback};
    options.tsl = {kTally};
    return options;
}

devlink::SwitcherAllData State(std::uint8_t program, std::uint8_t preview) {
    devlink::SwitcherAllData state;
    state.pgmCh = program;
    state.pvwCh = preview;
    state.TransType = devlink::kTransTypeMix;
    return state;
}

bridge::OscMessage Int(const char* address, std::int64_t value) {
    return {address, {value}};
}

// The index from counts all datagrams sent, not just those to target. One that doesn't decode
// fails the test but is skipped, so the rest are still returned.
std::vector<bridge::OscMessage> OscSentTo(const net::FakeSystem& system, net::Endpoint target,
                                          std::size_t from) {
    std::vector<bridge::OscMessage> messages;
    for (std::size_t i = from; i < system.sent().size(); ++i) {
        const auto& sent = system.sent()[i];
        if (sent.to != target) continue;
        const auto decoded = bridge::DecodeOscMessage(sent.bytes);
        EXPECT_TRUE(std::holds_alternative<bridge::OscMessage>(decoded));
        if (const auto* message = std::get_if<bridge::OscMessage>(&decoded)) {
            messages.push_back(*message);
        }
    }
    return messages;
}

// Searches from the first datagram, whatever the mark. Later tokens overwrite earlier ones, so
// after a second subscribe the newest is returned; a confirm without exactly one string argument
// is passed over.
std::optional<std::string> TokenSentTo(const net::FakeSystem& system, net::Endpoint target) {
    std::optional<std::string> token;
    for (const bridge::OscMessage& message : OscSentTo(system, target)) {
        if (message.address != bridge::kConfirmAddress || message.arguments.size() != 1) continue;
        if (const auto* text = std::get_if<std::string>(&message.arguments[0])) token = *text;
    }
    return token;
}

// The bridge takes the intake by name here, so the intake has to be declared, and thus built,
// first. Log lines are thrown away.
FreshBridge::FreshBridge()
    : intake(system, host, [](std::string_view) {}),
      bridge(system, host, intake, Options(), [](std::string_view) {}) {}

// The waiting flag is cleared before the handlers run. Otherwise a read that one of them asks for
// would join the ended one and not be counted in reads.
void FreshBridge::Read(devlink::StateRead outcome, const devlink::SwitcherAllData& state) {
    host.read_waits = false;
    bridge.OnStateRead(outcome, state);
    intake.OnStateRead(outcome, state);
}

void FreshBridge::Osc(net::Endpoint from, const bridge::OscMessage& message) {
    system.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage(message));
    bridge.OnOscReadable();
}

// Both write to log_, which is declared before them so that it exists while they are built and
// outlives them.
BridgeTest::BridgeTest()
    : intake_(system_, host_, [this](std::string_view line) { log_.emplace_back(line); }),
      bridge_(system_, host_, intake_, Options(),
              [this](std::string_view line) { log_.emplace_back(line); }) {}

void BridgeTest::Read(devlink::StateRead outcome, const devlink::SwitcherAllData& state) {
    host_.read_waits = false;
    bridge_.OnStateRead(outcome, state);
    intake_.OnStateRead(outcome, state);
}

void BridgeTest::Osc(const bridge::OscMessage& message, net::Endpoint from) {
    system_.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage(message));
    bridge_.OnOscReadable();
}

// The token goes back from the endpoint it was sent to. A missing token ends only this helper, not
// the calling test, though the test is marked as failed.
void BridgeTest::SubscribeConfirmed(net::Endpoint from) {
    Osc({"/vaz/subscribe", {}}, from);
    const auto token = TokenSentTo(system_, from);
    ASSERT_TRUE(token.has_value()) << bridge::FormatEndpoint(from);
    Osc({std::string(bridge::kConfirmAddress), {*token}}, from);
}

// Also checks that each datagram to the target left from the OSC socket, which the decoded
// messages can't show.
std::vector<bridge::OscMessage> BridgeTest::FeedbackTo(net::Endpoint target) {
    for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
        if (system_.sent()[i].to == target) {
            EXPECT_EQ(system_.sent()[i].socket, bridge_.OscSocket());
        }
    }
    return OscSentTo(system_, target, mark_);
}

std::vector<testing_support::ReadTslPacket> BridgeTest::TallyPackets() {
    std::vector<testing_support::ReadTslPacket> packets;
    for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
        if (system_.sent()[i].to != kTally) continue;
        const auto packet = testing_support::ReadTsl(system_.sent()[i].bytes);
        EXPECT_TRUE(packet.has_value());
        if (packet) packets.push_back(*packet);
    }
    return packets;
}

// The raw bytes as hex, for tests that compare exact packets where TallyPackets gives the fields
// read from them.
std::vector<std::string> BridgeTest::TallyHex() {
    std::vector<std::string> packets;
    for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
        if (system_.sent()[i].to == kTally) {
            packets.push_back(testing_support::ToHex(system_.sent()[i].bytes));
        }
    }
    return packets;
}

// Counts lines, not occurrences: a line with the fragment twice counts once. The mark has no
// effect here, so lines from the whole test are included.
int BridgeTest::LogCount(const std::string& fragment) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const auto& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

}  // namespace testing_support
