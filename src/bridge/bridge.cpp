/*
 * Links OSC senders on one UDP socket with a switcher whose state is read through the host, and
 * keeps feedback targets, subscribers and tally displays up to date. Open has to succeed before
 * datagrams are handled or anything is sent. Received words go to the intake, except those about
 * subscribing, which are settled here. State reads and sent commands change the held state and end
 * in Publish, which compares it with what was last published and sends the differences. Timed work
 * is done in RunDue, and MsUntilDue tells how long it can wait.
 */
#include "bridge.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "link/command_effects.h"
#include "osc_feedback.h"
#include "session/exchange_queue.h"
#include "shown_text.h"
#include "source_tally.h"
#include "target_rules.h"

namespace bridge {
namespace {

// While a subscriber is still owed every value, MsUntilDue asks for a run at least this often.
constexpr std::uint32_t kOwedEveryValueCheckMs = 100;
// Targets named in one line of the opening lines.
constexpr std::size_t kTargetsPerLine = 8;

std::string ShownTallies(const std::vector<TslDisplay>& tallies) {
    std::string program = "none";
    std::string preview = "none";
    for (const TslDisplay& display : tallies) {
        // With several red or green displays, the last one is named.
        if (display.text == Tally::kRed) program = display.label;
        if (display.text == Tally::kGreen) preview = display.label;
    }
    return "program " + program + ", preview " + preview;
}

// "feedback to A B C", kTargetsPerLine targets a line, or "feedback to none".
std::vector<std::string> TargetLines(const std::string& lead,
                                     const std::vector<net::Endpoint>& targets,
                                     const std::string& none) {
    if (targets.empty()) return {lead + " " + none};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Starts a new line at targets 0, 8, 16 and so on, repeating the lead; nine targets make
        // two lines.
        if (i % kTargetsPerLine == 0) lines.push_back(lead);
        lines.back() += " " + FormatEndpoint(targets[i]);
    }
    return lines;
}

}  // namespace

// The log is wrapped once here, so whatever is passed to log_ below is cut to the line limit.
Bridge::Bridge(net::System& system, BridgeHost& host, ShowControlIntake& intake,
               BridgeOptions options, BridgeLog log)
    : system_(system),
      host_(host),
      intake_(intake),
      options_(std::move(options)),
      log_(BoundedLog(std::move(log))) {}

Bridge::~Bridge() {
    if (socket_ != net::kNoSocket) system_.Close(socket_);
}

// On failure the reason is logged and no socket stays open. The local addresses are fetched first,
// because the target check needs them, and they are kept for judging senders and subscribers
// later.
bool Bridge::Open() {
    host_addresses_ = system_.LocalAddresses();
    if (const auto refused = RefusedTargets(options_, host_addresses_)) {
        log_("cannot start: " + *refused);
        return false;
    }
    socket_ = system_.OpenUdp();
    if (socket_ == net::kNoSocket) {
        log_("cannot open a UDP socket for OSC");
        return false;
    }
    if (!system_.BindAnyAddress(socket_, options_.osc_port) || !system_.SetNonBlocking(socket_)) {
        log_("cannot listen for OSC on UDP port " + std::to_string(options_.osc_port) +
             " (does another program hold it?)");
        system_.Close(socket_);
        // Marks the socket as gone, so the destructor does not close it a second time.
        socket_ = net::kNoSocket;
        return false;
    }
    LogOpened();
    return true;
}

void Bridge::LogOpened() {
    log_("OSC on UDP port " + std::to_string(options_.osc_port) + "; state read " +
         (options_.follow_ms == 0 ? std::string("at start and on /vaz/sync")
                                  : "every " + std::to_string(options_.follow_ms) + " ms"));
    for (const std::string& line :
         TargetLines("feedback to", options_.feedback, "subscribers only")) {
        log_(line);
    }
    for (const std::string& line : TargetLines("TSL tally to", options_.tsl, "nobody")) log_(line);
}

// Relies on the socket being non-blocking: kNothing ends the loop when the queue is empty. Dropped
// and ignored datagrams count towards the limit too, so a steady stream cannot hold the caller
// here; what is left waits for the next call.
void Bridge::OnOscReadable() {
    std::array<std::uint8_t, kMaxOscDatagram> buffer{};
    for (std::size_t i = 0; i < kMaxDatagramsPerPoll; ++i) {
        const net::Received received = system_.ReceiveFrom(socket_, buffer);
        if (received.status == net::ReceiveStatus::kNothing) return;
        if (received.status == net::ReceiveStatus::kTooLarge) {
            LogReceived("osc " + FormatEndpoint(received.from) + ": dropped, larger than " +
                        std::to_string(kMaxOscDatagram) + " bytes");
            continue;
        }
        // Without this, feedback that found its way back to this port would be taken as a request.
        if (IsOwnOscEndpoint(received.from, options_.osc_port, host_addresses_)) {
            LogReceived("osc " + FormatEndpoint(received.from) +
                        ": ignored, sent from the bridge's own port");
            continue;
        }
        // The span points into buffer, which the next round overwrites, so it must not be kept
        // beyond this call.
        HandleDatagram(received.from, {buffer.data(), received.size});
    }
}

void Bridge::HandleDatagram(net::Endpoint from, std::span<const std::uint8_t> datagram) {
    const std::string sender = "osc " + FormatEndpoint(from) + ": ";
    auto decoded = DecodeOscMessage(datagram);
    if (const auto* error = std::get_if<OscDecodeError>(&decoded)) {
        LogReceived(sender + "ignored, " + error->reason);
        return;
    }
    OscMessage& message = std::get<OscMessage>(decoded);
    // This view, and word below, point into message, which has to outlive them.
    const std::string_view address = message.address;
    if (!address.starts_with(kOscPrefix)) {
        LogReceived(sender + "ignored " + ShownOscMessage(message) + ": not a /vaz/ address");
        return;
    }
    // Feedback to the sender is OSC's own business; every other word is
    // the intake's to decide.
    const std::string_view word = address.substr(kOscPrefix.size());
    if (word != "subscribe" && word != "confirm") {
        ShowRequest request;
        request.origin = Origin::kOsc;
        request.from = "osc " + FormatEndpoint(from);
        // Must come before the arguments are moved out of message below, or the shown text would
        // lack them.
        request.shown = ShownOscMessage(message);
        request.word = word;
        request.arguments = std::move(message.arguments);
        intake_.Take(request, {});
        return;
    }
    const RequestAction action = InterpretOscMessage(message);
    switch (action.kind) {
        case RequestAction::Kind::kSubscribe:
            Subscribe(from);
            return;
        case RequestAction::Kind::kConfirm:
            Confirm(from, action.token);
            return;
        case RequestAction::Kind::kRefused:
            LogReceived(sender + "ignored " + ShownOscMessage(message) + ": " + action.why);
            return;
        default:
            return;  // a button's release
    }
}

// Sorts the sender into one of four cases: a configured target or a current subscriber gets every
// value again, one the list cannot take is refused, and a newcomer has to confirm first. The last
// two return early, so no values are sent on their account.
void Bridge::Subscribe(net::Endpoint from) {
    const std::string sender = "osc " + FormatEndpoint(from) + ": ";
    if (const auto why = RefusedSubscriber(from, options_.osc_port, host_addresses_)) {
        LogReceived(sender + "ignored /vaz/subscribe: no feedback to " + *why);
        return;
    }
    const bool is_target = std::find(options_.feedback.begin(), options_.feedback.end(), from) !=
                           options_.feedback.end();
    if (is_target) {
        LogReceived(sender + "/vaz/subscribe: a feedback target, every value again");
        subscribers_.Subscribe(from, true, system_.TickMs());
    } else if (subscribers_.Contains(from)) {
        LogSubscribed(from, subscribers_.Subscribe(from, false, system_.TickMs()));
    } else if (const auto refused = subscribers_.Refusal(from)) {
        // Asked before a token is made, so nobody is invited to confirm when there is no place.
        LogSubscribed(from, *refused);
        return;
    } else {
        // A newcomer: nothing but the token until it shows that it is there.
        AskToConfirm(from);
        return;
    }
    SendEveryValueDue();
}

// A UDP sender address alone does not show who is there, so the answer to a newcomer is one small
// message with a token. Only kSend sends anything; the other outcomes are just logged, which
// limits what repeated requests can direct at an address.
void Bridge::AskToConfirm(net::Endpoint from) {
    const std::string sender = "osc " + FormatEndpoint(from) + ": /vaz/subscribe";
    const SubscribeConfirmations::Ask ask = confirmations_.AskToConfirm(from, system_.TickMs());
    switch (ask.outcome) {
        case SubscribeConfirmations::Asked::kSend:
            LogReceived(sender + ": asked to confirm within " +
                        std::to_string(kConfirmWithinMs / 1000) + " s");
            Send(EncodeOscMessage({std::string(kConfirmAddress), {ask.token}}), from);
            return;
        case SubscribeConfirmations::Asked::kSentAlready:
            LogReceived(sender + ": a token went there within " +
                        std::to_string(kConfirmWithinMs / 1000) + " s already, nothing sent");
            return;
        case SubscribeConfirmations::Asked::kAddressBusy:
            LogReceived(sender + " refused: " + std::to_string(kTokensPerAddressPerSecond) +
                        " tokens went to this address within the last second");
            return;
        case SubscribeConfirmations::Asked::kNoKey:
            LogReceived(sender + " refused: the system's random source failed");
            return;
    }
}

// The token has to match this very sender. A valid one still does not promise a place, as the list
// may have filled up since it was sent; the outcome of Subscribe decides, and is logged.
void Bridge::Confirm(net::Endpoint from, std::string_view token) {
    if (!confirmations_.Confirm(from, token, system_.TickMs())) {
        LogReceived("osc " + FormatEndpoint(from) +
                    ": ignored /vaz/confirm: not a token made for this sender in the last " +
                    std::to_string(2 * kConfirmWithinMs / 1000) + " s");
        return;
    }
    LogSubscribed(from, subscribers_.Subscribe(from, false, system_.TickMs()));
    SendEveryValueDue();
}

void Bridge::LogSubscribed(net::Endpoint from, SubscriberList::Outcome outcome) {
    const std::string sender = "osc " + FormatEndpoint(from) + ": ";
    switch (outcome) {
        case SubscriberList::Outcome::kAdded:
            // Counted after the subscriber was added, so the number includes it.
            LogReceived(sender + "confirmed: subscriber " +
                        std::to_string(subscribers_.endpoints().size()) + " of " +
                        std::to_string(kMaxSubscribers) + " for " +
                        std::to_string(kSubscriptionLapsesAfterMs / 1000) + " s");
            return;
        case SubscriberList::Outcome::kAlready:
            LogReceived(sender + "/vaz/subscribe: renewed for " +
                        std::to_string(kSubscriptionLapsesAfterMs / 1000) +
                        " s, every value again");
            return;
        case SubscriberList::Outcome::kFull:
            LogReceived(sender + "subscriber refused: the list holds " +
                        std::to_string(kMaxSubscribers));
            return;
        case SubscriberList::Outcome::kAddressFull:
            LogReceived(sender +
                        "subscriber refused: " + std::to_string(kMaxSubscribersPerAddress) +
                        " subscribers from this address already");
            return;
    }
}

// Sends the complete set of values to just those endpoints the list says are due, not to the other
// targets. An endpoint held back by the limits on such sends stays owed and is tried again from
// RunDue.
void Bridge::SendEveryValueDue() {
    const std::vector<net::Endpoint> due = subscribers_.TakeEveryValueDue(system_.TickMs());
    if (!due.empty()) SendFeedback(FeedbackMessages(state_, online_), due);
}

// Requests made while a read is under way are folded into it. The flags are set before the host is
// called, so an answer given from within ReadState is not undone afterwards.
void Bridge::RequestRead() {
    if (read_pending_) return;
    read_pending_ = true;
    first_read_asked_ = true;
    host_.ReadState();
}

void Bridge::OnStateRead(devlink::StateRead outcome, const devlink::SwitcherAllData& state) {
    // Cleared for any outcome, or no further read could be asked for.
    read_pending_ = false;
    if (outcome == devlink::StateRead::kTaken || outcome == devlink::StateRead::kNoAnswer) {
        const bool answered = outcome == devlink::StateRead::kTaken;
        // Without an answer the last known state is kept and only online_ changes.
        if (answered) state_ = state;
        if (answered != online_ || !announced_) {
            log_(answered ? "the switcher answers"
                          : "the switcher does not answer (no state reply)");
        }
        online_ = answered;
        Publish();
    }
}

// Shows the command's expected effect at once instead of waiting for a read. It needs a state to
// build on, so nothing is published before the first one arrives; the next state read replaces the
// result as a whole.
void Bridge::OnCommandSent(const devlink::OperatorRequest& request, bool sent) {
    if (!sent) {
        log_(devlink::NameOf(request) + " could not be sent");
        return;
    }
    if (!state_ || !feedback_on_send_) return;
    state_ = devlink::AppliedAsSent(*state_, request);
    Publish();
}

void Bridge::OnUnconfirmed(const devlink::OperatorRequest& request) {
    const std::optional<OscMessage> take = OscFormOf(request);
    // A request without an OSC form has nothing a receiver could recognise.
    if (!take) return;
    // The original address becomes the first argument, followed by the original arguments:
    // "/vaz/x" with 3 is reported as "/vaz/unconfirmed" with "/vaz/x" and 3.
    OscMessage message{"/vaz/unconfirmed", {take->address}};
    message.arguments.insert(message.arguments.end(), take->arguments.begin(),
                             take->arguments.end());
    log_("feedback " + ShownOscMessage(message));
    SendFeedback({message}, FeedbackTargets());
}

void Bridge::OnSceneDone(bool saved, const std::string& name, int set, int total,
                         const std::vector<std::string>& not_confirmed) {
    std::vector<OscMessage> messages = {
        {"/vaz/scene/done", {name, std::int64_t{set}, std::int64_t{total}}}};
    // One message for each key, after the summary: two unconfirmed keys make three messages in
    // all.
    for (const std::string& key : not_confirmed) {
        messages.push_back({"/vaz/unconfirmed", {std::string("/vaz/scene/recall"), name, key}});
    }
    log_("scene " + name + (saved ? ": saved, " : ": recalled, ") + std::to_string(set) + " of " +
         std::to_string(total) + " settings");
    SendFeedback(messages, FeedbackTargets());
}

void Bridge::OnSceneFailed(const std::string& name, const std::string& reason) {
    SendFeedback({{"/vaz/scene/failed", {name, reason}}}, FeedbackTargets());
}

void Bridge::TellFeedbackTargets(const std::vector<OscMessage>& messages) {
    for (const OscMessage& message : messages) log_("feedback " + ShownOscMessage(message));
    SendFeedback(messages, FeedbackTargets());
}

void Bridge::OnSearchUnanswered() {
    online_ = false;
    // Before anything was announced, Publish does the work, so that every value goes out and is
    // recorded as the base for later comparisons.
    if (!announced_) {
        Publish();
        return;
    }
    // Said again each time, so a target that starts listening meanwhile
    // learns it too.
    SendFeedback(FeedbackMessages(state_, online_), FeedbackTargets());
}

// The first call sends every value; later ones send only what differs from feedback_, which may be
// nothing.
void Bridge::Publish() {
    const std::vector<net::Endpoint> targets = FeedbackTargets();
    const std::vector<OscMessage> now = FeedbackMessages(state_, online_);
    const std::vector<OscMessage> changed = announced_ ? ChangedFeedback(feedback_, now) : now;
    if (!announced_) {
        log_("feedback: every value, to " + std::to_string(targets.size()) +
             (targets.size() == 1 ? " target" : " targets"));
    } else {
        for (const OscMessage& message : changed) log_("feedback " + ShownOscMessage(message));
    }
    SendFeedback(changed, targets);
    // Records what was published, not what arrived: a failed send is not repeated by the next
    // comparison. A subscriber that missed something gets the full set by renewing.
    feedback_ = now;
    announced_ = true;
    // Tallies are compared separately, so a change that does not touch them leaves their repeat
    // timer alone.
    if (SourceTallies(state_) != tallies_) SendTallies();
}

void Bridge::SendFeedback(const std::vector<OscMessage>& messages,
                          std::span<const net::Endpoint> to) {
    for (const OscMessage& message : messages) {
        const std::vector<std::uint8_t> bytes = EncodeOscMessage(message);
        for (const net::Endpoint& target : to) {
            const bool sent = Send(bytes, target);
            // Each result is reported, since the list drops a subscriber whose sends keep failing.
            // That changes the list during the loop, which is harmless to the loop because the
            // callers pass vectors of their own.
            if (subscribers_.OnSent(target, sent, system_.TickMs())) {
                LogReceived("subscriber " + FormatEndpoint(target) +
                            " dropped: sends to it failed for " +
                            std::to_string(kDropFailingAfterMs / 1000) + " s");
            }
        }
    }
}

// Serves both a change and the periodic repeat, so a display that missed a packet catches up. Only
// a change is logged.
void Bridge::SendTallies() {
    const std::vector<TslDisplay> tallies = SourceTallies(state_);
    if (tallies != tallies_) log_("tally: " + ShownTallies(tallies));
    for (const TslDisplay& display : tallies) {
        const std::vector<std::uint8_t> packet = EncodeTslPacket(kTallyScreen, display);
        for (const net::Endpoint& target : options_.tsl) Send(packet, target);
    }
    tallies_ = tallies;
    // A change restarts the repeat interval as well.
    last_tally_ms_ = system_.TickMs();
}

bool Bridge::Send(std::span<const std::uint8_t> bytes, net::Endpoint to) {
    if (system_.SendTo(socket_, bytes, to) >= 0) return true;
    // Goes through the intake's log, like lines about received datagrams, so an unreachable
    // target's lines can be held back and counted too.
    LogReceived("cannot send to " + FormatEndpoint(to));
    return false;
}

// A fresh copy, configured targets first, that later changes to the subscriber list do not touch.
std::vector<net::Endpoint> Bridge::FeedbackTargets() const {
    std::vector<net::Endpoint> targets = options_.feedback;
    const std::vector<net::Endpoint> subscribers = subscribers_.endpoints();
    targets.insert(targets.end(), subscribers.begin(), subscribers.end());
    return targets;
}

void Bridge::LogReceived(const std::string& line) {
    intake_.LogReceived(line);
}

bool Bridge::Elapsed(const std::optional<std::uint32_t>& since, std::uint32_t ms) {
    // Unsigned subtraction stays right when the tick counter wraps: since 4294967290 and now 4
    // give 10 ms. A time never set counts as elapsed.
    return !since || static_cast<std::uint32_t>(system_.TickMs() - *since) >= ms;
}

void Bridge::RunDue() {
    last_run_ms_ = system_.TickMs();
    // Only the very first read is started here.
    if (!first_read_asked_) RequestRead();
    if (!options_.tsl.empty() && Elapsed(last_tally_ms_, kTallyRepeatMs)) SendTallies();
    // Lapsed subscribers are taken out before the owed values are sent, so they get none.
    for (const net::Endpoint& lapsed : subscribers_.TakeLapsed(system_.TickMs())) {
        LogReceived("subscriber " + FormatEndpoint(lapsed) + " dropped: not renewed for " +
                    std::to_string(kSubscriptionLapsesAfterMs / 1000) + " s");
    }
    SendEveryValueDue();
    // Taking the count also ends the period it covers; zero logs nothing.
    if (const std::size_t held = intake_.TakeHeldBack()) {
        log_(std::to_string(held) + " more lines about received datagrams not shown");
    }
}

// The shortest of the waits that apply, and 0 until the first read has been asked for. It only
// looks: nothing is marked as done until RunDue runs.
std::optional<std::uint32_t> Bridge::MsUntilDue() {
    const std::uint32_t now = system_.TickMs();
    const auto left = [now](const std::optional<std::uint32_t>& since, std::uint32_t ms) {
        if (!since) return std::uint32_t{0};
        const auto gone = static_cast<std::uint32_t>(now - *since);
        // Last run at 5000 and now 5030 leave 70 of 100 ms; at 5120 the result is 0, where a plain
        // subtraction would wrap to a huge wait.
        return gone >= ms ? 0 : ms - gone;
    };
    if (!first_read_asked_) return 0;
    // Lapsed subscribers and held-back log lines are told within a second.
    std::uint32_t due = left(last_run_ms_, kTallyRepeatMs);
    if (!options_.tsl.empty()) due = std::min(due, left(last_tally_ms_, kTallyRepeatMs));
    // Every value owed waits for the limits on such sends, a second at most.
    if (subscribers_.owes_every_value()) {
        due = std::min(due, left(last_run_ms_, kOwedEveryValueCheckMs));
    }
    return due;
}

}  // namespace bridge
