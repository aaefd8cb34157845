// The system's MIDI ports (RealPorts, on RtMidi) for real, run by
// jack_round_trip_test.sh: first with no MIDI system at all, then on the
// script's own JACK server with the test peer's ports, where every message
// our input receives is echoed by our output and the peer checks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "link/terminal_text.h"
#include "midiport/message_inbox.h"
#include "midiport/midi_ports.h"
#include "peer_script.h"

namespace midiport {
namespace {

using midipeer::Bytes;

constexpr const char* kClient = "vaz-ports-test";
constexpr auto kPatience = std::chrono::seconds(20);

// Port names come from the system: shown only made safe.
std::string Shown(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "[" + devlink::TerminalSafe(name) + "] ";
    return text;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <class Opened>
std::string WhyNot(const std::variant<Opened, std::string>& opened) {
    const auto* why = std::get_if<std::string>(&opened);
    return why != nullptr ? *why : "(opened)";
}

// Run while no JACK server of the test's name is up, on a machine without
// ALSA's sequencer.
TEST(NoMidiSystem, ListsNothingAndSaysWhy) {
    const PortNames names = RealPorts(kClient)->List();
    EXPECT_TRUE(names.inputs.empty()) << Shown(names.inputs);
    EXPECT_TRUE(names.outputs.empty()) << Shown(names.outputs);
    EXPECT_EQ(names.problem.rfind("no MIDI system answers (JACK: ", 0), 0u) << names.problem;
    EXPECT_NE(names.problem.find("; ALSA: "), std::string::npos) << names.problem;
}

TEST(NoMidiSystem, OpensNothingAndSaysWhy) {
    auto ports = RealPorts(kClient);
    const std::string input = WhyNot(ports->OpenInput("anything", [](auto) {}));
    EXPECT_EQ(input.rfind("cannot open the MIDI input port named \"anything\": no MIDI system "
                          "answers (JACK: ",
                          0),
              0u)
        << input;
    const std::string output = WhyNot(ports->OpenOutput("anything"));
    EXPECT_EQ(output.rfind("cannot open the MIDI output port named \"anything\": no MIDI system "
                           "answers (JACK: ",
                           0),
              0u)
        << output;
}

TEST(JackPorts, ListsThePeersPortsEachWayAndNotTheOther) {
    const PortNames names = RealPorts(kClient)->List();
    EXPECT_EQ(names.problem, "");
    // The peer's sender is a source: one of our inputs; its reader one of
    // our outputs.
    EXPECT_TRUE(Has(names.inputs, midipeer::kSenderPort)) << Shown(names.inputs);
    EXPECT_FALSE(Has(names.inputs, midipeer::kReaderPort)) << Shown(names.inputs);
    EXPECT_TRUE(Has(names.outputs, midipeer::kReaderPort)) << Shown(names.outputs);
    EXPECT_FALSE(Has(names.outputs, midipeer::kSenderPort)) << Shown(names.outputs);
}

TEST(JackPorts, SaysWhyForANameNoPortHas) {
    auto ports = RealPorts(kClient);
    EXPECT_EQ(WhyNot(ports->OpenInput("vaz-no-such-port", [](auto) {})),
              "no MIDI input port named \"vaz-no-such-port\"");
    EXPECT_EQ(WhyNot(ports->OpenOutput("vaz-no-such-port")),
              "no MIDI output port named \"vaz-no-such-port\"");
    // The peer's reader takes no input from us: it is no input port.
    EXPECT_EQ(WhyNot(ports->OpenInput(midipeer::kReaderPort, [](auto) {})),
              std::string("no MIDI input port named \"") + midipeer::kReaderPort + "\"");
}

// Waits on the inbox's wake, as the program's loop does.
class Wakes {
  public:
    void Wake() {
        {
            const std::lock_guard lock(mutex_);
            woken_ = true;
        }
        changed_.notify_all();
    }
    bool Await() {
        std::unique_lock lock(mutex_);
        const bool woken = changed_.wait_for(lock, kPatience, [&] { return woken_; });
        woken_ = false;
        return woken;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
};

TEST(JackPorts, EchoesWhatThePeerSendsByteForByte) {
    Wakes wakes;
    MessageInbox inbox([&] { wakes.Wake(); });
    auto ports = RealPorts(kClient);
    // By part of its name, as an operator gives it.
    auto input = ports->OpenInput("peer-sender", [&](auto message) { inbox.Push(message); });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Input>>(input)) << WhyNot(input);
    auto opened = ports->OpenOutput("peer-reader");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Output>>(opened)) << WhyNot(opened);
    Output& output = *std::get<std::unique_ptr<Output>>(opened);

    // Not a channel message: never sent, so the peer would see it first.
    EXPECT_FALSE(output.Send(Bytes{0x90, 0x01, 0x02, 0x03}));
    EXPECT_FALSE(output.Send(Bytes{}));
    ASSERT_TRUE(output.Send(midipeer::kReady));

    std::vector<Bytes> received;
    std::uint64_t dropped = 0;
    while (received.empty() || received.back() != midipeer::kStop) {
        ASSERT_TRUE(wakes.Await()) << "the peer's script stopped after " << received.size();
        MessageInbox::Taken taken = inbox.Take();
        dropped += taken.dropped;
        for (const MidiMessage& message : taken.messages) {
            received.emplace_back(message.view().begin(), message.view().end());
            EXPECT_TRUE(output.Send(message.view()));
        }
    }
    EXPECT_EQ(received, midipeer::Passing());
    EXPECT_EQ(dropped, 0u);
}

}  // namespace
}  // namespace midiport
