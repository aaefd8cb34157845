/*
 * Answers the datagrams a program sends on the fake network by passing them through the
 * simulator's own decoder, model and encoders. FakeSwitchers registers itself as the network's
 * responder and offers each request to the switchers it is addressed to. A switcher first brings
 * its model up to the current time, then applies the request, then encodes the answer. Scripts
 * replace only acknowledgements, so the state still changes as the model decides.
 */
#include "fake_switcher.h"

#include "link/command_catalogue.h"
#include "link/device_link.h"

namespace testing_support {
namespace {

// Used when answer_delay is unset.
constexpr std::uint64_t kAnswerDelayMs = 1;

}  // namespace

FakeSwitcher::FakeSwitcher(std::string name, net::Endpoint address, sim::Identity identity,
                           const devlink::SwitcherAllData& state)
    : name_(std::move(name)),
      address_(address),
      identity_(identity),
      model_(state, sim::kDefaultAutoDurations) {}

// Builds a new model, so an AUTO still running is forgotten. The scripts stay in force.
void FakeSwitcher::SetState(const devlink::SwitcherAllData& state) {
    model_ = sim::SwitcherModel(state, sim::kDefaultAutoDurations);
}

void FakeSwitcher::AnswerAcks(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                              std::uint8_t high) {
    scripted_[code] = Scripted{false, status, low, high};
}

void FakeSwitcher::EchoAcks(std::uint8_t code, std::uint8_t status) {
    scripted_[code] = Scripted{true, status};
}

void FakeSwitcher::StopAnswering(std::uint8_t code) {
    // An entry holding nullopt means silence, whereas a code with no entry is answered by the
    // model.
    scripted_[code] = std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FakeSwitcher::Answer(
    std::span<const std::uint8_t> datagram, std::uint64_t now_ms) {
    const sim::DecodedRequest decoded = sim::DecodeRequest(datagram);
    if (decoded.fault != sim::FrameFault::kNone) return std::nullopt;
    const sim::Request& request = decoded.request;
    const auto scripted = scripted_.find(request.code);
    // Returns before the model is touched, so a request with a silenced code changes no state
    // either.
    if (scripted != scripted_.end() && !scripted->second) return std::nullopt;

    // An AUTO that has fallen due must swap the buses first, or the request would act on and
    // report the old ones.
    model_.Advance(now_ms);
    const sim::Outcome outcome = model_.Apply(request, now_ms);
    switch (outcome.reply) {
        case sim::ReplyKind::kSearchAnswer:
            if (!answers_search) return std::nullopt;
            return sim::EncodeSearchAnswer(identity_, name_);
        case sim::ReplyKind::kStateReply:
            if (!answers_state) return std::nullopt;
            return sim::EncodeStateReply(identity_, model_.state());
        // Only acknowledgements go on to the code below, so a script for a command without an
        // answer has no effect.
        case sim::ReplyKind::kAcknowledgement:
            break;
        case sim::ReplyKind::kNone:
            return std::nullopt;
    }
    if (scripted == scripted_.end()) {
        return sim::EncodeAcknowledgement(identity_, request.code, outcome.status, outcome.value,
                                          outcome.two_byte_value);
    }
    // A copy, so the echoed bytes do not end up in the stored script.
    Scripted answer = *scripted->second;
    if (answer.echo) {
        // Payload bytes the request lacks count as zero.
        answer.low = request.payload.size() > 0 ? request.payload[0] : 0;
        answer.high = request.payload.size() > 1 ? request.payload[1] : 0;
    }
    return sim::EncodeAcknowledgement(identity_, request.code, answer.status,
                                      static_cast<std::uint16_t>(answer.high << 8 | answer.low),
                                      true);
}

FakeSwitchers::FakeSwitchers(net::FakeSystem& network) : network_(network) {
    network_.SetResponder(
        [this](const net::FakeSystem::SentDatagram& request) { Respond(request); });
}

// The responder holds a pointer to this object, so it is removed before the object goes away.
FakeSwitchers::~FakeSwitchers() {
    network_.SetResponder({});
}

FakeSwitcher& FakeSwitchers::Add(FakeSwitcher switcher) {
    return switchers_.emplace_back(std::move(switcher));
}

void FakeSwitchers::Respond(const net::FakeSystem::SentDatagram& request) {
    if (on_request) on_request(request);
    if (loses_request && loses_request(request)) return;
    const bool broadcast = request.to.ip == devlink::kBroadcastAddress;
    for (FakeSwitcher& switcher : switchers_) {
        // A broadcast reaches every switcher, any other request only the one with that address.
        if (!broadcast && request.to.ip != switcher.address().ip) continue;
        auto answer = switcher.Answer(request.bytes, network_.elapsed_ms());
        // Asked only once an answer exists, so losing it leaves the switcher's change in place.
        if (answer && !(loses_answer && loses_answer(request))) {
            network_.DeliverTo(answer_delay ? answer_delay(request) : kAnswerDelayMs,
                               switcher.address(), devlink::kSwitcherPort, std::move(*answer));
        }
    }
}

}  // namespace testing_support
