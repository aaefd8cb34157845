/*
 * Keeps the open inputs, the output count and the sent messages in one State, shared by the fake
 * and by the inputs and outputs it opens. OpenInput registers a receiver under an id, Deliver runs
 * the receivers registered for a port, and destroying the input removes its entry. Sends from
 * every output land in one list, in the order they were made. There is no locking, so all of it
 * belongs on one thread.
 */
#include "fake_ports.h"

#include <map>
#include <utility>

#include "port_choice.h"

namespace midiport {

struct FakePorts::State {
    struct OpenInput {
        std::string port;
        Receiver received;
    };
    // Counts up and is not reused, so an id gathered by Deliver cannot come to mean an input
    // opened later.
    std::uint64_t next_id = 0;
    std::map<std::uint64_t, OpenInput> inputs;
    std::size_t outputs = 0;
    bool fail_send = false;
    std::vector<Sent> sent;
};

namespace {

class FakeInput final : public Input {
  public:
    FakeInput(std::shared_ptr<FakePorts::State> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    // The shared state is still alive here even if the fake has gone, so erasing the entry is
    // valid in either order of destruction.
    ~FakeInput() override { state_->inputs.erase(id_); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

  private:
    std::shared_ptr<FakePorts::State> state_;
    std::uint64_t id_;
};

class FakeOutput final : public Output {
  public:
    FakeOutput(std::shared_ptr<FakePorts::State> state, std::string port)
        : state_(std::move(state)), port_(std::move(port)) {
        ++state_->outputs;
    }
    ~FakeOutput() override { --state_->outputs; }
    FakeOutput(const FakeOutput&) = delete;
    FakeOutput& operator=(const FakeOutput&) = delete;

    bool Send(std::span<const std::uint8_t> message) override {
        // A refused message leaves no trace in the sent list.
        if (!IsDeliverable(message) || state_->fail_send) return false;
        state_->sent.push_back({port_, {message.begin(), message.end()}});
        return true;
    }

  private:
    std::shared_ptr<FakePorts::State> state_;
    std::string port_;
};

}  // namespace

FakePorts::FakePorts(PortNames given)
    : ports(std::move(given)), state_(std::make_shared<State>()) {}

std::size_t FakePorts::Deliver(std::string_view port, std::span<const std::uint8_t> message) {
    if (!IsDeliverable(message)) return 0;
    // A receiver may close inputs, its own among them: each is looked up
    // again before it runs.
    std::vector<std::uint64_t> ids;
    // Ids are gathered before any receiver runs, as a receiver that opens or closes inputs changes
    // the map. An input opened during the delivery does not get this message.
    for (const auto& [id, input] : state_->inputs) {
        if (input.port == port) ids.push_back(id);
    }
    std::size_t ran = 0;
    for (const std::uint64_t id : ids) {
        const auto input = state_->inputs.find(id);
        if (input == state_->inputs.end()) continue;
        // A copy, because a receiver that closes its own input erases the map entry, which would
        // destroy the function while it runs.
        const Receiver received = input->second.received;
        received(message);
        ++ran;
    }
    return ran;
}

void FakePorts::SetSendFails(bool fails) {
    state_->fail_send = fails;
}

const std::vector<FakePorts::Sent>& FakePorts::sent() const {
    return state_->sent;
}
std::size_t FakePorts::open_input_count() const {
    return state_->inputs.size();
}
std::size_t FakePorts::open_output_count() const {
    return state_->outputs;
}

std::variant<std::unique_ptr<Input>, std::string> FakePorts::OpenInput(std::string_view name,
                                                                       Receiver received) {
    // Tested before the name, so a scripted refusal wins over a missing port.
    if (refuse_open) return *refuse_open;
    if (!received) return CannotOpenText(Direction::kInput, name, "no receiver");
    const auto index = FirstPortNamed(ports.inputs, name);
    if (!index) return NoPortText(Direction::kInput, name);
    const std::uint64_t id = state_->next_id++;
    // The port's name is copied, so later changes to the ports list leave this input reachable
    // under the name it was opened with.
    state_->inputs[id] = {ports.inputs[*index], std::move(received)};
    return std::make_unique<FakeInput>(state_, id);
}

std::variant<std::unique_ptr<Output>, std::string> FakePorts::OpenOutput(std::string_view name) {
    if (refuse_open) return *refuse_open;
    const auto index = FirstPortNamed(ports.outputs, name);
    if (!index) return NoPortText(Direction::kOutput, name);
    return std::make_unique<FakeOutput>(state_, ports.outputs[*index]);
}

}  // namespace midiport
