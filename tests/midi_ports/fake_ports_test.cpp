// The scripted fake: its ports are picked and its messages dropped by the
// real ports' rules, messages reach the receivers of the port named on the
// caller's thread, sends are recorded, and opening or sending can fail.
#include "midiport/fake_ports.h"

#include <gtest/gtest.h>

#include <thread>
#include <variant>
#include <vector>

namespace midiport {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Surface() is the list of ports that the tests here build their fake from; two of its inputs
// share the start of their names, so that picking by part of a name has something to choose
// between. Heard collects what a receiver is given, and OpenedInput and OpenedOutput unwrap the
// port from the variant that opening returns, or record the reason it failed. Tests then play the
// device with Deliver, whose result is the number of receivers run, and read back what was sent
// from sent(). Closing a port is done by destroying its handle.
PortNames Surface() {
    return {.inputs = {"X-Touch:out 1", "X-Touch:out 2", "nanoKONTROL2:out"},
            .outputs = {"X-Touch:in 1", "nanoKONTROL2:in"},
            .problem = {}};
}

// Receivers made here point back at this object, so it must stay in place and alive for as long as
// messages may be delivered to them.
struct Heard {
    std::vector<Bytes> messages;
    std::vector<std::thread::id> threads;
    Receiver receiver() {
        return [this](std::span<const std::uint8_t> message) {
            // Copied, because a span only borrows the bytes and the caller's temporary is gone
            // after the delivery.
            messages.emplace_back(message.begin(), message.end());
            threads.push_back(std::this_thread::get_id());
        };
    }
};

// Gives null after recording the failure, so a test that goes on to use the port should check it
// first.
std::unique_ptr<Input> OpenedInput(FakePorts& ports, std::string_view name, Heard& heard) {
    auto opened = ports.OpenInput(name, heard.receiver());
    if (auto* why = std::get_if<std::string>(&opened)) ADD_FAILURE() << *why;
    // The port is the variant's first alternative, the reason the second.
    return std::get_if<std::unique_ptr<Input>>(&opened) ? std::move(std::get<0>(opened)) : nullptr;
}

std::unique_ptr<Output> OpenedOutput(FakePorts& ports, std::string_view name) {
    auto opened = ports.OpenOutput(name);
    if (auto* why = std::get_if<std::string>(&opened)) ADD_FAILURE() << *why;
    return std::get_if<std::unique_ptr<Output>>(&opened) ? std::move(std::get<0>(opened)) : nullptr;
}

TEST(FakePorts, ListsItsPorts) {
    FakePorts ports(Surface());
    const PortNames listed = ports.List();
    EXPECT_EQ(listed.inputs, Surface().inputs);
    EXPECT_EQ(listed.outputs, Surface().outputs);
    EXPECT_EQ(listed.problem, "");
}

TEST(FakePorts, DeliversToTheFirstPortNamedOnTheCallersThread) {
    FakePorts ports(Surface());
    Heard heard;
    Heard other;
    // Both "X-Touch:out 1" and "X-Touch:out 2" contain this name; the first in the list is the one
    // opened.
    auto input = OpenedInput(ports, "X-Touch", heard);
    auto nano = OpenedInput(ports, "nano", other);

    // The result counts receivers, not bytes: one input is open on this port, so 1. Deliver takes
    // the port's full name.
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{0x90, 0x3C, 0x64}), 1u);
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{0xC0, 0x02}), 1u);
    EXPECT_EQ(ports.Deliver("X-Touch:out 2", Bytes{0xB0, 0x07, 0x7F}), 0u) << "not the one opened";
    EXPECT_EQ(heard.messages, (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xC0, 0x02}}));
    // Two messages, two entries, both this thread: delivery happens inside the call, so Heard
    // needs no lock.
    EXPECT_EQ(heard.threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_TRUE(other.messages.empty());
}

TEST(FakePorts, DropsWhatTheRealPortsDrop) {
    FakePorts ports(Surface());
    Heard heard;
    auto input = OpenedInput(ports, "X-Touch:out 1", heard);
    // Nothing to deliver in an empty message, and the next has four bytes where a channel message
    // has at most three. Both count as reaching nobody, although the port is open.
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{}), 0u);
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{0xF0, 0x7E, 0xF7, 0x00}), 0u);
    EXPECT_TRUE(heard.messages.empty());
}

TEST(FakePorts, AClosedInputHearsNothingMore) {
    FakePorts ports(Surface());
    Heard heard;
    auto input = OpenedInput(ports, "X-Touch:out 1", heard);
    EXPECT_EQ(ports.open_input_count(), 1u);
    // Destroying the handle closes the input, and the count falls at once.
    input.reset();
    EXPECT_EQ(ports.open_input_count(), 0u);
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{0xFA}), 0u);
    EXPECT_TRUE(heard.messages.empty());
}

TEST(FakePorts, AReceiverMayCloseItsOwnInput) {
    FakePorts ports(Surface());
    std::unique_ptr<Input> input;
    std::unique_ptr<Input> second;
    int runs = 0;
    // The first run destroys both inputs, its own included, and still uses its captures after
    // that. The fake must therefore keep the receiver alive until it returns, and look again
    // whether the next input is still open before running it.
    auto closing = [&](std::span<const std::uint8_t>) {
        ++runs;
        input.reset();
        second.reset();
    };
    input = std::get<0>(ports.OpenInput("X-Touch:out 1", closing));
    // One port may be open twice, with a receiver for each.
    second = std::get<0>(ports.OpenInput("X-Touch:out 1", closing));
    // Two inputs were open when delivery began, but only the first was run, so the count is 1 and
    // not 2.
    EXPECT_EQ(ports.Deliver("X-Touch:out 1", Bytes{0xFA}), 1u);
    EXPECT_EQ(runs, 1) << "the second was closed by the first";
}

TEST(FakePorts, OpenedPortsOutliveTheFake) {
    // Declared outside the block so that they are destroyed after the fake: what an open port
    // needs must not live in the fake alone.
    std::unique_ptr<Input> input;
    std::unique_ptr<Output> output;
    {
        FakePorts ports(Surface());
        Heard heard;
        input = OpenedInput(ports, "X-Touch:out 1", heard);
        output = OpenedOutput(ports, "X-Touch:in 1");
    }
    ASSERT_NE(output, nullptr);
    // Sending still succeeds although there is no fake left to ask for the record.
    EXPECT_TRUE(output->Send(Bytes{0x90, 0x3C, 0x64}));
    input.reset();
}

TEST(FakePorts, SaysWhyForANameNoPortHas) {
    FakePorts ports(Surface());
    Heard heard;
    auto input = ports.OpenInput("Launchpad", heard.receiver());
    // Fatal, as reading the reason from a variant that holds a port would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(input));
    EXPECT_EQ(std::get<std::string>(input), "no MIDI input port named \"Launchpad\"");
    // An output's name is no input's.
    EXPECT_EQ(std::get<std::string>(ports.OpenInput("X-Touch:in", heard.receiver())),
              "no MIDI input port named \"X-Touch:in\"");
    EXPECT_EQ(std::get<std::string>(ports.OpenOutput("")), "no MIDI output port named \"\"");
    // This name does match a port; it is the empty receiver that is refused, with a message of its
    // own.
    EXPECT_EQ(std::get<std::string>(ports.OpenInput("X-Touch", Receiver{})),
              "cannot open the MIDI input port named \"X-Touch\": no receiver");
    // A refused opening must leave nothing counted as open.
    EXPECT_EQ(ports.open_input_count(), 0u);
    EXPECT_EQ(ports.open_output_count(), 0u);
}

TEST(FakePorts, RecordsWhatIsSentAndWhere) {
    FakePorts ports(Surface());
    // Opened by part of the name, but recorded below under the full one, "X-Touch:in 1".
    auto touch = OpenedOutput(ports, "X-Touch");
    auto nano = OpenedOutput(ports, "nano");
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(nano, nullptr);
    EXPECT_TRUE(touch->Send(Bytes{0x90, 0x3C, 0x7F}));
    EXPECT_TRUE(nano->Send(Bytes{0xB0, 0x2A, 0x00}));
    EXPECT_FALSE(touch->Send(Bytes{})) << "the real ports send nothing empty";
    EXPECT_FALSE(touch->Send(Bytes{0xF0, 0x00, 0x00, 0xF7})) << "nor anything longer";
    // One list for all outputs, in the order of sending; the two refused messages leave no entry.
    EXPECT_EQ(ports.sent(),
              (std::vector<FakePorts::Sent>{{"X-Touch:in 1", {0x90, 0x3C, 0x7F}},
                                            {"nanoKONTROL2:in", {0xB0, 0x2A, 0x00}}}));
    EXPECT_EQ(ports.open_output_count(), 2u);
}

TEST(FakePorts, FailsToSendWhileTold) {
    FakePorts ports(Surface());
    auto output = OpenedOutput(ports, "X-Touch");
    ASSERT_NE(output, nullptr);
    // Works on an output that is already open. A failed send is not recorded, so after the second
    // try there is one entry, not two.
    ports.SetSendFails(true);
    EXPECT_FALSE(output->Send(Bytes{0x90, 0x3C, 0x7F}));
    EXPECT_TRUE(ports.sent().empty());
    ports.SetSendFails(false);
    EXPECT_TRUE(output->Send(Bytes{0x90, 0x3C, 0x7F}));
    EXPECT_EQ(ports.sent().size(), 1u);
}

TEST(FakePorts, RefusesToOpenWhenTold) {
    FakePorts ports(Surface());
    // Set, it comes before the choice of a port: "X-Touch" would match both ways, yet the reason
    // is returned word for word.
    ports.refuse_open = "no MIDI system answers (JACK: down; ALSA: down)";
    Heard heard;
    EXPECT_EQ(std::get<std::string>(ports.OpenInput("X-Touch", heard.receiver())),
              *ports.refuse_open);
    EXPECT_EQ(std::get<std::string>(ports.OpenOutput("X-Touch")), *ports.refuse_open);
}

TEST(FakePorts, KeepsOpenPortsWhenTheListChanges) {
    FakePorts ports(Surface());
    Heard heard;
    auto input = OpenedInput(ports, "nanoKONTROL2:out", heard);
    // The list is empty from here on, but an open input keeps the name it was opened with and
    // still hears. A new opening goes by the list as it is now, and so finds nothing.
    ports.ports = {};
    EXPECT_TRUE(ports.List().inputs.empty());
    EXPECT_EQ(ports.Deliver("nanoKONTROL2:out", Bytes{0xFA}), 1u);
    EXPECT_EQ(std::get<std::string>(ports.OpenInput("nano", heard.receiver())),
              "no MIDI input port named \"nano\"");
}

}  // namespace
}  // namespace midiport
