// Switchers on the fake network that behave as the simulator's model does:
// each answers the search with its name, the state read with its state and
// an acknowledged command with the value now in force, and every command
// changes its state. A test can script an acknowledgement or leave a code or
// the state read unanswered.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device_codec.h"
#include "net/fake_system.h"
#include "switcher_model.h"

namespace testing_support {

class FakeSwitcher {
  public:
    FakeSwitcher(std::string name, net::Endpoint address, sim::Identity identity,
                 const devlink::SwitcherAllData& state = {});

    const std::string& name() const { return name_; }
    net::Endpoint address() const { return address_; }
    const devlink::SwitcherAllData& state() const { return model_.state(); }
    // Powers the switcher up again in this state.
    void SetState(const devlink::SwitcherAllData& state);

    // Every later request with this code is acknowledged with this status and
    // these value bytes, whatever the model would say.
    void AnswerAcks(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                    std::uint8_t high = 0);
    // Every later request with this code is acknowledged with this status and
    // the value it carried.
    void EchoAcks(std::uint8_t code, std::uint8_t status = 0);
    // Requests with this code get no answer.
    void StopAnswering(std::uint8_t code);

    // The answer to a request this switcher received, if it gives one.
    std::optional<std::vector<std::uint8_t>> Answer(std::span<const std::uint8_t> datagram,
                                                    std::uint64_t now_ms);

    bool answers_search = true;
    bool answers_state = true;

  private:
    struct Scripted {
        bool echo = false;
        std::uint8_t status = 0;
        std::uint8_t low = 0;
        std::uint8_t high = 0;
    };

    std::string name_;
    net::Endpoint address_;
    sim::Identity identity_;
    sim::SwitcherModel model_;
    std::map<std::uint8_t, std::optional<Scripted>> scripted_;  // nullopt: no answer
};

// Every switcher on one fake network, answering what is sent to it (or
// broadcast) after a millisecond.
class FakeSwitchers {
  public:
    explicit FakeSwitchers(net::FakeSystem& network);
    FakeSwitchers(const FakeSwitchers&) = delete;
    FakeSwitchers& operator=(const FakeSwitchers&) = delete;
    ~FakeSwitchers();

    FakeSwitcher& Add(FakeSwitcher switcher);
    FakeSwitcher& at(std::size_t index) { return switchers_.at(index); }
    // Sees every datagram the program sends, before any switcher answers it.
    std::function<void(const net::FakeSystem::SentDatagram&)> on_request;
    // A lossy network: true loses the request before any switcher sees it,
    // or the answer of one that took effect.
    std::function<bool(const net::FakeSystem::SentDatagram&)> loses_request;
    std::function<bool(const net::FakeSystem::SentDatagram&)> loses_answer;
    // A slow network: how many milliseconds the answer to this request takes
    // (one when unset).
    std::function<std::uint64_t(const net::FakeSystem::SentDatagram&)> answer_delay;
    // Keeps the first count switchers and takes the others off the network.
    void Truncate(std::size_t count) {
        if (count < switchers_.size()) {
            switchers_.erase(switchers_.begin() + static_cast<std::ptrdiff_t>(count),
                             switchers_.end());
        }
    }

  private:
    void Respond(const net::FakeSystem::SentDatagram& request);

    net::FakeSystem& network_;
    std::deque<FakeSwitcher> switchers_;  // references stay valid as switchers are added
};

}  // namespace testing_support
